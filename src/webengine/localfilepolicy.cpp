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

bool LocalFilePolicy::allowsFrame(const QUrl &page, const QUrl &frame)
{
    static const QStringList pageSuffixes = {QStringLiteral("html"), QStringLiteral("htm"),
                                             QStringLiteral("xhtml")};
    const QString folder = QFileInfo(page.toLocalFile()).absolutePath() + QLatin1Char('/');
    const QFileInfo framed(QDir::cleanPath(frame.toLocalFile()));
    return framed.absoluteFilePath().startsWith(folder)
        && pageSuffixes.contains(framed.suffix().toLower());
}

void LocalFilePolicy::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.requestUrl().isLocalFile()
        && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr)
        info.block(true);
}
