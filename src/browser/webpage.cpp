#include "webpage.h"

#include "javascriptdialog.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Schemes of the program's own pages: the built-in start page and the pages
// it shows from its own text, such as the error page.
bool isProgramScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data");
}

// Local pages may load one another's files, as the engine's setting for
// local files allows, but no script reads a local file: fetch() and
// XMLHttpRequest of file: URLs are blocked, and a local page frames only
// pages from its own folder.
bool isOwnFramedPage(const QUrl &page, const QUrl &frame)
{
    static const QStringList pageSuffixes = {QStringLiteral("html"), QStringLiteral("htm"),
                                             QStringLiteral("xhtml")};
    const QString folder = QFileInfo(page.toLocalFile()).absolutePath() + QLatin1Char('/');
    const QFileInfo framed(QDir::cleanPath(frame.toLocalFile()));
    return framed.absoluteFilePath().startsWith(folder)
        && pageSuffixes.contains(framed.suffix().toLower());
}

class LocalFileGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().isLocalFile()
            && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr)
            info.block(true);
    }
};

} // namespace

WebPage::WebPage(QWebEngineProfile *profile, QWidget *view)
    : QWebEnginePage(profile, view)
    , m_view(view)
{
    // A local page may show its own images, styles and frames, but its
    // scripts may not read other local files.
    // Without file access the engine would not even show a local page's own
    // images and styles; the guard keeps scripts from reading files instead.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    setUrlRequestInterceptor(new LocalFileGuard(this));
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);

    // The program has no permission prompt: a request waits for nothing.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // A pane is a single page: whatever a page opens in a new window or tab
    // replaces it in the same pane; a program page, which web content may
    // not open, goes to a page that is thrown away at once.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                if (!isProgramScheme(request.requestedUrl())) {
                    request.openIn(this);
                    return;
                }
                auto *discarded = new QWebEnginePage(this->profile(), this);
                request.openIn(discarded);
                discarded->deleteLater();
            });
    connect(profile, &QWebEngineProfile::downloadRequested, this, &WebPage::declineDownload);

    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        m_dialogsThisLoad = 0;
        m_silenced = false;
    });
}

void WebPage::expectProgramNavigation(const QUrl &url)
{
    m_programNavigation = url;
}

void WebPage::silenceDialogs()
{
    m_silenced = true;
}

void WebPage::closeDialogs()
{
    for (const QPointer<JavaScriptDialog> &dialog : std::as_const(m_dialogs)) {
        if (dialog)
            dialog->reject();
    }
}

void WebPage::deleteWhenDialogsEnd()
{
    m_deleteWhenDialogsEnd = true;
    closeDialogs();
}

void WebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    runDialog(JavaScriptDialog::Alert, securityOrigin, msg, QString(), nullptr);
}

bool WebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    return runDialog(JavaScriptDialog::Confirm, securityOrigin, msg, QString(), nullptr);
}

bool WebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                               const QString &defaultValue, QString *result)
{
    return runDialog(JavaScriptDialog::Prompt, securityOrigin, msg, defaultValue, result);
}

// The engine waits for the answer, so the dialog runs in a loop of its own;
// the rest of the program goes on meanwhile, and may close the window, or
// delete the view, under it.
bool WebPage::runDialog(int kind, const QUrl &origin, const QString &message,
                        const QString &defaultValue, QString *result)
{
    if (m_silenced || m_deleteWhenDialogsEnd || !m_view)
        return false;
    QWidget *window = m_view->window();
    QPointer<JavaScriptDialog> dialog(
        new JavaScriptDialog(JavaScriptDialog::Kind(kind), origin, message, window));
    if (++m_dialogsThisLoad > 1)
        dialog->offerSilence();
    dialog->setPromptText(defaultValue);
    m_dialogs.append(dialog);

    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->installEventFilter(this);
    m_view->setEnabled(false);
    dialog->show();
    ++m_dialogDepth;
    loop.exec();
    --m_dialogDepth;

    bool accepted = false;
    if (dialog) {
        accepted = dialog->result() == QDialog::Accepted;
        if (dialog->silenceChosen())
            m_silenced = true;
        if (accepted && result)
            *result = dialog->promptText();
        delete dialog;
    }
    m_dialogs.removeAll(nullptr);
    if (m_view && m_dialogDepth == 0) {
        m_view->setEnabled(true);
        m_view->window()->removeEventFilter(this);
    }
    if (m_dialogDepth == 0) {
        if (m_deleteWhenDialogsEnd)
            deleteLater();
        else
            emit dialogsEnded();
    }
    return accepted;
}

// A window that closes takes its page's dialogs with it.
bool WebPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous() && m_view
        && watched == m_view->window())
        closeDialogs();
    return QWebEnginePage::eventFilter(watched, event);
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && !m_programNavigation.isEmpty()
        && (url == m_programNavigation
            || (m_programNavigation.scheme() == QLatin1String("data")
                && url.scheme() == QLatin1String("data")))) {
        m_programNavigation.clear();
        return true;
    }
    if (!isMainFrame && url.isLocalFile() && this->url().isLocalFile())
        return isOwnFramedPage(this->url(), url);
    if (!isProgramScheme(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Web content never opens the program's own pages. Going back to one, or
    // reloading it, returns to what the program itself showed; and the start
    // page may frame its own parts.
    if (isMainFrame)
        return type == NavigationTypeBackForward || type == NavigationTypeReload;
    return url.scheme() == QLatin1String("qrc") && this->url().scheme() == QLatin1String("qrc");
}

void WebPage::declineDownload(QWebEngineDownloadRequest *download)
{
    if (download->page() != this)
        return;
    QString name = download->suggestedFileName();
    if (name.isEmpty())
        name = download->downloadFileName();
    download->cancel();
    emit downloadDeclined(name);
}
