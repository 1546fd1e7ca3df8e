/*
 * Fills page templates in one forward pass. The position only moves ahead and values go straight
 * to the output, so inserted text is not scanned for marks; a kept section is filled by a
 * recursive call on its slice.
 */
#include "pagetemplate.h"

#include <QFile>

namespace {

const QLatin1String open("{{");
const QLatin1String close("}}");

// Appends page, filled, to out.
void fillInto(QString &out, QStringView page, const PageTemplate::Values &values)
{
    qsizetype at = 0;
    while (at < page.size()) {
        const qsizetype start = page.indexOf(open, at);
        const qsizetype end = start < 0 ? -1 : page.indexOf(close, start + open.size());
        if (end < 0) {
            // A "{{" without a later "}}" is copied as plain text with the rest.
            out.append(page.mid(at));
            return;
        }
        out.append(page.mid(at, start - at));
        // In "a{{x}}b" start is 1 and end is 4, so the name is the one character at 3 and reading
        // resumes at 6.
        QStringView name = page.mid(start + open.size(), end - start - open.size());
        at = end + close.size();
        if (name.startsWith(u'?')) {
            name = name.mid(1);
            const QString closing = QStringLiteral("{{/%1}}").arg(name);
            qsizetype sectionEnd = page.indexOf(closing, at);
            if (sectionEnd < 0)
                sectionEnd = page.size();
            if (!values.value(name.toString()).isEmpty())
                fillInto(out, page.mid(at, sectionEnd - at), values);
            // An unclosed section runs to the end of the page, where adding the mark's length
            // would overshoot.
            at = qMin(page.size(), sectionEnd + closing.size());
        } else if (!name.startsWith(u'/')) {
            out.append(PageTemplate::escaped(values.value(name.toString())));
        }
    }
}

} // namespace

QString PageTemplate::fill(QStringView page, const Values &values)
{
    QString out;
    out.reserve(page.size());
    fillInto(out, page, values);
    return out;
}

QString PageTemplate::fromResource(const QString &path, const Values &values)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return fill(QString::fromUtf8(file.readAll()), values);
}

QString PageTemplate::escaped(const QString &value)
{
    return value.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}
