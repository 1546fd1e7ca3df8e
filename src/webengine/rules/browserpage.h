#pragma once

#include "engine/enginesettings.h"

#include <QWebEnginePage>

class DialogPolicy;
class NavigationPolicy;
class ReloadPolicy;
class QWebEngineDownloadRequest;

// A pane's page as its features see it: the browser component's settings,
// the rules every page lives by (it asks nothing that stays unanswered, it
// cannot trap the user in dialogs, and only the program opens the program's
// own pages), and the events the features listen to. The page the view
// makes wires the features in on top of it.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    BrowserPage(QWebEngineProfile *profile, EngineSettingsSource settings, QWidget *view);

    // The browser component's settings and policy, as they are now.
    EngineSettings settings() const { return m_settings(); }
    EngineSettingsSource settingsSource() const { return m_settings; }

    NavigationPolicy *navigation() const { return m_navigation; }
    DialogPolicy *dialogs() const { return m_dialogs; }
    ReloadPolicy *reloads() const { return m_reloads; }

    // Deleting the page while a dialog runs would pull it from under the
    // engine's call; it goes once the dialog has returned instead.
    void deleteWhenDialogsEnd();

    void triggerAction(WebAction action, bool checked = false) override;

signals:
    void downloadDeclined(const QString &fileName);
    // A download to save, or to leave unaccepted; delivered while the engine waits.
    void downloadOffered(QWebEngineDownloadRequest *download);
    // The last open dialog has returned to the engine.
    void dialogsEnded();
    // The user reloads the page (a key, the context menu), never the page itself.
    void reloadedByUser();
    // A message a script of the page wrote to the console.
    void consoleMessage(JavaScriptConsoleMessageLevel level, const QString &message);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    EngineSettingsSource m_settings;
    NavigationPolicy *m_navigation;
    DialogPolicy *m_dialogs;
    ReloadPolicy *m_reloads;
    bool m_deleteWhenDialogsEnd = false;
};
