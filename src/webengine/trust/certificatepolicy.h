#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

#include <optional>

class QWebEngineCertificateError;
class BrowserPage;

// What a page does with a server whose certificate the engine does not
// trust. A chain the system's authorities vouch for, for the host asked for
// and at this time, is taken without a word. Any other fault shows the
// program's warning page in the pane, which says what is wrong and with
// which certificate; where the engine and the administrator allow it, its
// link goes on to the site and the profile remembers that certificate for
// that host until the program ends. Only the user's click on the warning
// page shown now goes on: its link carries a secret of that page alone.
class CertificatePolicy : public QObject
{
    Q_OBJECT

public:
    explicit CertificatePolicy(BrowserPage *page);

    // Sees every navigation first. True for the warning's own link, which
    // this takes instead of the engine: the page goes on to the site when it
    // is the user's click on the warning page shown now.
    bool takesNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);

private:
    struct Warning
    {
        QUrl url;
        QString host;
        QByteArray fingerprint;
        QString secret;
    };

    void check(QWebEngineCertificateError error);
    void showWarning(const QWebEngineCertificateError &error, int verdict);

    BrowserPage *m_page;
    // Where the page itself was last sent; a fault of anything else (a
    // frame) is refused without replacing the page.
    QUrl m_mainFrameUrl;
    std::optional<Warning> m_warning;
};
