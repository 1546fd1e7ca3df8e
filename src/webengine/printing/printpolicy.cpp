#include "printpolicy.h"

#include "pdfprinting.h"
#include "webengine/downloads/downloadname.h"
#include "webengine/rules/browserpage.h"
#include "webengine/rules/localfilepolicy.h"
#include "webengine/shared/pagescript.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A frame tells which it is when it prints: the engine reports every
// window.print() as the page's. A page may write the same line, but it may as
// well frame any address of the web and print it.
const QString frameAsks = QStringLiteral("quorvil:print-frame ");

const char frameScript[] = R"(
(() => {
    if (window === window.top)
        return;
    const print = window.print;
    const info = console.info;
    window.print = function () {
        info.call(console, 'quorvil:print-frame ' + location.href);
        return print.apply(window, arguments);
    };
})();
)";

// A frame's request counts for the page's request that follows it closely.
constexpr qint64 frameAskMs = 2000;

} // namespace

PrintPolicy::PrintPolicy(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
    , m_pdf(new PdfPrinting(view->page(), this))
{
    connect(view->page(), &QWebEnginePage::printRequested, this,
            &PrintPolicy::handlePrintRequested);
    connect(view->page(), &QWebEnginePage::loadStarted, this, [this] {
        m_backoff.reset();
        m_navigated = true;
    });
    connect(view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this] { m_died = true; });
    connect(view, &QWebEngineView::printFinished, this, &PrintPolicy::handlePrintFinished);
    connect(view, &QWebEngineView::pdfPrintingFinished, this,
            [this](const QString &, bool success) { handlePrintFinished(success); });
    connect(m_pdf, &PdfPrinting::finished, this, &PrintPolicy::handlePdfPrinted);
    m_clock.start();
    addPageScript(view->page(), QStringLiteral("quorvil-print-frame"), frameScript, true);
    connect(static_cast<BrowserPage *>(view->page()), &BrowserPage::consoleMessage, this,
            [this](QWebEnginePage::JavaScriptConsoleMessageLevel, const QString &message) {
                if (!message.startsWith(frameAsks))
                    return;
                const QUrl frame(message.mid(frameAsks.size()));
                const QUrl page = m_view->url();
                const bool web = frame.scheme() == QLatin1String("http")
                    || frame.scheme() == QLatin1String("https");
                if (!web && !LocalFilePolicy::allowsFrame(page, frame))
                    return;
                m_frame = frame;
                m_frameAskedAt = m_clock.elapsed();
            });
}

PrintPolicy::~PrintPolicy()
{
    delete m_frameView;
}

void PrintPolicy::handlePrintRequested()
{
    if (m_printer || m_backoff.quiet())
        return;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(documentName(m_view->title(), m_view->url()));
    if (m_clock.elapsed() - m_frameAskedAt > frameAskMs)
        m_frame.clear();
    m_navigated = false;
    m_died = false;
    m_pdf->find([this] { showDialog(); });
}

void PrintPolicy::showDialog()
{
    auto *dialog = new QPrintDialog(m_printer.get(), m_view);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, &PrintPolicy::handleDialogFinished);
    dialog->show();
}

// A PDF file is written by the engine itself, which keeps the page's text
// as text; a printer gets the pages drawn at its resolution. A PDF document
// the page shows is printed from the document.
void PrintPolicy::handleDialogFinished(int result)
{
    if (result != QDialog::Accepted) {
        m_backoff.cancelled();
        m_pdf->drop();
        end();
        return;
    }
    if (m_died || m_navigated) {
        m_pdf->drop();
        showProblem(
            m_died ? QStringLiteral("打印对话框打开期间，显示此网页的进程已停止运行，因此未打印。")
                   : QStringLiteral("打印对话框打开期间，此网页已转到其他页面，因此未打印。"));
        return;
    }
    if (!m_frame.isEmpty() && !m_pdf->found()) {
        printFrame();
        return;
    }
    if (m_pdf->found())
        m_pdf->print(m_printer.get());
    else if (m_printer->outputFormat() == QPrinter::PdfFormat
             && !m_printer->outputFileName().isEmpty())
        m_view->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(),
                           m_printer->pageRanges());
    else
        m_view->print(m_printer.get());
}

// The frame's document, in a view of its own that is never shown, with the
// page's profile; printed as the page would be, and gone once printed.
void PrintPolicy::printFrame()
{
    auto *frameView = new QWebEngineView();
    // The rules of every page hold for it: its dialogs, its local files.
    const auto *page = static_cast<BrowserPage *>(m_view->page());
    frameView->setPage(new BrowserPage(page->profile(), page->settingsSource(), frameView));
    frameView->setAttribute(Qt::WA_DontShowOnScreen);
    frameView->resize(m_view->size());
    m_frameView = frameView;
    const QUrl frame = m_frame;
    m_frame.clear();
    auto done = [this, frameView](bool success) {
        frameView->deleteLater();
        handlePrintFinished(success);
    };
    connect(frameView, &QWebEngineView::printFinished, this, done);
    connect(frameView, &QWebEngineView::pdfPrintingFinished, this,
            [done](const QString &, bool success) { done(success); });
    connect(
        frameView, &QWebEngineView::loadFinished, this,
        [this, frameView, done](bool ok) {
            if (!ok) {
                done(false);
                return;
            }
            if (m_printer->outputFormat() == QPrinter::PdfFormat
                && !m_printer->outputFileName().isEmpty())
                frameView->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(),
                                      m_printer->pageRanges());
            else
                frameView->print(m_printer.get());
        },
        Qt::SingleShotConnection);
    frameView->load(frame);
}

QString PrintPolicy::documentName(const QString &title, const QUrl &url)
{
    // A page without a title is titled by its address, which the PDF viewer
    // shows without its scheme.
    const QString address = url.toString();
    const QString bare = url.toString(QUrl::RemoveScheme).mid(2);
    QString name = title.trimmed();
    if (name.isEmpty() || name == address || name == bare) {
        name = QFileInfo(url.path()).completeBaseName();
        if (name.isEmpty())
            name = url.host();
    }
    return DownloadName::safe(name);
}

void PrintPolicy::handlePrintFinished(bool success)
{
    if (!success)
        showProblem(QStringLiteral("无法打印此网页。"));
    else
        end();
}

void PrintPolicy::handlePdfPrinted(const QString &problem)
{
    if (!problem.isEmpty())
        showProblem(QStringLiteral("无法打印此 PDF 文件：") + problem);
    else
        end();
}

void PrintPolicy::showProblem(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("打印"), text, QMessageBox::Ok,
                                m_view);
    box->setObjectName(QStringLiteral("printFailed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    connect(box, &QDialog::finished, this, &PrintPolicy::end);
    box->show();
}

void PrintPolicy::end()
{
    m_printer.reset();
    emit ended();
}
