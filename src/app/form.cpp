#include "form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

Form::Form(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form::Unload()
{
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit unloaded();
}

// Only once the window is shown does the platform know the frame that the
// window manager puts around the client area.
void Form::showEvent(QShowEvent *event)
{
    if (m_centreWhenShown) {
        m_centreWhenShown = false;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect frame = frameGeometry();
            move(screen->availableGeometry().center() - (frame.center() - frame.topLeft()));
        }
    }
    QWidget::showEvent(event);
}

void Form::setBackground(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}
