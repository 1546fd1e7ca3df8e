#include "contextmenu.h"

#include <QMenu>
#include <QWebEngineView>

ContextMenu::ContextMenu(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            &ContextMenu::handleContextMenuRequested);
}

void ContextMenu::handleContextMenuRequested(const QPoint &position)
{
    QWebEnginePage *page = m_view->page();
    QMenu *menu = m_view->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("pageContextMenu"));
    // A pane has no tabs; a link opens in a new window instead.
    menu->removeAction(page->action(QWebEnginePage::OpenLinkInNewTab));
    // The engine's own item reloads past the page's rules (a form sent again
    // without a question); this one reloads as F5 does.
    QAction *engineReload = page->action(QWebEnginePage::Reload);
    if (menu->actions().contains(engineReload)) {
        auto *reload = new QAction(engineReload->text(), menu);
        reload->setObjectName(QStringLiteral("reload"));
        connect(reload, &QAction::triggered, page,
                [page] { page->triggerAction(QWebEnginePage::Reload); });
        menu->insertAction(engineReload, reload);
        menu->removeAction(engineReload);
    }
    menu->addSeparator();
    QAction *print = menu->addAction(QStringLiteral("打印…"));
    print->setObjectName(QStringLiteral("print"));
    connect(print, &QAction::triggered, page, [page] { emit page->printRequested(); });
    menu->popup(m_view->mapToGlobal(position));
}
