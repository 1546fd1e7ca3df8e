/*
 * Loads a PDF and either copies its bytes to the output file or draws its pages on the printer.
 * The copy is taken only for a named PDF output with all pages asked for. Otherwise the list of
 * pages is worked out first, then each one is rendered to an image and painted. Failures come back
 * from print() as a message, and an empty string means success.
 */
#include "qtpdfprinter.h"

#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int highestDpi = 300;

// The pages the dialog chose, numbered from 0, in the order they print.
QList<int> chosenPages(const QPrinter *printer, int pageCount)
{
    QList<int> pages;
    if (printer->printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range &range : printer->pageRanges().toRangeList()) {
            // Ranges count from 1 and are clipped to the document: 3 to 9 in a five-page file
            // gives indexes 2, 3 and 4, while 8 to 9 gives none.
            for (int page = qMax(range.from, 1); page <= qMin(range.to, pageCount); ++page)
                pages.append(page - 1);
        }
    } else {
        for (int page = 0; page < pageCount; ++page)
            pages.append(page);
    }
    if (printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // A printer that makes no copies of its own gets each page as often as asked.
    const int copies = printer->supportsMultipleCopies() ? 1 : qMax(printer->copyCount(), 1);
    // Only one of the two loops adds pages, as each tests collation. Two copies of pages 0 and 1
    // come out as 0 1 0 1 when collated, else as 0 0 1 1.
    QList<int> printed;
    for (int copy = 0; copy < copies && printer->collateCopies(); ++copy)
        printed.append(pages);
    for (int page : pages) {
        for (int copy = 0; copy < copies && !printer->collateCopies(); ++copy)
            printed.append(page);
    }
    return printed;
}

} // namespace

QString QtPdfPrinter::print(const QString &pdfFile, QPrinter *printer)
{
    QPdfDocument document;
    switch (document.load(pdfFile)) {
    case QPdfDocument::Error::None:
        break;
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("文件受密码保护。");
    default:
        return QStringLiteral("文件已损坏，或不是 PDF 文件。");
    }
    if (document.pageCount() < 1)
        return QStringLiteral("文件中没有页面。");
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()
        && printer->printRange() == QPrinter::AllPages)
        return copyFile(pdfFile, printer->outputFileName());
    return drawPages(document, printer);
}

QString QtPdfPrinter::copyFile(const QString &pdfFile, const QString &target)
{
    QFile in(pdfFile);
    // Writes go to a temporary file that replaces the target only at commit(), so a failed copy
    // leaves an existing file as it was.
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：%1").arg(in.errorString());
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入 %1：%2").arg(target, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            break;
    }
    // A failed write of the last chunk still leaves the input at its end; commit() then fails,
    // because QSaveFile remembers the write error.
    if (!in.atEnd() || !out.commit())
        return QStringLiteral("无法写入 %1：%2").arg(target, out.errorString());
    return QString();
}

QString QtPdfPrinter::drawPages(QPdfDocument &document, QPrinter *printer)
{
    const QList<int> pages = chosenPages(printer, document.pageCount());
    // Checked before the painter begins, so that a choice outside the document starts no print
    // job.
    if (pages.isEmpty())
        return QStringLiteral("所选页码不在文件中（共 %1 页）。").arg(document.pageCount());
    QPainter painter;
    if (!painter.begin(printer))
        return QStringLiteral("打印机无法开始打印。");
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so a break comes only between pages.
        if (i > 0)
            printer->newPage();
        if (!drawPage(painter, document, pages[i], printer)) {
            printer->abort();
            return QStringLiteral("无法绘制第 %1 页。").arg(pages[i] + 1);
        }
    }
    painter.end();
    return QString();
}

// The page fills the paper's printable area as far as its shape lets it,
// in the middle.
bool QtPdfPrinter::drawPage(QPainter &painter, QPdfDocument &document, int page, QPrinter *printer)
{
    const QSizeF area(printer->width(), printer->height());
    const QSizeF size = document.pagePointSize(page).scaled(area, Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    // Limits the image, not the printed size: at 1200 dpi the scale is 0.25, so a target of 9600
    // by 12800 is rendered at 2400 by 3200 and stretched by drawImage(). At 300 dpi or below the
    // scale stays 1.
    const qreal scale = qMin(1.0, qreal(highestDpi) / printer->resolution());
    const QImage image = document.render(page, (size * scale).toSize());
    if (image.isNull())
        return false;
    painter.drawImage(target, image);
    return true;
}
