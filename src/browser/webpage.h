#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class JavaScriptDialog;
class QWebEngineDownloadRequest;

// The page of a pane's view, with the rules a page lives by: it asks nothing
// that stays unanswered (every permission is denied, every download
// declined), it cannot trap the user in dialogs, and only the program opens
// the program's own pages.
class WebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    WebPage(QWebEngineProfile *profile, QWidget *view);

    // The next main-frame navigation to url is the program's own; a data:
    // url stands for any page the program shows from its own text.
    void expectProgramNavigation(const QUrl &url);

    bool dialogOpen() const { return m_dialogDepth > 0; }
    // The page's dialogs answer at once until its next load starts.
    void silenceDialogs();
    void closeDialogs();
    // Deleting the page while a dialog runs would pull it from under the
    // engine's call; it goes once the dialog has returned instead.
    void deleteWhenDialogsEnd();

signals:
    void downloadDeclined(const QString &fileName);
    // The last open dialog has returned to the engine.
    void dialogsEnded();

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool runDialog(int kind, const QUrl &origin, const QString &message,
                   const QString &defaultValue, QString *result);
    void declineDownload(QWebEngineDownloadRequest *download);

    QPointer<QWidget> m_view;
    QList<QPointer<JavaScriptDialog>> m_dialogs;
    int m_dialogDepth = 0;
    int m_dialogsThisLoad = 0;
    bool m_silenced = false;
    bool m_deleteWhenDialogsEnd = false;
    QUrl m_programNavigation;
};
