#pragma once

#include "webengine/shared/cancelbackoff.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class DownloadRow;
class DownloadStrip;
class QWebEngineDownloadRequest;
class ViewFrame;
class BrowserPage;

// Saves the downloads of one view's page where the user says: a save
// dialog over the view's window proposes the folder and a safe name, and
// the strip at the foot of the view follows each saved download. A page
// whose save dialog was cancelled twice in a row is not answered for a
// second, twice as long after each further cancel, until it loads anew or
// a file of it is saved, so a page that offers files in a loop cannot keep
// its window behind save dialogs.
class DownloadSaver : public QObject
{
    Q_OBJECT

public:
    // The engine takes at most this many downloads from a page in one
    // second and drops the others without a word.
    static constexpr int burstLimit = 10;

    DownloadSaver(BrowserPage *page, QWidget *view, ViewFrame *frame);

    // The saver of the page that opened this one in a window of its own. A
    // link to a file with a target opens a window that has nothing to show:
    // until the window shows a page, its downloads are asked about over the
    // opener and follow in the opener's strip, or are declined there, and
    // the empty window closes. When the window closes, the downloads still
    // on their way go on in the opener's strip.
    void setOpener(DownloadSaver *opener);

    // The rows of this view's downloads still on their way.
    QList<DownloadRow *> runningRows() const;
    // Moves them to the opener's strip, where the opener is in another window.
    void handRunningToOpener();
    void cancelRunning();

private:
    void handleDownloadOffered(QWebEngineDownloadRequest *download);
    // The opener, when this view's window has nothing to show; the window closes.
    DownloadSaver *emptyWindowsOpener();
    QString proposedFolder() const;
    // The name proposed for download: the server's, made safe; a saved page's title.
    QString proposedName(QWebEngineDownloadRequest *download) const;
    // The file the user chooses, starting from proposed; empty for none.
    QString askWhere(const QString &proposed);
    // Adds a row that follows download to the strip.
    void show(QWebEngineDownloadRequest *download);
    // Counts downloads the way the engine limits them, and tells the user
    // once when a page reaches the limit.
    void countOffered();

    BrowserPage *m_page;
    QPointer<QWidget> m_view;
    ViewFrame *m_frame;
    DownloadStrip *m_strip = nullptr;
    // The first no to a page's file is free; after the second in a row the
    // page is not asked for a while.
    CancelBackoff m_backoff{1};
    QPointer<DownloadSaver> m_opener;
    QPointer<DownloadSaver> m_rowsOpener;
    QElapsedTimer m_burst;
    int m_inBurst = 0;
    bool m_burstTold = false;
};
