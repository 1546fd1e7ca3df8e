#include "downloadpolicy.h"

#include "pdfcopy.h"
#include "webengine/rules/browserpage.h"

#include <QScopeGuard>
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
    if (resume(download))
        return;
    const auto remember = qScopeGuard([this, download] {
        if (download->state() != QWebEngineDownloadRequest::DownloadRequested
            && download->state() != QWebEngineDownloadRequest::DownloadCancelled)
            m_accepted.insert(download->id(), download);
    });
    if (PdfCopy::take(download))
        return;
    auto *page = qobject_cast<BrowserPage *>(download->page());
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

DownloadPolicy *DownloadPolicy::of(QWebEngineDownloadRequest *download)
{
    // A download belongs to its profile.
    return download->parent()->findChild<DownloadPolicy *>(QString(), Qt::FindDirectChildrenOnly);
}

bool DownloadPolicy::resume(QWebEngineDownloadRequest *download)
{
    const QPointer<QWebEngineDownloadRequest> previous = m_accepted.value(download->id());
    if (!previous || previous == download)
        return false;
    download->setDownloadDirectory(previous->downloadDirectory());
    download->setDownloadFileName(previous->downloadFileName());
    download->accept();
    m_accepted.insert(download->id(), download);
    emit resumed(previous, download);
    return true;
}
