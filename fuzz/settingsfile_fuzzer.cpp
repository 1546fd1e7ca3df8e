#include "browser/settings/settingsfile.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// Where the inputs are written: the two readers read files.
QString folder()
{
    static const QTemporaryDir dir;
    return dir.path();
}

// The documented differences from QSettings, which no input may be faulted
// for: a line whose text before its first '=' holds a '%' (QSettings decodes
// %XX in keys and group names, the reader takes them as written), and a line
// starting with '#' (a comment to the reader, a key to QSettings, which
// also takes a continued line into that key's value).
bool hasDocumentedDifference(QByteArrayView bytes)
{
    // Both readers drop the byte order mark that opens the file, so a '#'
    // behind it starts the first line.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        const QByteArrayView line = bytes.sliced(start, end - start).trimmed();
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('#') || line.first(equals < 0 ? line.size() : equals).contains('%'))
            return true;
        start = end + 1;
    }
    return false;
}

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

QByteArray shown(const QString &text)
{
    QByteArray result;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\')
            result += char(c.unicode());
        else
            result += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return result;
}

[[noreturn]] void differs(const char *what, const QString &ours, const QString &theirs)
{
    std::fprintf(stderr, "settingsfile_fuzzer: %s\n  reader:    \"%s\"\n  QSettings: \"%s\"\n",
                 what, shown(ours).constData(), shown(theirs).constData());
    __builtin_trap();
}

} // namespace

// The home page setting is read by our own reader, which must agree with
// QSettings, the format's reference, on every file: any difference in the
// value of HomePage outside the documented ones fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.size() > SettingsFile::maxSize || hasDocumentedDifference(bytes))
        return 0;

    // A new name for every input: QSettings keeps the files it read by name.
    static int count = 0;
    const QString path = folder() + QStringLiteral("/%1.ini").arg(++count);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            __builtin_trap();
    }
    const SettingsFile file = SettingsFile::read(path);
    const std::optional<QString> ours = file.generalValue(QStringLiteral("HomePage"));
    const QVariant theirs = QSettings(path, QSettings::IniFormat).value(QStringLiteral("HomePage"));
    QFile::remove(path);

    if (file.status() != SettingsFile::Status::Read)
        differs("the file was not read", QString(), QString());
    // The same value read as a list, as the policy's host lists are: there
    // when the value is, with no empty item.
    const std::optional<QStringList> list =
        file.groupList(QLatin1StringView("General"), QStringLiteral("HomePage"));
    if (list.has_value() != ours.has_value())
        differs("the list and the value disagree on the key", ours.value_or(QString()), QString());
    if (list && list->contains(QString()))
        differs("the list has an empty item", *ours, list->join(u'|'));
    if (!ours) {
        if (theirs.isValid())
            differs("only QSettings has the key", QString(), theirs.toString());
        return 0;
    }
    // More documented differences: a value with a comma outside quotes is one
    // string to the reader and a list to QSettings, which also drops a comma
    // that follows a broken UTF-8 sequence; a value starting with '@' is text
    // to the reader and a typed value to QSettings.
    if (theirs.typeId() == QMetaType::QStringList || theirs.typeId() == QMetaType::QVariantList
        || ours->startsWith(u'@'))
        return 0;
    if (ours->contains(u',') && !isUtf8(bytes))
        return 0;
    if (theirs.typeId() != QMetaType::QString)
        differs("QSettings has no string", *ours, theirs.toString());
    if (theirs.toString() != *ours)
        differs("the values differ", *ours, theirs.toString());
    return 0;
}
