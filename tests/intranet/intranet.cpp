/*
 * Reads the key=value description of a running test intranet, points the process's environment at
 * it before the browser engine starts, and helps tests drive pages and sign-in dialogs.
 * startTest() comes first: it fills m_values through load(), and value(), port() and url() then
 * answer from that table. For logs, a test takes logSize() before it acts and later gives that
 * offset to logFrom(). SignInAnswers works from a timer, so it needs a running event loop, which
 * intranetWait() supplies between looks at its condition.
 */
#include "intranet.h"

#include "app/application.h"
#include "enginepane.h"
#include "writefile.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <memory>
#include <optional>

bool Intranet::load(QString *why)
{
    m_folder = qEnvironmentVariable("INTRANET_DIR");
    QFile file(m_folder + QStringLiteral("/intranet.env"));
    if (m_folder.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no intranet at INTRANET_DIR=\"%1\": run "
                              "tests/intranet/intranet.sh up <dir>, or the test through CTest")
                   .arg(m_folder);
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        // Splits at the first '=', so "A=b=c" gives key "A" and value "b=c". Blank lines and lines
        // that start with '=' are skipped, and a repeated key keeps its last value.
        if (equals > 0)
            m_values.insert(QString::fromUtf8(line.left(equals)),
                            QString::fromUtf8(line.mid(equals + 1)));
    }
    if (value("INTRANET_FULL_PORT").isEmpty()) {
        *why = file.fileName() + QStringLiteral(" names no ports");
        return false;
    }
    return true;
}

QUrl Intranet::url(const char *portKey, const QString &path, const QString &host) const
{
    // Compares the text, not the pointer. Any key but this one gives https, and a key the table
    // lacks gives port 0.
    const bool plain = qstrcmp(portKey, "INTRANET_HTTP_PORT") == 0;
    // The path goes in last, so a percent escape in it, such as %20, cannot be taken for a place
    // marker by a later arg().
    return QUrl(QStringLiteral("%1://%2:%3%4")
                    .arg(plain ? QStringLiteral("http") : QStringLiteral("https"), host)
                    .arg(port(portKey))
                    .arg(path));
}

bool Intranet::startTest(const QTemporaryDir &home, const QByteArray &policy, QString *why)
{
    // Must come before prepareBrowser(), which takes the root certificate and the Kerberos
    // configuration from the table filled here.
    if (!load(why))
        return false;
    if (!home.isValid()) {
        *why = QStringLiteral("no temporary home folder: ") + home.errorString();
        return false;
    }
    qputenv("HOME", home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    return prepareBrowser(policy, why);
}

bool Intranet::prepareBrowser(const QByteArray &policy, QString *why) const
{
    qputenv("SSL_CERT_FILE", value("INTRANET_ROOT_CA").toUtf8());
    qunsetenv("SSL_CERT_DIR");
    qputenv("KRB5_CONFIG", value("INTRANET_KRB5_CONFIG").toUtf8());
    // The engine runs its network service in this process, so it reads
    // these as the desktop's Kerberos would.
    const QString policyFile =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':')).value(0)
        + QStringLiteral("/quorvil/browser.ini");
    // With XDG_CONFIG_DIRS "/a:/b" this is /a/quorvil/browser.ini. An empty policy still writes
    // the section header.
    if (!writeFile(policyFile, "[Policy]\n" + policy)) {
        *why = QStringLiteral("cannot write the policy file ") + policyFile;
        return false;
    }
    return true;
}

QByteArray Intranet::logFrom(const QString &path, qint64 offset)
{
    QFile file(path);
    // A log that cannot be opened looks the same as one with nothing new: both give empty bytes.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.readAll();
}

qint64 Intranet::logSize(const QString &path)
{
    // Gives 0 for a log that does not exist yet, so logFrom() later reads it from its beginning.
    return QFileInfo(path).size();
}

SignInAnswers::SignInAnswers(QList<QStringList> answers)
    : m_answers(std::move(answers))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The dialog blocks only the pane that asked: it is no application's
        // modal widget, so it is found among the shown dialogs.
        const QList<QDialog *> open =
            openDialogs(DialogDriver::named(QStringLiteral("SignInDialog")));
        QDialog *dialog = open.isEmpty() ? nullptr : open.first();
        // A dialog can still be shown at the next tick; without the mark it would use up a second
        // answer.
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        SignInShown seen;
        if (auto *message = dialog->findChild<QLabel *>(QStringLiteral("message")))
            seen.message = message->text();
        if (auto *realm = dialog->findChild<QLabel *>(QStringLiteral("realm")))
            seen.realm = realm->text();
        seen.retry = dialog->findChild<QLabel *>(QStringLiteral("retry")) != nullptr;
        shown.append(seen);
        // The append above makes size() - 1 this dialog's index: the first takes answer 0. Past
        // the end, value() gives an empty list, which cancels below.
        const QStringList answer = m_answers.value(shown.size() - 1);
        auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("user"));
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("password"));
        if (answer.isEmpty() || !user || !password) {
            dialog->reject();
            return;
        }
        user->setText(answer.value(0));
        password->setText(answer.value(1));
        dialog->accept();
    });
    m_timer.start(20);
}

QVariant evaluate(const QWidget &pane, const QString &script)
{
    QWebEnginePage *page = pageOf(pane);
    if (!page)
        return {};
    // The answer may come after the wait: it lands in what it shares.
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    // A timeout and a missing page both give an invalid QVariant, so a caller cannot tell them
    // apart.
    if (!intranetWait([&] { return answer->has_value(); }, 5000))
        return {};
    return answer->value_or(QVariant());
}

bool intranetWait(const std::function<bool()> &holds, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is looked at before the deadline, so it is tried at least once, even with a
    // timeout of 0, and once more after the last wait.
    while (!holds()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}
