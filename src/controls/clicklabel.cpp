/*
 * Turns a left press and release over the label into clicked(), which click() also emits without a
 * mouse.
 */
#include "clicklabel.h"

#include <QMetaMethod>
#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget *parent)
    : QLabel(parent)
{ }

bool ClickLabel::hasClickHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked));
}

void ClickLabel::click()
{
    emit clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool releasedOver = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Comes last, so no member is touched after the handlers have run.
    if (releasedOver)
        click();
}
