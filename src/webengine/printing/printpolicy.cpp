#include "printpolicy.h"

#include "pdfprinting.h"
#include "webengine/downloads/downloadname.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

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
}

PrintPolicy::~PrintPolicy() = default;

void PrintPolicy::handlePrintRequested()
{
    if (m_printer || m_backoff.quiet())
        return;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(documentName(m_view->title(), m_view->url()));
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
    if (m_pdf->found())
        m_pdf->print(m_printer.get());
    else if (m_printer->outputFormat() == QPrinter::PdfFormat
             && !m_printer->outputFileName().isEmpty())
        m_view->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(),
                           m_printer->pageRanges());
    else
        m_view->print(m_printer.get());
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
