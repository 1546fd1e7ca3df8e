#pragma once

#include "webengine/printing/pdfprint/pdfdocumentprinter.h"

#include <QObject>

class QPainter;
class QPdfDocument;

// The PDF printer on QtPdf: the document's pages are drawn as pictures of
// the printer's resolution, at most 300 dpi.
class QtPdfPrinter : public QObject, public PdfDocumentPrinter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PdfDocumentPrinter_iid)
    Q_INTERFACES(PdfDocumentPrinter)

public:
    QString print(const QString &pdfFile, QPrinter *printer) override;

private:
    static QString copyFile(const QString &pdfFile, const QString &target);
    static QString drawPages(QPdfDocument &document, QPrinter *printer);
    static bool drawPage(QPainter &painter, QPdfDocument &document, int page, QPrinter *printer);
};
