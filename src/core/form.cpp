/*
 * Gives a window its life from first show to destruction. The first show event places it according
 * to m_placement, so the placement must be set before then; closing it, by Unload or by the user,
 * emits unloaded and then destroys it. Both placements that move the window rely on placeOnScreen
 * for the arithmetic.
 */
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
    // Sent while the window still exists; WA_DeleteOnClose deletes it only after this event has
    // been handled.
    emit unloaded();
}

void Form::showEvent(QShowEvent *event)
{
    // A window that is hidden and shown again stays where the user left it.
    if (!m_placed) {
        m_placed = true;
        placeOnce();
    }
    QWidget::showEvent(event);
}

// Only once the window is shown does the platform know the frame that the
// window manager puts around the client area.
void Form::placeOnce()
{
    switch (m_placement) {
    case Placement::AsBuilt:
        return;
    case Placement::Centred:
        // Centred when the whole window fits; a window larger than the screen
        // keeps its top-left corner, and so its title bar, on the screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            QRect frame = frameGeometry();
            // On an area of 1920 by 1040 at (0, 0), a frame of 800 by 600 goes to (959 - 399, 519
            // - 299), which is (560, 220).
            frame.moveTopLeft(available.center() - (frame.center() - frame.topLeft()));
            // The margins are empty because the rectangle already includes the frame, which is
            // also what move() positions; setGeometry() below takes the client area instead.
            move(placeOnScreen(frame, QMargins(), available).topLeft());
        }
        return;
    case Placement::KeptOnScreen: {
        const QRect client = geometry();
        const QRect frame = frameGeometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QScreen *screen = QGuiApplication::screenAt(client.center());
        // The centre of the window may lie on no screen at all, for instance at a position from a
        // monitor that is gone.
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect placed = placeOnScreen(client, margins, screen->availableGeometry());
            if (placed != client)
                setGeometry(placed);
        }
        return;
    }
    }
}

QRect Form::placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available)
{
    const QRect whole = client.marginsAdded(frame);
    int dx = 0;
    int dy = 0;
    if (whole.right() > available.right())
        dx = available.right() - whole.right();
    // Tested after the right edge so that the left one wins. On 0 to 1919, a window from 100 to
    // 2199 first gets dx -280, which would put its left edge at -180; dx becomes -100 and the left
    // edge lands on 0.
    if (whole.left() + dx < available.left())
        dx = available.left() - whole.left();
    if (whole.bottom() > available.bottom())
        dy = available.bottom() - whole.bottom();
    if (whole.top() + dy < available.top())
        dy = available.top() - whole.top();
    return client.translated(dx, dy);
}

void Form::setBackground(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}
