/*
 * Passes the engine's callbacks for a page to the policies it creates: script dialogs go to
 * DialogPolicy, navigations to CertificatePolicy and then NavigationPolicy. The page can outlive
 * its view, deleting itself when DialogPolicy reports that the dialogs have ended.
 */
#include "webpage.h"

#include "certificatepolicy.h"
#include "dialogpolicy.h"
#include "javascriptdialog.h"
#include "localfilepolicy.h"
#include "navigationpolicy.h"
#include "pdfviewer.h"
#include "permissionpolicy.h"
#include "signinpolicy.h"

WebPage::WebPage(QWebEngineProfile *profile, EngineSettingsSource settings, QWidget *view)
    : QWebEnginePage(profile, view)
    , m_settings(std::move(settings))
    , m_navigation(new NavigationPolicy(this))
    , m_dialogs(new DialogPolicy(this, view))
    , m_certificates(new CertificatePolicy(this))
{
    new LocalFilePolicy(this);
    new ::PermissionPolicy(this); // not the enum of QWebEnginePage
    PdfViewer::enable(this);
    new SignInPolicy(this);

    connect(m_dialogs, &DialogPolicy::ended, this, [this] {
        if (m_deleteWhenDialogsEnd)
            deleteLater();
        else
            emit dialogsEnded();
    });
}

void WebPage::deleteWhenDialogsEnd()
{
    // Set before closeAll, so that an ended signal raised by the closing already finds it and
    // leads to deleteLater instead of dialogsEnded.
    m_deleteWhenDialogsEnd = true;
    m_dialogs->refuse();
    m_dialogs->closeAll();
}

void WebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    m_dialogs->run(JavaScriptDialog::Alert, securityOrigin, msg, QString(), nullptr);
}

bool WebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // The message text alone decides between the Leave and the Confirm dialog.
    return m_dialogs->run(DialogPolicy::isLeavePrompt(msg) ? JavaScriptDialog::Leave
                                                           : JavaScriptDialog::Confirm,
                          securityOrigin, msg, QString(), nullptr);
}

bool WebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                               const QString &defaultValue, QString *result)
{
    return m_dialogs->run(JavaScriptDialog::Prompt, securityOrigin, msg, defaultValue, result);
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A navigation that CertificatePolicy takes is refused here, and NavigationPolicy is not asked
    // about it.
    if (m_certificates->takesNavigation(url, type, isMainFrame))
        return false;
    return m_navigation->accepts(url, type, isMainFrame);
}

void WebPage::triggerAction(WebAction action, bool checked)
{
    // Emitted before the reload starts, so SignInPolicy has emptied m_refused by the time the
    // server asks for a password again.
    if (action == Reload || action == ReloadAndBypassCache)
        emit reloadedByUser();
    QWebEnginePage::triggerAction(action, checked);
}
