/*
 * Turns one walk action into a line of text with enough detail to repeat the step by hand. The
 * kind picks the wording, and free text is escaped and shortened before it goes in.
 */
#include "walkaction.h"

namespace {

// Control characters and very long texts shown so that a reader can retype
// them: \uXXXX escapes, long runs cut in the middle.
QString printable(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'\\' || c == u'"')
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    // The limit applies to the escaped text, while the number shown counts the original: 200 line
    // feeds become 1200 characters, cut to 60 and 40 around "…(200 chars)…".
    if (out.size() > 120)
        out = out.left(60) + QStringLiteral("…(%1 chars)…").arg(text.size()) + out.right(40);
    return out;
}

QString answerName(int answer)
{
    switch (answer) {
    case 6:
        return QStringLiteral("Yes");
    case 7:
        return QStringLiteral("No");
    default:
        return QString::number(answer);
    }
}

} // namespace

QString WalkAction::describe() const
{
    switch (kind) {
    case Click:
        return QStringLiteral("click %1.%2 (answer %3)").arg(window, control, answerName(answer));
    case Type:
        return QStringLiteral("%1 %2.%3 \"%4\"")
            .arg(replace ? QStringLiteral("type-over") : QStringLiteral("type-at-end"), window,
                 control, printable(text));
    case SelectTab:
        return QStringLiteral("select tab %1").arg(index);
    case PressKey:
        return QStringLiteral("press %1 on %2")
            .arg(index == 0 ? QStringLiteral("Enter") : QStringLiteral("Escape"), window);
    case Close:
        return QStringLiteral("close %1").arg(window);
    case ShowMain:
        return QStringLiteral("show Form1");
    case SetCaption:
        // The index goes in first and the text last, so a "%1" inside the caption isn't taken for
        // a placeholder.
        return QStringLiteral("caption of tab %1 becomes \"%2\"").arg(index).arg(printable(text));
    }
    return QString();
}
