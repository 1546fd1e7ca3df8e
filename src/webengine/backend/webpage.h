#pragma once

#include "webengine/rules/browserpage.h"

class CertificatePolicy;

// The page of a pane's view: the rules every page lives by, with the
// features that act on the page wired in, one policy each: the certificate
// warning, sign-in, the PDF viewer.
class WebPage : public BrowserPage
{
    Q_OBJECT

public:
    WebPage(QWebEngineProfile *profile, EngineSettingsSource settings, QWidget *view);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    CertificatePolicy *m_certificates;
};
