#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>

#include <optional>

class BrowserPage;

// What a page does with a server whose certificate the engine does not
// trust (the engine trusts the system's authorities itself). The fault
// shows the program's warning page in the pane, which says what is wrong
// and with which certificate; where the engine and the administrator allow
// it, its link goes on to the site and the profile remembers that
// certificate for that host until the program ends. Only the user's click
// on the warning page shown now goes on: its link carries a secret of that
// page alone. Once the administrator forbids exceptions, a host the user
// went on to is warned of again at its next navigation: the engine keeps
// what it accepted until it ends, so the page is refused here.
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
        QList<QSslCertificate> chain;
        QWebEngineCertificateError::Type fault;
        QString secret;
    };

    void check(QWebEngineCertificateError error);
    void showWarning(Warning warning, bool overridable);

    BrowserPage *m_page;
    // Where the page itself was last sent; a fault of anything else (a
    // frame) is refused without replacing the page.
    QUrl m_mainFrameUrl;
    std::optional<Warning> m_warning;
};
