/*
 * Refuses a page's permission, protocol handler and file system requests directly in the signal
 * handlers, which the constructor connects; nothing is kept between requests.
 */
#include "permissionpolicy.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEnginePage>
#include <QWebEngineRegisterProtocolHandlerRequest>

PermissionPolicy::PermissionPolicy(QWebEnginePage *page)
    : QObject(page)
{
    // The refusal must name the same origin and feature as the request it answers.
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [page](const QUrl &origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}
