/*
 * Builds registry export text from the shared fixtures and writes it to disk. fromFixtures makes
 * one name=data line for each fixture, and dataText chooses between a quoted string, a dword and
 * hex bytes. The result is still a QString, so a caller encodes it, for instance with utf16File,
 * before passing it to write.
 */
#include "regexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RegExport {

QByteArray utf16File(const QString &text)
{
    // The mark is U+FEFF with its low byte first, the same order as the characters below;
    // utf16Data cuts these two bytes off again.
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before each quote would be doubled too.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString hexData(quint32 type, const QByteArray &bytes)
{
    QString text = type == 3 ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(type, 0, 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text += QStringLiteral("%1").arg(quint8(bytes[i]), 2, 16, QChar(u'0'));
        if (i + 1 < bytes.size())
            text += (i % 8 == 7) ? QStringLiteral(",\\\r\n  ") : QStringLiteral(",");
    }
    return text;
}

namespace {

QByteArray utf16Data(const std::string &utf8, bool terminated)
{
    QByteArray bytes = utf16File(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).mid(2);
    if (terminated)
        bytes.append(2, '\0');
    return bytes;
}

QString dataText(const GetKeyValueCases::Fixture &fixture)
{
    using GetKeyValueCases::Form;
    const QString text = QString::fromUtf8(fixture.data.data(), qsizetype(fixture.data.size()));
    switch (fixture.form) {
    case Form::Text:
        // Quoted data stands for type 1 only, so expandable text and text holding a zero are
        // written as UTF-16 bytes in hex.
        if (fixture.type == 1 && !text.contains(QChar(u'\0')))
            return quoted(text);
        return hexData(fixture.type, utf16Data(fixture.data, true));
    case Form::TextWithoutTerminator:
        return hexData(fixture.type, utf16Data(fixture.data, false));
    case Form::Number:
        // Padded to eight digits: 258 becomes dword:00000102.
        return QStringLiteral("dword:%1").arg(fixture.number, 8, 16, QChar(u'0'));
    case Form::Bytes:
        return hexData(fixture.type,
                       QByteArray(fixture.data.data(), qsizetype(fixture.data.size())));
    }
    return {};
}

} // namespace

QString fromFixtures(const std::vector<GetKeyValueCases::Fixture> &fixtures)
{
    QString text = header;
    std::string key;
    for (const GetKeyValueCases::Fixture &fixture : fixtures) {
        // A heading is written only when the key changes, so fixtures of one key should stand
        // together.
        if (fixture.key != key) {
            key = fixture.key;
            text +=
                QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\%1]\r\n").arg(QString::fromStdString(key));
        }
        const QString name = fixture.name.empty()
            ? QStringLiteral("@")
            : quoted(QString::fromUtf8(fixture.name.data(), qsizetype(fixture.name.size())));
        text += name + u'=' + dataText(fixture) + QStringLiteral("\r\n");
    }
    return text;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QString systemFilePath()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    return dirs.section(u':', 0, 0) + QStringLiteral("/quorvil/registry.reg");
}

} // namespace RegExport
