#pragma once

#include "webengine/shared/cancelbackoff.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QUrl>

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
// first request only. A print under way holds up the page's own request to
// close its window (a print view that calls print() and then close()), so
// that it is printed first. A frame's window.print() prints that frame's
// document, loaded anew from its address as the page's profile loads it
// (cookies, sign-in): a frame of the web, or a local one the page may frame.
// What is printed is the page that asked: a page
// that has gone elsewhere, or whose renderer died, while the dialog asked is
// not printed, and the user is told. A file is proposed under the page's
// title made a safe file name.
class PrintPolicy : public QObject
{
    Q_OBJECT

public:
    explicit PrintPolicy(QWebEngineView *view);
    ~PrintPolicy() override;

    // From the page's request until it is printed, or the print given up
    // and any problem with it read.
    bool isPrinting() const { return m_printer != nullptr; }

    // The name a print to a file is proposed under: the page's title, or
    // the name in its address when it has none, made a safe file name.
    static QString documentName(const QString &title, const QUrl &url);

signals:
    // The print under way is over.
    void ended();

private:
    void handlePrintRequested();
    void showDialog();
    void handleDialogFinished(int result);
    void handlePrintFinished(bool success);
    void handlePdfPrinted(const QString &problem);
    void showProblem(const QString &text);
    void printFrame();
    void end();

    QWebEngineView *m_view;
    PdfPrinting *m_pdf;
    std::unique_ptr<QPrinter> m_printer;
    CancelBackoff m_backoff;
    QElapsedTimer m_clock;
    // The frame whose window.print() asked, printed from its address.
    QUrl m_frame;
    qint64 m_frameAskedAt = 0;
    QPointer<QWebEngineView> m_frameView;
    // What became of the page since it asked.
    bool m_navigated = false;
    bool m_died = false;
};
