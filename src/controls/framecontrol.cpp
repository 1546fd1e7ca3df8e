/*
 * Paints an optional single-line border whose top edge runs through the middle of its caption.
 */
#include "framecontrol.h"

#include <QPainter>

FrameControl::FrameControl(const QString &caption, bool border, QWidget *parent)
    : QFrame(parent)
    , m_caption(caption)
    , m_border(border)
{
    setAutoFillBackground(true);
}

void FrameControl::paintEvent(QPaintEvent *)
{
    if (!m_border)
        return;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    const QColor lineColour = palette().color(QPalette::Mid);
    painter.setPen(lineColour);
    // drawRect() with this pen reaches one pixel past the given size; the 1s keep the right and
    // bottom edges inside the widget.
    painter.drawRect(QRect(0, lineY, width() - 1, height() - lineY - 1));
    if (m_caption.isEmpty())
        return;
    const int textWidth = metrics.horizontalAdvance(m_caption);
    const QRect textRect(8, 0, textWidth + 4, metrics.height());
    // Erases the line behind the caption, so it must follow drawRect().
    painter.fillRect(textRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter, m_caption);
}
