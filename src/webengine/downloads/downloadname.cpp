#include "downloadname.h"

#include <QList>

namespace {

// Characters that change how the rest of a name is shown: a name with a
// right-to-left override can show "exe.gpj" as "jpg.exe".
bool reorders(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E
        || c == 0x200F || c == 0x061C;
}

bool unfit(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '/' || c == '\\' || reorders(c)
        || c == 0xFEFF || QChar::category(c) == QChar::Other_Format;
}

// Cuts a name to at most maxBytes of UTF-8 at a character boundary, keeping
// its extension where the extension is short, so the file still opens with
// the right program.
QString shortened(const QString &name)
{
    if (name.toUtf8().size() <= DownloadName::maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - extension.size());
    const qsizetype room = DownloadName::maxBytes - extension.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + extension;
}

} // namespace

QString DownloadName::safe(const QString &suggested)
{
    QString name;
    name.reserve(suggested.size());
    for (char32_t c : suggested.toUcs4())
        name += unfit(c) ? QStringLiteral("_") : QString::fromUcs4(&c, 1);
    name = name.trimmed();
    // A leading dot hides the file, and "." or ".." names a folder.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = shortened(name.trimmed());
    if (name.isEmpty() || name.count(QLatin1Char('_')) == name.size())
        return QStringLiteral("下载");
    return name;
}
