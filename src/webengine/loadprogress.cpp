/*
 * Follows a view's load signals and paints the percentage as a coloured line across its top.
 * Progress below 100 is stored, then the line is placed, shown and repainted; 100 or the end of
 * the load hides it. An event filter on the view catches its resizes, so the line keeps the view's
 * width.
 */
#include "loadprogress.h"

#include <QEvent>
#include <QPainter>
#include <QWebEngineView>

namespace {

constexpr int lineHeight = 3;
// A load that has only just started still shows it has.
constexpr int leastPercent = 5;

} // namespace

LoadProgress::LoadProgress(QWebEngineView *view)
    : QWidget(view)
{
    setObjectName(QStringLiteral("loadProgress"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    view->installEventFilter(this);
    connect(view, &QWebEngineView::loadStarted, this, [this] { handleLoadProgress(0); });
    connect(view, &QWebEngineView::loadProgress, this, &LoadProgress::handleLoadProgress);
    connect(view, &QWebEngineView::loadFinished, this, &QWidget::hide);
}

void LoadProgress::handleLoadProgress(int percent)
{
    if (percent >= 100) {
        hide();
        return;
    }
    // The 0 passed when a load starts becomes 5 here.
    m_percent = qMax(percent, leastPercent);
    place();
    show();
    raise();
    update();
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
    // Multiplied before dividing, as these are integers: 800 pixels at 40 percent give 320, where
    // 40 / 100 first would give 0.
    painter.fillRect(0, 0, width() * m_percent / 100, height(),
                     palette().color(QPalette::Highlight));
}
