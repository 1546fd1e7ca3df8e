#include "localfilepolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

LocalFilePolicy::LocalFilePolicy(QWebEnginePage *page)
    : QWebEngineUrlRequestInterceptor(page)
{
    // Without file access the engine would not even show a local page's own
    // images and styles; the interceptor keeps scripts from reading files
    // instead.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setUrlRequestInterceptor(this);
}

bool LocalFilePolicy::inFolderOf(const QUrl &page, const QUrl &file)
{
    if (!page.isLocalFile() || !file.isLocalFile())
        return false;
    QString folder = QFileInfo(page.toLocalFile()).absolutePath();
    // The folder with its separator: a page in /a/ reaches nothing in /ab/.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::cleanPath(file.toLocalFile()).startsWith(folder);
}

bool LocalFilePolicy::allowsFrame(const QUrl &page, const QUrl &frame)
{
    static const QStringList pageSuffixes = {QStringLiteral("html"), QStringLiteral("htm"),
                                             QStringLiteral("xhtml")};
    return inFolderOf(page, frame)
        && pageSuffixes.contains(QFileInfo(frame.toLocalFile()).suffix().toLower());
}

// The page itself may be any local file; what it loads is checked against
// the folder of the page in the pane, frames' parts included.
void LocalFilePolicy::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        emit mainFrameRequested(info.requestUrl(), info.requestMethod());
    if (!info.requestUrl().isLocalFile()
        || info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr
        || !inFolderOf(info.firstPartyUrl(), info.requestUrl()))
        info.block(true);
}
