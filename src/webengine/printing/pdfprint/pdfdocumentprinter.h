#pragma once

#include <QString>
#include <QtPlugin>

class QPrinter;

// Prints a PDF file as the print dialog set the printer up. A PDF file of
// all its pages is the document's own bytes; anything else gets the pages
// chosen, copies and order as asked, each drawn to fit the paper.
class PdfDocumentPrinter
{
public:
    virtual ~PdfDocumentPrinter() = default;

    // What went wrong, in words for the user, or nothing when it printed.
    virtual QString print(const QString &pdfFile, QPrinter *printer) = 0;
};

#define PdfDocumentPrinter_iid "org.example.quorvil.PdfDocumentPrinter/1"
Q_DECLARE_INTERFACE(PdfDocumentPrinter, PdfDocumentPrinter_iid)
