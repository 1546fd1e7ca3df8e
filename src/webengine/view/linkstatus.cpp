/*
 * Shows the address of the hovered link in a bubble, rewritten so that it cannot mislead by
 * characters the user does not see. handleLinkHovered() passes the address through displayed(),
 * which lets QUrl decode it and then encodes again each character that keptEncoded() picks out.
 */
#include "linkstatus.h"

#include "viewbubble.h"

#include <QUrl>
#include <QWebEngineView>

namespace {

// What desktop browsers' address formatters never decode: controls, the
// characters that set the direction of text or join it, invisible fillers
// and line separators.
bool keptEncoded(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // Some blank characters pass the switch above: the Hangul filler 0x3164 is a letter by
    // category, and the no-break space 0x00A0 a space separator.
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0
        || (c >= 0x180B && c <= 0x180F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x2800
        || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

} // namespace

LinkStatus::LinkStatus(QWebEngineView *view)
    : QObject(view)
    , m_bubble(new ViewBubble(view, ViewBubble::BottomLeft))
{
    m_bubble->setObjectName(QStringLiteral("linkStatus"));
    connect(view->page(), &QWebEnginePage::linkHovered, this, &LinkStatus::handleLinkHovered);
    connect(view->page(), &QWebEnginePage::loadStarted, m_bubble, &QWidget::hide);
    connect(view->page(), &QWebEnginePage::urlChanged, m_bubble, &QWidget::hide);
}

QString LinkStatus::displayed(const QString &url)
{
    // The engine's own string may already have decoded what it should not.
    const QString decoded = QUrl(url).toDisplayString();
    QString shown;
    shown.reserve(decoded.size());
    // Goes by whole code points: in UTF-16 an emoji would come apart into two surrogates, and
    // keptEncoded() holds back both.
    for (char32_t c : decoded.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!keptEncoded(c)) {
            shown += character;
            continue;
        }
        // Escapes stand for UTF-8 bytes, so the right-to-left override U+202E becomes %E2%80%AE.
        for (const char byte : character.toUtf8())
            shown += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

void LinkStatus::handleLinkHovered(const QString &url)
{
    if (url.isEmpty())
        m_bubble->hide();
    else
        m_bubble->showText(displayed(url));
}
