/*
 * Floats a short text over a corner of a view, for a set time or until it is hidden. showText()
 * keeps the full text in m_text, and place() shortens it to fit and positions the label, again at
 * each resize while it is visible.
 */
#include "viewbubble.h"

#include <QEvent>

namespace {

constexpr int gap = 4;

} // namespace

ViewBubble::ViewBubble(QWidget *view, Corner corner)
    : QLabel(view)
    , m_corner(corner)
{
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("background: #f4f4f4; color: #000; "
                                 "border: 1px solid #aaa; padding: 2px 6px;"));
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    view->installEventFilter(this);
}

void ViewBubble::showText(const QString &text, int timeoutMs)
{
    m_text = text;
    place();
    show();
    raise();
    // Stopping the timer keeps the timeout of an earlier text from hiding this one.
    if (timeoutMs > 0)
        m_timer.start(timeoutMs);
    else
        m_timer.stop();
}

bool ViewBubble::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void ViewBubble::place()
{
    const QWidget *view = parentWidget();
    // At most two thirds of the view's width, so the page stays in sight.
    const int room = qMax(0, view->width() * 2 / 3 - 2 * gap - 14);
    // The 14 is the style sheet's padding and border, left and right: a view 600 wide leaves 400 -
    // 8 - 14 = 378 pixels for text.
    setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, room));
    adjustSize();
    const int x = m_corner == BottomLeft ? 0 : view->width() - width() - gap;
    const int y = m_corner == BottomLeft ? view->height() - height() : gap;
    move(qMax(0, x), qMax(0, y));
}
