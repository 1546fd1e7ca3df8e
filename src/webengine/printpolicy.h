#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <memory>

class PdfPrinting;
class QPrinter;
class QWebEngineView;

// Prints a view's page when the page asks (window.print(), Ctrl+P, the
// context menu, the PDF viewer's button): the toolkit's print dialog over
// the view's window, then the page, or the PDF document it shows, to the
// printer chosen. One request at a
// time: a page that asks again meanwhile is not answered, nor for a while
// after a dialog was cancelled (a second, twice as long after each further
// cancel, until the page loads anew), so a page that asks in a loop cannot
// keep its window behind print dialogs. Printing support is set up at the
// first request only.
class PrintPolicy : public QObject
{
    Q_OBJECT

public:
    explicit PrintPolicy(QWebEngineView *view);
    ~PrintPolicy() override;

private:
    void handlePrintRequested();
    void showDialog();
    void handleDialogFinished(int result);
    void handlePrintFinished(bool success);
    void handlePdfPrinted(const QString &problem);
    void showProblem(const QString &text);

    QWebEngineView *m_view;
    PdfPrinting *m_pdf;
    std::unique_ptr<QPrinter> m_printer;
    QDeadlineTimer m_quiet;
    int m_cancelled = 0;
};
