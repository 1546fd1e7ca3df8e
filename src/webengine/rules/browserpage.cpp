/*
 * Joins a web page to the rule objects that decide for it. The engine's virtual calls for dialogs,
 * navigations and actions are handed to the matching policy, whose answer goes back to the engine,
 * while console messages go out as a signal. The policies are made in the constructor; the request
 * interceptor also tells the reload policy of each main-frame request, from which it learns how
 * the page was fetched.
 */
#include "browserpage.h"

#include "dialogpolicy.h"
#include "javascriptdialog.h"
#include "localfilepolicy.h"
#include "navigationpolicy.h"
#include "permissionpolicy.h"
#include "reloadpolicy.h"

BrowserPage::BrowserPage(QWebEngineProfile *profile, EngineSettingsSource settings, QWidget *view)
    : QWebEnginePage(profile, view)
    , m_settings(std::move(settings))
    , m_navigation(new NavigationPolicy(this))
    , m_dialogs(new DialogPolicy(this, view))
    , m_reloads(new ReloadPolicy(this, view))
{
    connect(new LocalFilePolicy(this), &LocalFilePolicy::mainFrameRequested, m_reloads,
            &ReloadPolicy::mainFrameRequested);
    new ::PermissionPolicy(this); // not the enum of QWebEnginePage

    // The signal comes from within the engine's dialog call, so the page is deleted through the
    // event loop, after that call has unwound.
    connect(m_dialogs, &DialogPolicy::ended, this, [this] {
        if (m_deleteWhenDialogsEnd)
            deleteLater();
        else
            emit dialogsEnded();
    });
}

void BrowserPage::deleteWhenDialogsEnd()
{
    m_deleteWhenDialogsEnd = true;
    // Refusing comes first: once closeAll() lets a script go on, its next dialog is answered at
    // once instead of opening. Deletion hangs on ended(), which needs a dialog that is open.
    m_dialogs->refuse();
    m_dialogs->closeAll();
}

void BrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    m_dialogs->run(JavaScriptDialog::Alert, securityOrigin, msg, QString(), nullptr);
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // The kind also sets the answer given without a dialog: true for a leave prompt, false for a
    // plain confirm().
    return m_dialogs->run(DialogPolicy::isLeavePrompt(msg) ? JavaScriptDialog::Leave
                                                           : JavaScriptDialog::Confirm,
                          securityOrigin, msg, QString(), nullptr);
}

bool BrowserPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                   const QString &defaultValue, QString *result)
{
    return m_dialogs->run(JavaScriptDialog::Prompt, securityOrigin, msg, defaultValue, result);
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString &message, int, const QString &)
{
    emit consoleMessage(level, message);
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_navigation->accepts(url, type, isMainFrame);
}

void BrowserPage::triggerAction(WebAction action, bool checked)
{
    if (action != Reload && action != ReloadAndBypassCache) {
        QWebEnginePage::triggerAction(action, checked);
        return;
    }
    // The callback may run now, after the user agrees to resend a form, or not at all, so
    // reloadedByUser() is emitted only when the reload really goes ahead.
    m_reloads->reload([this, action, checked] {
        emit reloadedByUser();
        QWebEnginePage::triggerAction(action, checked);
    });
}
