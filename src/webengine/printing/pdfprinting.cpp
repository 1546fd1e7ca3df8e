#include "pdfprinting.h"

#include "webengine/downloads/pdfcopy.h"
#include "webengine/printing/pdfprint/pdfdocumentprinter.h"
#include "webengine/shared/siblingplugin.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// A renderer that does not answer does not hold up printing.
constexpr int findMs = 2000;

// Loaded at the first PDF printed, and kept.
PdfDocumentPrinter *pdfDocumentPrinter(QString *error)
{
    static PdfDocumentPrinter *printer = nullptr;
    if (!printer) {
        QString why;
        printer = siblingPlugin<PdfDocumentPrinter>(QStringLiteral(QUORVIL_PDF_PRINTER_FILE), &why);
        if (!printer)
            *error = QStringLiteral("无法加载打印组件：%1").arg(why);
    }
    return printer;
}

} // namespace

PdfPrinting::PdfPrinting(QWebEnginePage *page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{ }

PdfPrinting::~PdfPrinting() = default;

// The viewer's document is the PDF itself: its type is the one the server
// answered the page's address with. It is asked in a world of the
// program's own, where the page's scripts cannot change the answer.
void PdfPrinting::find(std::function<void()> then)
{
    m_copy.reset();
    const int asked = ++m_asked;
    // The page answers even while it goes, maybe after this is gone.
    auto answer = [self = QPointer<PdfPrinting>(this), asked, then](bool pdf) {
        if (!self || asked != self->m_asked)
            return;
        self->answerFound(pdf, then);
    };
    QTimer::singleShot(findMs, this, [answer] { answer(false); });
    m_page->runJavaScript(QStringLiteral("document.contentType"),
                          QWebEngineScript::ApplicationWorld, [answer](const QVariant &type) {
                              answer(type.toString() == QLatin1String("application/pdf"));
                          });
}

void PdfPrinting::answerFound(bool pdf, const std::function<void()> &then)
{
    ++m_asked;
    if (pdf)
        m_copy = std::make_unique<PdfCopy>(m_page);
    then();
}

void PdfPrinting::print(QPrinter *printer)
{
    if (!m_copy->isFinished())
        connect(m_copy.get(), &PdfCopy::finished, this, [this, printer] { printCopy(printer); });
    else
        printCopy(printer);
}

void PdfPrinting::drop()
{
    m_copy.reset();
}

void PdfPrinting::printCopy(QPrinter *printer)
{
    QString problem = m_copy->problem();
    if (problem.isEmpty()) {
        if (PdfDocumentPrinter *pdfPrinter = pdfDocumentPrinter(&problem))
            problem = pdfPrinter->print(m_copy->filePath(), printer);
    }
    // The copy goes before anyone hears of the print.
    m_copy.reset();
    emit finished(problem);
}
