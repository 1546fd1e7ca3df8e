#include "popupwindow.h"

#include "webengine/downloads/downloadsaver.h"
#include "webengine/printing/printpolicy.h"
#include "webengine/rules/browserpage.h"
#include "webengine/shared/pagescript.h"
#include "webengine/view/viewframe.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

namespace {

constexpr int cascade = 32;
constexpr int smallest = 100;
// How long after it shows a pop-up is kept within the screen as the window
// manager frames it.
constexpr int settleMs = 2000;
// The engine holds back a print asked for while the page loads (in its
// onload) until it has loaded, and drops it when the page closes itself
// meanwhile: a print view's print(); close() would print nothing. In such a
// page the close waits a turn of the page's event loop, by when the print
// has been asked for, and then waits for the print.
const char heldPrintScript[] = R"(
(() => {
    let loaded = false;
    addEventListener('load', () => setTimeout(() => { loaded = true; }, 0));
    let held = false;
    const print = window.print;
    const close = window.close;
    window.print = function () {
        held = held || !loaded;
        return print.apply(window, arguments);
    };
    window.close = function () {
        if (!held)
            return close.apply(window, arguments);
        held = false;
        setTimeout(() => close.apply(window), 0);
    };
})();
)";

} // namespace

PopupWindow::PopupWindow(QWidget *window, QWidget *owner)
    : QObject(window)
    , m_owner(owner)
    , m_window(window)
{
    window->installEventFilter(this);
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
    addPageScript(view->page(), QStringLiteral("quorvil-held-print"), heldPrintScript, false);
    connect(view->page(), &QWebEnginePage::windowCloseRequested, window,
            [window, view] { closeOncePrinted(window, view); });
    view->findChild<DownloadSaver *>(QString(), Qt::FindDirectChildrenOnly)
        ->setOpener(opener->findChild<DownloadSaver *>(QString(), Qt::FindDirectChildrenOnly));
    request.openIn(view->page());
    window->show();
    return window;
}

// The frame the window manager gives is known only once it has framed the
// window, which may be another than the opener's; for the first moments
// after the window shows, its frame is brought within the screen. Later
// moves are the user's own.
bool PopupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show)
            m_shown.start();
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize
             || event->type() == QEvent::Show)
            && m_shown.isValid() && m_shown.elapsed() < settleMs)
            QTimer::singleShot(0, this, &PopupWindow::keepFrameOnScreen);
    }
    return QObject::eventFilter(watched, event);
}

void PopupWindow::keepFrameOnScreen()
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect outer = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    if (available.contains(outer))
        return;
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    m_window->setGeometry(placement(inner, inner, available, frame));
}

// A print view prints itself and closes itself: from a button, or from its
// onload, where the engine holds the print back until the page has loaded,
// so that the close comes first. The window goes once the print asked for
// is done, the dialog answered and the page printed or not.
void PopupWindow::closeOncePrinted(QWidget *window, QWebEngineView *view)
{
    auto *printing = view->findChild<PrintPolicy *>(QString(), Qt::FindDirectChildrenOnly);
    if (printing->isPrinting()) {
        connect(printing, &PrintPolicy::ended, window, &QWidget::close, Qt::SingleShotConnection);
        return;
    }
    window->close();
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
