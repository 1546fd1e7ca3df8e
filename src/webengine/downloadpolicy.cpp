#include "downloadpolicy.h"

#include "webpage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

DownloadPolicy::DownloadPolicy(QWebEngineProfile *profile)
    : QObject(profile)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadPolicy::decline);
}

void DownloadPolicy::decline(QWebEngineDownloadRequest *download)
{
    QString name = download->suggestedFileName();
    if (name.isEmpty())
        name = download->downloadFileName();
    download->cancel();
    if (auto *page = qobject_cast<WebPage *>(download->page()))
        emit page->downloadDeclined(name);
}
