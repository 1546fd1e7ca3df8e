#include "downloadpolicy.h"

#include "pdfcopy.h"
#include "webpage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

DownloadPolicy::DownloadPolicy(QWebEngineProfile *profile)
    : QObject(profile)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            &DownloadPolicy::handleDownloadRequested);
}

// The engine drops a download that is not accepted before this returns, so
// the page asks where to save it while the signal is delivered.
void DownloadPolicy::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    if (PdfCopy::take(download))
        return;
    auto *page = qobject_cast<WebPage *>(download->page());
    if (page && page->settings().downloads) {
        emit page->downloadOffered(download);
        if (download->state() == QWebEngineDownloadRequest::DownloadRequested)
            download->cancel();
        return;
    }
    QString name = download->suggestedFileName();
    if (name.isEmpty())
        name = download->downloadFileName();
    download->cancel();
    if (page)
        emit page->downloadDeclined(name);
}
