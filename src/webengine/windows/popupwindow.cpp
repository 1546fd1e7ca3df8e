#include "popupwindow.h"

#include "webengine/downloads/downloadsaver.h"
#include "webengine/printing/printpolicy.h"
#include "webengine/rules/browserpage.h"
#include "webengine/view/viewframe.h"

#include <QApplication>
#include <QScreen>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

namespace {

constexpr int cascade = 32;
constexpr int smallest = 100;

} // namespace

PopupWindow::PopupWindow(QWidget *window, QWidget *owner)
    : QObject(window)
    , m_owner(owner)
{
    // Deleted at once: the owner's children, the panes that opened it, go
    // right after.
    connect(owner, &QObject::destroyed, window, [window] { delete window; });
}

QWidget *PopupWindow::open(QWebEngineView *opener, ViewFrame *openerFrame,
                           QWebEngineNewWindowRequest &request, const ViewMaker &makeView)
{
    auto *openerPage = static_cast<BrowserPage *>(opener->page());
    QWebEngineView *view = makeView(openerPage->profile(), openerPage->settingsSource());
    // The view's frame, which has no parent, is the window.
    QWidget *window = view->window();
    QWidget *openerWindow = openerFrame->window();
    new PopupWindow(window, ownerOf(openerWindow));
    window->setObjectName(QStringLiteral("popupWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (request.destination() == QWebEngineNewWindowRequest::InNewBackgroundTab)
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    const QScreen *screen = openerWindow->screen();
    // The new window has no frame yet; it gets one as its opener has.
    const QRect openerOuter = openerWindow->frameGeometry();
    const QRect openerClient = openerWindow->geometry();
    const QMargins frame(
        openerClient.left() - openerOuter.left(), openerClient.top() - openerOuter.top(),
        openerOuter.right() - openerClient.right(), openerOuter.bottom() - openerClient.bottom());
    window->setGeometry(placement(request.requestedGeometry(), openerClient,
                                  screen ? screen->availableGeometry() : QRect(), frame));
    connect(view, &QWebEngineView::titleChanged, window, &QWidget::setWindowTitle);
    // A print view whose button prints it and closes it goes once it is printed.
    auto *printing = view->findChild<PrintPolicy *>(QString(), Qt::FindDirectChildrenOnly);
    connect(view->page(), &QWebEnginePage::windowCloseRequested, window, [window, printing] {
        if (printing->isPrinting())
            connect(printing, &PrintPolicy::ended, window, &QWidget::close,
                    Qt::SingleShotConnection);
        else
            window->close();
    });
    view->findChild<DownloadSaver *>(QString(), Qt::FindDirectChildrenOnly)
        ->setOpener(opener->findChild<DownloadSaver *>(QString(), Qt::FindDirectChildrenOnly));
    request.openIn(view->page());
    window->show();
    return window;
}

int PopupWindow::openFor(QWidget *window)
{
    const QWidget *owner = ownerOf(window);
    int open = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *each : windows) {
        const auto *popup = each->findChild<PopupWindow *>(QString(), Qt::FindDirectChildrenOnly);
        open += popup && popup->m_owner == owner && each->isVisible() ? 1 : 0;
    }
    return open;
}

QRect PopupWindow::placement(const QRect &requested, const QRect &opener, const QRect &available,
                             const QMargins &frame)
{
    QRect placed(opener.topLeft() + QPoint(cascade, cascade), opener.size());
    if (requested.width() > 0 && requested.height() > 0) {
        placed.setSize(requested.size().expandedTo(QSize(smallest, smallest)));
        // Where no position was given, the engine gives the origin.
        if (!requested.topLeft().isNull())
            placed.moveTopLeft(requested.topLeft());
    }
    if (available.isEmpty())
        return placed;
    // The room for the window within its frame.
    const QRect room = available.marginsRemoved(frame);
    placed.setSize(placed.size().boundedTo(room.size()));
    placed.moveLeft(qBound(room.left(), placed.left(), room.right() - placed.width() + 1));
    placed.moveTop(qBound(room.top(), placed.top(), room.bottom() - placed.height() + 1));
    return placed;
}

QWidget *PopupWindow::ownerOf(QWidget *window)
{
    const auto *popup = window->findChild<PopupWindow *>(QString(), Qt::FindDirectChildrenOnly);
    return popup && popup->m_owner ? popup->m_owner.data() : window;
}
