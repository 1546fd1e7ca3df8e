#include "pagekeys.h"

#include "findbar.h"
#include "pagezoom.h"
#include "viewframe.h"

#include <QShortcut>
#include <QWebEngineView>

namespace {

using Targets = PageKeys::Targets;

void reload(const Targets &t)
{
    t.view->reload();
}
void back(const Targets &t)
{
    t.view->back();
}
void forward(const Targets &t)
{
    t.view->forward();
}
void stop(const Targets &t)
{
    t.view->stop();
}
// Printing has one entry, the page's own signal, as window.print() uses.
void print(const Targets &t)
{
    emit t.view->page()->printRequested();
}
void find(const Targets &t)
{
    t.find()->open();
}
void findNext(const Targets &t)
{
    t.find()->findNext();
}
void findPrevious(const Targets &t)
{
    t.find()->findPrevious();
}
void zoomIn(const Targets &t)
{
    t.zoom->zoomIn();
}
void zoomOut(const Targets &t)
{
    t.zoom->zoomOut();
}
void zoomReset(const Targets &t)
{
    t.zoom->reset();
}

struct Key
{
    QKeyCombination keys;
    void (*run)(const Targets &);
};

// clang-format off
const Key keys[] = {
    { Qt::Key_F5,                       reload },
    { Qt::CTRL | Qt::Key_R,             reload },
    { Qt::ALT | Qt::Key_Left,           back },
    { Qt::ALT | Qt::Key_Right,          forward },
    { Qt::Key_Escape,                   stop },
    { Qt::CTRL | Qt::Key_P,             print },
    { Qt::CTRL | Qt::Key_F,             find },
    { Qt::Key_F3,                       findNext },
    { Qt::SHIFT | Qt::Key_F3,           findPrevious },
    { Qt::CTRL | Qt::Key_Plus,          zoomIn },
    { Qt::CTRL | Qt::Key_Equal,         zoomIn },
    { Qt::CTRL | Qt::Key_Minus,         zoomOut },
    { Qt::CTRL | Qt::Key_0,             zoomReset },
};
// clang-format on

} // namespace

// On the frame, so the keys work in the view and its bars; a view in full
// screen is out of its frame and keeps only Escape, which leaves full screen.
PageKeys::PageKeys(ViewFrame *frame, Targets targets)
    : QObject(frame)
    , m_targets(targets)
{
    for (const Key &key : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key.keys), frame);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, &key] { key.run(m_targets); });
    }
}
