#include "popupwindow.h"

#include "webengine/downloads/downloadsaver.h"
#include "webengine/printing/printpolicy.h"
#include "webengine/rules/browserpage.h"
#include "webengine/view/viewframe.h"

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
    window->setGeometry(placement(request.requestedGeometry(), openerWindow->geometry(),
                                  screen ? screen->availableGeometry() : QRect()));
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

QRect PopupWindow::placement(const QRect &requested, const QRect &opener, const QRect &available)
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
    placed.setSize(placed.size().boundedTo(available.size()));
    placed.moveLeft(
        qBound(available.left(), placed.left(), available.right() - placed.width() + 1));
    placed.moveTop(qBound(available.top(), placed.top(), available.bottom() - placed.height() + 1));
    return placed;
}

QWidget *PopupWindow::ownerOf(QWidget *window)
{
    const auto *popup = window->findChild<PopupWindow *>(QString(), Qt::FindDirectChildrenOnly);
    return popup && popup->m_owner ? popup->m_owner.data() : window;
}
