/*
 * Draws a line as a filled rectangle in a widget that lets mouse events through.
 */
#include "linecontrol.h"

#include <QPainter>

LineControl::LineControl(const QLine &line, const QColor &colour, int width, QWidget *parent)
    : QWidget(parent)
    , m_line(line)
    , m_colour(colour)
    , m_width(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect box = QRect(line.p1(), line.p2()).normalized();
    setGeometry(box.x(), box.y(), box.width() + width, box.height() + width);
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Subtracting pos() gives widget coordinates. A horizontal line from x 10 to 20 with width 3
    // fills 13 by 3 pixels, as both ends count.
    painter.fillRect(QRect(m_line.p1() - pos(), m_line.p2() - pos())
                         .normalized()
                         .adjusted(0, 0, m_width - 1, m_width - 1),
                     m_colour);
}
