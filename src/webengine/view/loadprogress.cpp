/*
 * Draws a thin line over the top of a view, as wide as the loaded share of the page. The start of
 * a load sets m_loading and starts m_delay; reveal() shows the line if the load still runs when
 * the timer fires. Progress reports go through handleLoadProgress(), where 100 ends the load,
 * stops the timer and hides the line.
 */
#include "loadprogress.h"

#include <QEvent>
#include <QPainter>
#include <QWebEngineView>

namespace {

constexpr int lineHeight = 3;
// A load that has only just started still shows it has.
constexpr int leastPercent = 5;
// How long a load runs before the line shows.
constexpr int showDelayMs = 150;

} // namespace

LoadProgress::LoadProgress(QWebEngineView *view)
    : QWidget(view)
{
    setObjectName(QStringLiteral("loadProgress"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_delay.setSingleShot(true);
    m_delay.setInterval(showDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &LoadProgress::reveal);
    view->installEventFilter(this);
    connect(view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        m_percent = leastPercent;
        if (isHidden())
            m_delay.start();
    });
    connect(view, &QWebEngineView::loadProgress, this, &LoadProgress::handleLoadProgress);
    // The success flag is ignored, so a failed load takes the line away too.
    connect(view, &QWebEngineView::loadFinished, this, [this] { handleLoadProgress(100); });
}

void LoadProgress::handleLoadProgress(int percent)
{
    if (percent >= 100) {
        m_loading = false;
        m_delay.stop();
        hide();
        return;
    }
    // Reports from 0 to 5 all come out as 5, the value set at the start, and cause no repaint.
    const int shown = qMax(percent, leastPercent);
    if (shown == m_percent)
        return;
    m_percent = shown;
    if (isVisible())
        update();
}

void LoadProgress::reveal()
{
    if (!m_loading)
        return;
    place();
    show();
    raise();
}

bool LoadProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void LoadProgress::place()
{
    setGeometry(0, 0, parentWidget()->width(), lineHeight);
}

void LoadProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Multiplies before the whole-number division: 800 pixels at 33 percent give 264, while 33 /
    // 100 alone would be 0.
    painter.fillRect(0, 0, width() * m_percent / 100, height(),
                     palette().color(QPalette::Highlight));
}
