#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// Waits in steps of 20 ms, the events of each step handled, until holds()
// or timeoutMs have gone by. QTest::qWaitFor hands the event loop its whole
// remaining time at once, and with the engine's events coming all the time
// it looked at the condition only every two seconds or so.
bool intranetWait(const std::function<bool()> &holds, int timeoutMs);

// Waits until expr holds, at most timeoutMs, and fails with message the
// moment that time is up (QTRY_* would wait as long again before failing).
#define INTRANET_TRY(expr, message, timeoutMs)                                                     \
    do {                                                                                           \
        if (!intranetWait([&]() -> bool { return (expr); }, (timeoutMs))) {                        \
            QTest::qFail(qPrintable(QStringLiteral("'%1' still false after %2 ms. %3")             \
                                        .arg(QStringLiteral(#expr))                                \
                                        .arg(timeoutMs)                                            \
                                        .arg(QString::fromUtf8(message))),                         \
                         __FILE__, __LINE__);                                                      \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// The intranet that tests/intranet/intranet.sh brought up, as its
// intranet.env describes it: ports, names, passwords and logs.
class QTemporaryDir;

class Intranet
{
public:
    // Reads $INTRANET_DIR/intranet.env; false, with why, when it cannot.
    bool load(QString *why);
    QString value(const char *key) const { return m_values.value(QLatin1String(key)); }
    int port(const char *key) const { return value(key).toInt(); }
    QString folder() const { return m_folder; }
    // scheme://host:port/path
    QUrl url(const char *portKey, const QString &path,
             const QString &host = QStringLiteral("localhost")) const;

    // Before the engine starts: the browser trusts the company's root the
    // way the system says (SSL_CERT_FILE), Kerberos reads the realm's own
    // configuration, and the administrator's policy is the one given.
    bool prepareBrowser(const QByteArray &policy, QString *why) const;

    // A test's start: the intranet read, HOME the test's own folder, the
    // program's Chinese locale, and the browser prepared with the policy.
    bool startTest(const QTemporaryDir &home, const QByteArray &policy, QString *why);

    // A log's bytes from offset on: what the server wrote since a test began.
    static QByteArray logFrom(const QString &path, qint64 offset);
    static qint64 logSize(const QString &path);

private:
    QString m_folder;
    QHash<QString, QString> m_values;
};

// The result of a script run in the pane's page, waited for (5 s at most).
QVariant evaluate(const QWidget &pane, const QString &script);

// What a sign-in dialog showed.
struct SignInShown
{
    QString message;
    QString realm;
    bool retry = false;
};

// Answers the sign-in dialogs as they come, one answer each: a name and a
// password, or cancel when the answer is empty (or there is none left).
class SignInAnswers : public QObject
{
public:
    explicit SignInAnswers(QList<QStringList> answers);
    QList<SignInShown> shown;

private:
    QList<QStringList> m_answers;
    QTimer m_timer;
};
