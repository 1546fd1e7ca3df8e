#pragma once

#include <QObject>

#include <functional>
#include <memory>

class PdfCopy;
class QPrinter;
class QWebEnginePage;

// Printing a PDF document that a page shows in the engine's viewer: the
// engine itself would print the viewer's empty frame. The document is
// copied through the profile and printed by the PDF printer, a plugin
// loaded at the first PDF printed, which keeps QtPdf out of the program
// until then.
class PdfPrinting : public QObject
{
    Q_OBJECT

public:
    explicit PdfPrinting(QWebEnginePage *page, QObject *parent = nullptr);
    ~PdfPrinting() override;

    // Finds out whether the page shows a PDF document, then calls then; a
    // document found is copied at once, while the print dialog asks.
    void find(std::function<void()> then);
    bool found() const { return m_copy != nullptr; }
    // Prints the document found, once it is copied, then finishes with
    // what went wrong, or with nothing.
    void print(QPrinter *printer);
    // The document found is not printed after all.
    void drop();

signals:
    void finished(const QString &problem);

private:
    void answerFound(bool pdf, const std::function<void()> &then);
    void printCopy(QPrinter *printer);

    QWebEnginePage *m_page;
    std::unique_ptr<PdfCopy> m_copy;
    int m_asked = 0;
};
