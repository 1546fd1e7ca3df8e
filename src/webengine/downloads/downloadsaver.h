#pragma once

#include "webengine/shared/cancelbackoff.h"

#include <QObject>
#include <QPointer>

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
    DownloadSaver(BrowserPage *page, QWidget *view, ViewFrame *frame);

    // The saver of the page that opened this one in a window of its own. A
    // link to a file with a target opens a window that has nothing to show:
    // until the window shows a page, its downloads are asked about over the
    // opener and follow in the opener's strip, or are declined there, and
    // the empty window closes.
    void setOpener(DownloadSaver *opener);

private:
    void handleDownloadOffered(QWebEngineDownloadRequest *download);
    // The opener, when this view's window has nothing to show; the window closes.
    DownloadSaver *emptyWindowsOpener();
    QString proposedFolder() const;
    // The file the user chooses, starting from proposed; empty for none.
    QString askWhere(const QString &proposed);

    BrowserPage *m_page;
    QPointer<QWidget> m_view;
    ViewFrame *m_frame;
    DownloadStrip *m_strip = nullptr;
    // The first no to a page's file is free; after the second in a row the
    // page is not asked for a while.
    CancelBackoff m_backoff{1};
    QPointer<DownloadSaver> m_opener;
};
