#include "pagezoom.h"

#include "viewbubble.h"

#include <QChildEvent>
#include <QHash>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr qreal levels[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                            1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
constexpr int noticeMs = 1500;

// The level each host was left at in this run of the program.
QHash<QString, qreal> &hostLevels()
{
    static QHash<QString, qreal> hosts;
    return hosts;
}

} // namespace

PageZoom::PageZoom(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
    , m_bubble(new ViewBubble(view, ViewBubble::TopRight))
{
    m_bubble->setObjectName(QStringLiteral("zoomLevel"));
    view->installEventFilter(this);
    const auto children = view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->installEventFilter(this);
    connect(view, &QWebEngineView::urlChanged, this, &PageZoom::handleUrlChanged);
}

void PageZoom::zoomIn()
{
    step(1);
}

void PageZoom::zoomOut()
{
    step(-1);
}

void PageZoom::reset()
{
    set(1.0);
}

void PageZoom::step(int direction)
{
    const qreal now = m_view->zoomFactor();
    const int count = int(std::size(levels));
    // The first level at or above the current one, which may lie between two.
    int at = 0;
    while (at < count && levels[at] < now - 0.001)
        ++at;
    int next = at - 1;
    if (direction > 0)
        next = at < count && levels[at] < now + 0.001 ? at + 1 : at;
    set(levels[std::clamp(next, 0, count - 1)]);
}

void PageZoom::set(qreal factor)
{
    hostLevels().insert(host(), factor);
    m_view->setZoomFactor(factor);
    m_bubble->showText(QStringLiteral("缩放：%1%").arg(std::lround(factor * 100)), noticeMs);
}

void PageZoom::handleUrlChanged()
{
    m_view->setZoomFactor(hostLevels().value(host(), 1.0));
}

QString PageZoom::host() const
{
    return m_view->url().host();
}

// Ctrl and the wheel reach the widget the engine draws the page in, which
// the engine makes afresh with each renderer.
bool PageZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    } else if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            m_wheel += wheel->angleDelta().y();
            // One step for each notch of a wheel; a touchpad's small
            // deltas add up to one.
            while (std::abs(m_wheel) >= QWheelEvent::DefaultDeltasPerStep) {
                step(m_wheel > 0 ? 1 : -1);
                m_wheel -= m_wheel > 0 ? QWheelEvent::DefaultDeltasPerStep
                                       : -QWheelEvent::DefaultDeltasPerStep;
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
