#pragma once

#include <QDialog>

class QLineEdit;

// The dialog a site, or the proxy on the way to it, asks for a user name and
// a password with (HTTP Basic, Digest or NTLM). The site's realm is its own text,
// shown on one line as plain text, never as markup.
class SignInDialog : public QDialog
{
    Q_OBJECT

public:
    struct Request
    {
        QString host; // the site's origin, or the proxy's host
        QString realm; // the server's words
        bool proxy = false;
        bool insecure = false; // the password would travel unencrypted
        bool retry = false; // the last name and password were refused
        QString user; // proposed in the user name field
    };

    explicit SignInDialog(const Request &request);

    // The realm as the server meant it, on one line, cut after 100 characters.
    static QString shownRealm(const QString &realm);

    QString user() const;
    QString password() const;

private:
    QLineEdit *m_user;
    QLineEdit *m_password;
};
