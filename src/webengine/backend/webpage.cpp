#include "webpage.h"

#include "webengine/printing/pdfviewer.h"
#include "webengine/signin/signinpolicy.h"
#include "webengine/trust/certificatepolicy.h"

WebPage::WebPage(QWebEngineProfile *profile, EngineSettingsSource settings, QWidget *view)
    : BrowserPage(profile, std::move(settings), view)
    , m_certificates(new CertificatePolicy(this))
{
    PdfViewer::enable(this);
    new SignInPolicy(this);
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_certificates->takesNavigation(url, type, isMainFrame))
        return false;
    return BrowserPage::acceptNavigationRequest(url, type, isMainFrame);
}
