#include "app/application.h"
#include "app/windows.h"
#include "controls/clicklabel.h"
#include "controls/tabstrip.h"
#include "enginepane.h"
#include "filescan.h"
#include "homesetting.h"
#include "main_window/form1.h"
#include "testmain.h"
#include "windowreset.h"
#include "writefile.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <functional>

namespace {

constexpr int engineTimeout = 15000;
constexpr int maxRequests = 300;

QByteArray md5(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// The value of name="value" or name=value in a Digest header.
QByteArray digestField(const QByteArray &header, const QByteArray &name)
{
    const QRegularExpression field(
        QStringLiteral("(?:^|[ ,])%1=(?:\"([^\"]*)\"|([^, ]*))").arg(QString::fromLatin1(name)));
    const QRegularExpressionMatch m = field.match(QString::fromLatin1(header));
    return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLatin1();
}

QByteArray hmacMd5(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Md5);
}

QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes += char(c.unicode() & 0xff), bytes += char(c.unicode() >> 8);
    return bytes;
}

QString fromUtf16le(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8));
    return text;
}

QByteArray le(quint32 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i) & 0xff);
    return bytes;
}

// NTLM's second message: the server's challenge, with the domain D as its
// name and as its one target information.
QByteArray ntlmChallenge(const QByteArray &serverChallenge)
{
    const QByteArray name = utf16le(QStringLiteral("D"));
    const QByteArray info = le(2, 2) + le(name.size(), 2) + name + le(0, 4);
    constexpr quint32 flags = 0x00000001 | 0x00000004 | 0x00000200 | 0x00008000 | 0x00010000
        | 0x00080000 | 0x00800000 | 0x02000000;
    constexpr int header = 56;
    return QByteArray("NTLMSSP\0", 8) + le(2, 4) + le(name.size(), 2) + le(name.size(), 2)
        + le(header, 4) + le(flags, 4) + serverChallenge + QByteArray(8, '\0') + le(info.size(), 2)
        + le(info.size(), 2) + le(header + name.size(), 4)
        + QByteArray("\x06\x01\xb1\x1d\0\0\0\x0f", 8) + name + info;
}

// Whether NTLM's third message answers the challenge with user and password
// (NTLMv2: the proof is keyed by the password's hash, the user and domain).
bool ntlmAnswers(const QByteArray &message, const QByteArray &serverChallenge,
                 const QByteArray &user, const QByteArray &password)
{
    const auto field = [&](int at) {
        if (message.size() < at + 8)
            return QByteArray();
        const auto *p = reinterpret_cast<const uchar *>(message.constData()) + at;
        return message.mid(p[4] | p[5] << 8 | p[6] << 16 | p[7] << 24, p[0] | p[1] << 8);
    };
    if (!message.startsWith(QByteArray("NTLMSSP\0\x03", 9)))
        return false;
    const QByteArray nt = field(20);
    const QString domain = fromUtf16le(field(28));
    const QString given = fromUtf16le(field(36));
    const QByteArray key = hmacMd5(
        QCryptographicHash::hash(utf16le(QString::fromUtf8(password)), QCryptographicHash::Md4),
        utf16le(given.toUpper() + domain));
    return given == QString::fromUtf8(user) && nt.size() > 16
        && hmacMd5(key, serverChallenge + nt.mid(16)) == nt.left(16);
}

// A server on 127.0.0.1 whose paths ask for a name and a password (Basic,
// Digest or NTLM) or for Negotiate, and which can stand as a proxy that asks for
// its own. It keeps every request's line and credentials.
class SignInServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray line;
        QByteArray credentials; // Authorization or Proxy-Authorization
        QByteArray language;
        bool accepted = false; // the credentials were right
    };
    struct Realm
    {
        // Basic, Digest, NTLM or Negotiate; Digest-SHA-256 is Digest that
        // offers SHA-256 only.
        QByteArray scheme;
        QByteArray realm;
        QByteArray user;
        QByteArray password;
        bool renamed = false; // a realm of another name at each refusal
        bool reloads = false; // the refusal page reloads itself
    };

    SignInServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool start() { return listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(serverPort()).arg(path));
    }
    void protect(const QByteArray &path, const Realm &realm) { m_realms.insert(path, realm); }
    // The page served at path when it is signed in to, or needs no sign-in.
    void addPage(const QByteArray &path, const QByteArray &body) { m_pages.insert(path, body); }
    // As a proxy, every request needs this realm's Proxy-Authorization.
    void actAsProxy(const Realm &realm) { m_proxy = realm; }
    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray &path) const
    {
        QList<Request> found;
        for (const Request &request : m_requests) {
            if (request.line.contains(" " + path + " "))
                found.append(request);
        }
        return found;
    }

private:
    bool accepts(const Realm &realm, const QByteArray &method, const QByteArray &credentials,
                 const QByteArray &ntlmChallenge) const
    {
        if (realm.scheme == "NTLM")
            return credentials.startsWith("NTLM ")
                && ntlmAnswers(QByteArray::fromBase64(credentials.mid(5)), ntlmChallenge,
                               realm.user, realm.password);
        if (realm.scheme == "Basic")
            return credentials == "Basic " + (realm.user + ':' + realm.password).toBase64();
        if (realm.scheme != "Digest" || !credentials.startsWith("Digest "))
            return false;
        const QByteArray ha1 = md5(realm.user + ':' + realm.realm + ':' + realm.password);
        const QByteArray ha2 = md5(method + ':' + digestField(credentials, "uri"));
        const QByteArray expected =
            md5(ha1 + ':' + digestField(credentials, "nonce") + ':' + digestField(credentials, "nc")
                + ':' + digestField(credentials, "cnonce") + ":auth:" + ha2);
        return digestField(credentials, "username") == realm.user
            && digestField(credentials, "response") == expected;
    }

    QByteArray challenge(const Realm &realm) const
    {
        if (realm.scheme == "Negotiate" || realm.scheme == "NTLM")
            return realm.scheme;
        if (realm.scheme == "Digest-SHA-256")
            return "Digest realm=\"" + realm.realm
                + "\", qop=\"auth\", algorithm=SHA-256, "
                  "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
                  "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";
        if (realm.scheme == "Digest")
            return "Digest realm=\"" + realm.realm
                + "\", qop=\"auth\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
                  "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";
        return "Basic realm=\"" + realm.realm
            + (realm.renamed ? " " + QByteArray::number(m_requests.size()) : QByteArray()) + "\"";
    }

    void answer(QTcpSocket *socket)
    {
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0 || m_requests.size() >= maxRequests) {
            socket->setProperty("buffer", buffer);
            return;
        }
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request{lines.value(0).trimmed(), {}, {}};
        const QByteArray wanted = m_proxy ? "proxy-authorization:" : "authorization:";
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line.toLower().startsWith(wanted))
                request.credentials = line.mid(wanted.size()).trimmed();
            if (line.toLower().startsWith("accept-language:"))
                request.language = line.mid(16).trimmed();
        }
        const QList<QByteArray> parts = request.line.split(' ');
        QByteArray path = parts.value(1);
        if (m_proxy)
            path = QUrl(QString::fromLatin1(path)).path().toLatin1();
        const std::optional<Realm> realm = m_proxy
            ? m_proxy
            : (m_realms.contains(path) ? std::optional(m_realms.value(path)) : std::nullopt);
        // NTLM's first message opens the handshake, which goes on over the
        // same connection; it is not kept as a request.
        const QByteArray ntlm = request.credentials.startsWith("NTLM ")
            ? QByteArray::fromBase64(request.credentials.mid(5))
            : QByteArray();
        if (realm && realm->scheme == "NTLM" && ntlm.startsWith(QByteArray("NTLMSSP\0\x01", 9))) {
            const QByteArray serverChallenge("\x01\x23\x45\x67\x89\xab\xcd\xef", 8);
            socket->setProperty("ntlm", serverChallenge);
            socket->setProperty("buffer", buffer.mid(end + 4));
            socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: NTLM "
                          + ntlmChallenge(serverChallenge).toBase64()
                          + "\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        m_requests.append(request);

        QByteArray status = "200 OK", headers, title = path + " signed in", script;
        const bool refused = realm
            && !accepts(*realm, parts.value(0), request.credentials,
                        socket->property("ntlm").toByteArray());
        m_requests.last().accepted = realm && !refused;
        if (refused) {
            status = m_proxy ? "407 Proxy Authentication Required" : "401 Unauthorized";
            headers = (m_proxy ? "Proxy-Authenticate: " : "WWW-Authenticate: ") + challenge(*realm)
                + "\r\n";
            title = "refused by the server";
            if (realm->reloads)
                script = "setTimeout(() => location.reload(), 50);";
        }
        const QByteArray body = !refused && m_pages.contains(path) ? m_pages.value(path)
                                                                   : "<html><head><title>" + title
                + "</title></head><body>"
                  "<script>document.title += ' ' + navigator.languages.join(',');"
                + script + "</script></body></html>";
        socket->write("HTTP/1.1 " + status + "\r\n" + headers
                      + "Content-Type: text/html\r\nCache-Control: no-store\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QByteArray, Realm> m_realms;
    QHash<QByteArray, QByteArray> m_pages;
    std::optional<Realm> m_proxy;
    QList<Request> m_requests;
};

// What a sign-in dialog showed, and how it stood.
struct AskedDialog
{
    QString message;
    QString realm;
    QString realmRead; // what the realm's label shows and reads out
    bool insecure = false; // the warning that the password goes unencrypted
    bool retry = false;
    bool blocksOnlyThePane = false; // not modal, and the pane's view is disabled
    bool overPane = false;
    bool masked = false;
};

// Answers the sign-in dialogs as they come: each answer gives a name and a
// password, or cancels when it is empty; either the next of a list, or
// chosen by what the dialog shows.
class SignInDriver : public QObject
{
public:
    using Choose = std::function<QStringList(const AskedDialog &seen)>;

    SignInDriver(QWidget *window, QList<QStringList> answers)
        : m_window(window)
        , m_choose([this, answers = std::move(answers)](const AskedDialog &) {
            return answers.value(shown.size() - 1);
        })
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const QList<QDialog *> open = openDialogs(DialogDriver::named("SignInDialog"));
            for (QDialog *dialog : open) {
                if (!dialog->property("answered").toBool())
                    answer(dialog);
            }
        });
        m_timer.start(20);
    }

    void answerBy(Choose choose) { m_choose = std::move(choose); }

    QList<AskedDialog> shown;

private:
    void answer(QDialog *dialog)
    {
        dialog->setProperty("answered", true);
        AskedDialog seen;
        seen.message = dialog->findChild<QLabel *>(QStringLiteral("message"))->text();
        if (auto *realm = dialog->findChild<QLabel *>(QStringLiteral("realm"))) {
            seen.realm = realm->text();
            if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(realm))
                seen.realmRead = read->text(QAccessible::Name);
        }
        seen.insecure = dialog->findChild<QLabel *>(QStringLiteral("insecure")) != nullptr;
        seen.retry = dialog->findChild<QLabel *>(QStringLiteral("retry")) != nullptr;
        auto *view = m_window->findChild<QWebEngineView *>();
        seen.blocksOnlyThePane = dialog->windowModality() == Qt::NonModal
            && !QApplication::activeModalWidget() && view && !view->isEnabled();
        seen.overPane = dialog->parentWidget() == m_window;
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("password"));
        seen.masked = password->echoMode() == QLineEdit::Password;
        shown.append(seen);
        const QStringList answer = m_choose(seen);
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("user"))->setText(answer.value(0));
        password->setText(answer.value(1));
        dialog->accept();
    }

    QWidget *m_window;
    Choose m_choose;
    QTimer m_timer;
};

const QString languages = QStringLiteral("zh-CN,zh");

// Waits, up to the engine's time, until the server has had no request for
// half a second.
bool quiet(const SignInServer &server)
{
    QElapsedTimer clock;
    clock.start();
    for (qsizetype seen = -1; seen != server.requests().size();) {
        if (clock.elapsed() > engineTimeout)
            return false;
        seen = server.requests().size();
        QTest::qWait(500);
    }
    return true;
}

} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void signsInToSites_data();
    void signsInToSites();
    void signsInToEveryFrame();
    void cannotKeepTheUserInTheDialog_data();
    void cannotKeepTheUserInTheDialog();
    void homeAndTabsWorkDuringSignIn();
    void remembersForTheProfile();
    // Before the proxy is signed in to: the engine keeps its password.
    void reloadOffersTheProxyDialogAgain_data();
    void reloadOffersTheProxyDialogAgain();
    void proxyRefusalSendsToTheAdministrator_data();
    void proxyRefusalSendsToTheAdministrator();
    void signsInToTheProxy();
    void singleSignOnOnlyForItsHosts();
    void asksInChinese_data();
    void asksInChinese();
    void keepsNoCredentialsOnDisk();

private:
    QTemporaryDir m_home;
    SignInServer m_server;
    SignInServer m_proxy;
};

void TestSignIn::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start() && m_proxy.start());
    m_proxy.actAsProxy({"Basic", "公司代理 proxy", "proxy-user", "proxy-password"});
    // Before the engine starts: the engine reads both once. The proxy is
    // the environment's, which 127.0.0.1 bypasses; the administrator lets
    // the engine sign on to 127.0.0.1 and to the hosts of the domain
    // localhost, not to localhost.
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(m_proxy.serverPort());
    qputenv("http_proxy", proxy);
    qputenv("https_proxy", proxy);
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    // No Kerberos ticket and no configuration of the machine's.
    qputenv("KRB5CCNAME", ("FILE:" + m_home.filePath(QStringLiteral("krb5cc"))).toUtf8());
    QVERIFY(writeFile(m_home.filePath(QStringLiteral("krb5.conf")), "[libdefaults]\n"));
    qputenv("KRB5_CONFIG", m_home.filePath(QStringLiteral("krb5.conf")).toUtf8());
    // The engine's network log, read by the single sign-on test; the
    // program adds its own switches to these.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
             + " --log-net-log=" + m_home.filePath(QStringLiteral("net-log.json")).toUtf8())
                .trimmed());
    QVERIFY(writeFile(qEnvironmentVariable("XDG_CONFIG_DIRS") + "/quorvil/browser.ini",
                      "[Policy]\nSingleSignOnHosts=127.0.0.1, *.localhost\n"));
}

void TestSignIn::cleanup()
{
    unloadAllWindows();
}

void TestSignIn::signsInToSites_data()
{
    QTest::addColumn<QByteArray>("scheme");
    QTest::addColumn<QList<QStringList>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("signedIn");
    const QStringList right{"alice", "secret-password"};
    const QStringList wrong{"alice", "wrong"};
    QTest::newRow("basic") << QByteArrayLiteral("Basic") << QList<QStringList>{right} << 1 << true;
    QTest::newRow("digest") << QByteArrayLiteral("Digest") << QList<QStringList>{right} << 1
                            << true;
    QTest::newRow("wrong, then right")
        << QByteArrayLiteral("Digest") << QList<QStringList>{wrong, wrong, right} << 3 << true;
    QTest::newRow("wrong three times")
        << QByteArrayLiteral("Basic") << QList<QStringList>{wrong, wrong, wrong, right} << 3
        << false;
    QTest::newRow("cancelled") << QByteArrayLiteral("Basic") << QList<QStringList>{{}} << 1
                               << false;
    QTest::newRow("ntlm, wrong then right")
        << QByteArrayLiteral("NTLM") << QList<QStringList>{wrong, right} << 2 << true;
    // Qt 6.4's engine knows Digest with MD5 only: the server's page shows.
    QTest::newRow("digest sha-256")
        << QByteArrayLiteral("Digest-SHA-256") << QList<QStringList>{right} << 0 << false;
}

// The user signs in; a wrong password is asked again, three times in a row
// at most; cancelling shows the server's own page and sends nothing more.
void TestSignIn::signsInToSites()
{
    QFETCH(QByteArray, scheme);
    QFETCH(QList<QStringList>, answers);
    QFETCH(int, asked);
    QFETCH(bool, signedIn);
    const QByteArray path = "/" + QByteArray(QTest::currentDataTag()).replace(' ', '-');
    const QByteArray realm = "Intranet " + QByteArray(QTest::currentDataTag());
    // A server of its own, whose origin the engine holds no credentials for.
    SignInServer server;
    QVERIFY(server.start());
    server.protect(path, {scheme, realm, "alice", "secret-password"});
    PaneWindow w;
    SignInDriver driver(&w.window, answers);
    w.goHome(server.url(QString::fromLatin1(path)).toString());
    const QString expected =
        QString::fromLatin1(signedIn ? path + " signed in " : "refused by the server ") + languages;
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), expected, engineTimeout);
    QTest::qWait(300);
    QCOMPARE(driver.shown.size(), asked);
    for (int i = 0; i < asked; ++i) {
        // NTLM names no realm.
        QCOMPARE(driver.shown[i].realm,
                 scheme == "NTLM" ? QString()
                                  : QStringLiteral("服务器提示：") + QString::fromLatin1(realm));
        QCOMPARE(driver.shown[i].retry, i > 0);
    }
    // The first request goes without credentials, then one for each answer,
    // never with empty ones; each in Chinese first.
    const QList<SignInServer::Request> requests = server.requestsFor(path);
    QCOMPARE(requests.size(), 1 + (answers.value(0).isEmpty() ? 0 : asked));
    QVERIFY(requests.first().credentials.isEmpty());
    for (const SignInServer::Request &request : requests.mid(1)) {
        QVERIFY2(request.credentials.startsWith(scheme + ' '), request.credentials.constData());
        QVERIFY(!request.credentials.contains("Og==")
                && !request.credentials.contains("username=\"\""));
    }
    for (const SignInServer::Request &request : requests)
        QCOMPARE(request.language, QByteArrayLiteral("zh-CN,zh;q=0.9"));
}

// A page of five frames, each behind a realm of its own: every realm is
// asked for once, and each sign-in that works leaves the next its tries.
void TestSignIn::signsInToEveryFrame()
{
    SignInServer server;
    QVERIFY(server.start());
    QByteArray frames;
    QStringList realms;
    for (int i = 1; i <= 5; ++i) {
        const QByteArray n = QByteArray::number(i);
        server.protect("/frame" + n, {"Basic", "Realm " + n, "user" + n, "password" + n});
        frames += "<iframe src=\"/frame" + n + "\"></iframe>";
        realms.append(QStringLiteral("服务器提示：Realm ") + n);
    }
    server.addPage("/frames",
                   "<html><head><title>frames</title></head><body>" + frames + "</body></html>");
    PaneWindow w;
    // The right name and password for the realm the dialog names.
    SignInDriver driver(&w.window, {});
    driver.answerBy([](const AskedDialog &seen) {
        const QString n = seen.realm.right(1);
        return QStringList{"user" + n, "password" + n};
    });
    w.goHome(server.url(QStringLiteral("/frames")).toString());
    // The frames the server was asked for, and those it let in.
    const auto count = [&](bool onlySignedIn) {
        int n = 0;
        for (int i = 1; i <= 5; ++i) {
            const QList<SignInServer::Request> requests =
                server.requestsFor("/frame" + QByteArray::number(i));
            n += std::any_of(
                requests.cbegin(), requests.cend(),
                [&](const SignInServer::Request &r) { return r.accepted || !onlySignedIn; });
        }
        return n;
    };
    const auto frameRequests = [&] { return count(false); };
    const auto signedIn = [&] { return count(true); };
    // Every frame has been asked for, and the server has heard nothing more
    // for half a second.
    QTRY_VERIFY_WITH_TIMEOUT(frameRequests() == 5, engineTimeout);
    QVERIFY(quiet(server));
    QCOMPARE(driver.shown.size(), 5);
    QCOMPARE(signedIn(), 5);
    QStringList asked;
    for (const AskedDialog &seen : std::as_const(driver.shown)) {
        asked.append(seen.realm);
        QVERIFY(!seen.retry);
    }
    asked.sort();
    QCOMPARE(asked, realms);
}

void TestSignIn::cannotKeepTheUserInTheDialog_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QList<QStringList>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("byReload"); // asked again at the user's F5, or at Home
    const QStringList wrong{"alice", "wrong"};
    QTest::newRow("cancelled") << false << QList<QStringList>{{}} << 1 << false;
    QTest::newRow("cancelled, then F5") << false << QList<QStringList>{{}} << 1 << true;
    QTest::newRow("wrong, realm renamed each time")
        << true << QList<QStringList>(10, wrong) << 3 << false;
}

// A page whose refusal reloads it, or a server that names another realm at
// each refusal, cannot ask for ever, and the dialog over the window would
// leave the user no way out: a site the user cancelled, or that refused
// three times, is asked again only when Home sends the page there anew, or
// when the user reloads it.
void TestSignIn::cannotKeepTheUserInTheDialog()
{
    QFETCH(bool, renamed);
    QFETCH(QList<QStringList>, answers);
    QFETCH(int, asked);
    QFETCH(bool, byReload);
    SignInServer server;
    QVERIFY(server.start());
    server.protect("/trap", {"Basic", "Trap", "alice", "secret-password", renamed, true});
    PaneWindow w;
    SignInDriver driver(&w.window, answers);
    w.goHome(server.url(QStringLiteral("/trap")).toString());
    // The refusal page has reloaded itself a few times since the last ask.
    const auto reloaded = [&](int times) {
        return server.requestsFor("/trap").size() >= 1 + driver.shown.size() + times;
    };
    // A dialog that comes back at each reload runs its own event loop under
    // the wait's, which then counts its steps far slower than the clock: the
    // wait ends at the first dialog too many, or at its time on the clock.
    const QDeadlineTimer deadline(engineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(driver.shown.size() > asked
                                 || (driver.shown.size() >= asked && reloaded(5))
                                 || deadline.hasExpired(),
                             engineTimeout);
    QVERIFY2(driver.shown.size() <= asked,
             qPrintable(QStringLiteral("asked %1 times").arg(driver.shown.size())));
    QVERIFY2(driver.shown.size() == asked && reloaded(5),
             qPrintable(QStringLiteral("asked %1 times, %2 requests in %3 ms")
                            .arg(driver.shown.size())
                            .arg(server.requestsFor("/trap").size())
                            .arg(engineTimeout)));
    for (int i = 1; i < asked; ++i)
        QVERIFY(!driver.shown[i].retry); // another realm each time
    // The refusal page reloads itself every 50 ms: between its title and its
    // script a read finds the title without the languages.
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), "refused by the server " + languages,
                              engineTimeout);

    if (byReload) {
        QWidget *surface = viewOf(*w.pane)->focusProxy();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        surface->setFocus();
        QTest::keyClick(surface, Qt::Key_F5);
    } else {
        w.goHome(server.url(QStringLiteral("/trap")).toString());
    }
    QTRY_VERIFY_WITH_TIMEOUT(driver.shown.size() > asked, engineTimeout);
}

// A click through the window system, which a modal dialog would hold back.
void clickThroughWindow(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

// The sign-in dialog blocks only the pane that asked: while it is open the
// tabs take clicks, and Home cancels it and opens the home page.
void TestSignIn::homeAndTabsWorkDuringSignIn()
{
    m_server.protect("/held", {"Basic", "Held", "alice", "secret-password"});
    m_server.addPage("/plain", "<html><head><title>plain</title></head></html>");
    setHomePage(m_server.url(QStringLiteral("/held")).toString());
    Windows::instance().Form1.show();
    Form1 *form = Windows::instance().Form1.ifLoaded();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    BrowserPane *pane = form->control(Form1Controls::Web1);
    ClickLabel *home = form->control(Form1Controls::Home);
    TabStrip *tabs = form->control(Form1Controls::SSTab1);
    int tabShown = -1;
    bool stuck = false;
    QElapsedTimer clicked;
    // Acts from inside the dialog's own loop; a dialog the clicks could not
    // reach is closed after a while, or the test could not go on.
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        const QList<QDialog *> open = openDialogs(DialogDriver::named("SignInDialog"));
        if (open.isEmpty())
            return;
        if (!clicked.isValid()) {
            clicked.start();
            clickThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(3).center());
            tabShown = tabs->currentIndex();
            setHomePage(m_server.url(QStringLiteral("/plain")).toString());
            clickThroughWindow(home, home->rect().center());
        } else if (clicked.elapsed() > 2000) {
            stuck = true;
            open.first()->reject();
        }
    });
    user.start(20);
    clickThroughWindow(home, home->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*pane) == QLatin1String("plain") || stuck, engineTimeout);
    QVERIFY2(!stuck, "the dialog held back the clicks");
    QCOMPARE(tabShown, 3);
    QVERIFY(openDialogs(DialogDriver::named("SignInDialog")).isEmpty());
    QVERIFY(viewOf(*pane)->isEnabled());
    // Cancelled: nothing was sent for the page that asked.
    for (const SignInServer::Request &request : m_server.requestsFor("/held"))
        QVERIFY(request.credentials.isEmpty());
}

// What the user gave is the profile's until the program ends: another pane
// opens the same realm without asking.
void TestSignIn::remembersForTheProfile()
{
    m_server.protect("/remembered", {"Basic", "Remembered", "bob", "bobs-password"});
    PaneWindow w;
    SignInDriver driver(&w.window, {{"bob", "bobs-password"}});
    w.goHome(m_server.url(QStringLiteral("/remembered")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), "/remembered signed in " + languages,
                              engineTimeout);
    PaneWindow other;
    SignInDriver none(&other.window, {});
    other.goHome(m_server.url(QStringLiteral("/remembered")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*other.pane), "/remembered signed in " + languages,
                              engineTimeout);
    QCOMPARE(driver.shown.size(), 1);
    QCOMPARE(none.shown.size(), 0);
}

// The proxy asks for its own name and password, and the dialog says it is
// the proxy that asks.
void TestSignIn::signsInToTheProxy()
{
    PaneWindow w;
    SignInDriver driver(&w.window, {{"proxy-user", "proxy-password"}});
    w.goHome(QStringLiteral("http://portal.corp.example/start"));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), "/start signed in " + languages, engineTimeout);
    QCOMPARE(driver.shown.size(), 1);
    QCOMPARE(driver.shown[0].message,
             QStringLiteral("代理服务器 127.0.0.1 要求提供用户名和密码。"));
    QCOMPARE(driver.shown[0].realm, QStringLiteral("服务器提示：公司代理 proxy"));
    const QList<SignInServer::Request> requests = m_proxy.requests();
    QVERIFY(requests.size() >= 2);
    QVERIFY(requests.first().credentials.isEmpty());
    QCOMPARE(requests.last().credentials,
             "Basic " + QByteArrayLiteral("proxy-user:proxy-password").toBase64());
    // The proxy is not asked for the sites that bypass it.
    for (const SignInServer::Request &request : requests)
        QVERIFY2(!request.line.contains("127.0.0.1"), request.line.constData());
}

// A JavaScript expression's value in the pane's page, or an invalid one.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return {};
    return result;
}

void TestSignIn::reloadOffersTheProxyDialogAgain_data()
{
    QTest::addColumn<bool>("button"); // the error page's button, or F5
    QTest::newRow("重新加载") << true;
    QTest::newRow("F5") << false;
}

// A proxy sign-in cancelled on an HTTPS page leaves the engine's error page,
// whose "重新加载" offers the dialog again, as F5 does.
void TestSignIn::reloadOffersTheProxyDialogAgain()
{
    QFETCH(bool, button);
    PaneWindow w;
    SignInDriver driver(&w.window, {{}, {}});
    w.goHome(QStringLiteral("https://secure.corp.example/start"));
    QTRY_COMPARE_WITH_TIMEOUT(driver.shown.size(), 1, engineTimeout);
    QWebEnginePage *page = pageOf(*w.pane);
    QVariantList at;
    QTRY_VERIFY_WITH_TIMEOUT(
        (at = evaluate(page,
                       QStringLiteral("(() => {"
                                      "  const b = document.getElementById('reload-button');"
                                      "  if (!b || !b.offsetWidth) return null;"
                                      "  const r = b.getBoundingClientRect();"
                                      "  return [r.x + r.width / 2, r.y + r.height / 2];"
                                      "})()"))
                  .toList())
                .size()
            == 2,
        engineTimeout);
    QTest::qWait(300);
    QCOMPARE(driver.shown.size(), 1);
    QWidget *surface = viewOf(*w.pane)->focusProxy();
    if (button) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(at[0].toInt(), at[1].toInt()));
    } else {
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        surface->setFocus();
        QTest::keyClick(surface, Qt::Key_F5);
    }
    QTRY_COMPARE_WITH_TIMEOUT(driver.shown.size(), 2, engineTimeout);
    QCOMPARE(driver.shown[1].message,
             QStringLiteral("代理服务器 127.0.0.1 要求提供用户名和密码。"));
}

void TestSignIn::proxyRefusalSendsToTheAdministrator_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("http") << QStringLiteral("http://refusing.corp.example/page");
    QTest::newRow("https") << QStringLiteral("https://refusing.corp.example/page");
}

// A proxy that refused the password three times: the page says that the
// proxy refused it and that the administrator can help, not the engine's
// "HTTP ERROR 407" that sends the user to the website's owner.
void TestSignIn::proxyRefusalSendsToTheAdministrator()
{
    QFETCH(QString, address);
    PaneWindow w;
    const QStringList wrong{"proxy-user", "wrong"};
    SignInDriver driver(&w.window, {wrong, wrong, wrong, wrong});
    w.goHome(address);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("代理服务器拒绝了登录"),
                              engineTimeout);
    QCOMPARE(driver.shown.size(), 3);
    QWebEnginePage *page = pageOf(*w.pane);
    QCOMPARE(evaluate(page, QStringLiteral("document.getElementById('proxy').textContent")),
             QStringLiteral("127.0.0.1"));
    QCOMPARE(evaluate(page, QStringLiteral("document.getElementById('address').textContent")),
             address);
    QVERIFY(evaluate(page, QStringLiteral("document.body.innerText"))
                .toString()
                .contains(QStringLiteral("请向您的系统管理员询问")));
}

// The engine signs on with the desktop's credentials only to the hosts the
// administrator names. There is no Kerberos ticket here, so its try for
// 127.0.0.1 fails inside the engine, which then asks once more without it;
// localhost, the same server under a name not on the list, gets no try.
// The engine's own network log, which the test asks for, names the try.
void TestSignIn::singleSignOnOnlyForItsHosts()
{
    SignInServer server;
    QVERIFY(server.start());
    server.protect("/negotiate", {"Negotiate", {}, {}, {}});
    PaneWindow w;
    SignInDriver driver(&w.window, {});
    w.goHome(server.url(QStringLiteral("/negotiate"), QStringLiteral("localhost")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), "refused by the server " + languages,
                              engineTimeout);
    QTest::qWait(300);
    QCOMPARE(server.requestsFor("/negotiate").size(), 1);

    w.goHome(server.url(QStringLiteral("/negotiate")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/negotiate").size(), 3, engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), "refused by the server " + languages,
                              engineTimeout);
    for (const SignInServer::Request &request : server.requestsFor("/negotiate"))
        QVERIFY(request.credentials.isEmpty());
    QCOMPARE(driver.shown.size(), 0);
    const auto netLog = [this] {
        QFile file(m_home.filePath(QStringLiteral("net-log.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(netLog().contains("\"HTTP@127.0.0.1\""), 10000);
    // A domain is handed to the engine as the administrator wrote it.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QVERIFY2(flags.contains(" --auth-server-allowlist=127.0.0.1,*.localhost")
                 && flags.contains(" --auth-server-whitelist=127.0.0.1,*.localhost"),
             flags.constData());
    QVERIFY(!netLog().contains("\"HTTP@localhost\""));
}

void TestSignIn::asksInChinese_data()
{
    QTest::addColumn<QByteArray>("realm");
    QTest::addColumn<QString>("shown");
    const QByteArray markup = "<b>门户</b> " + QByteArray(200, 'r');
    QTest::newRow("markup, long") << markup << QString::fromUtf8(markup).left(100) + "…";
    // A right-to-left override, a line separator, a tab and a control.
    QTest::newRow("one line") << QByteArray(
        "门户\xe2\x80\xae"
        "abc\xe2\x80\xa8\xe2\x80\xa8"
        "http://127.0.0.1 要求提供用户名和密码。\t\x01"
        "end") << QStringLiteral("门户 abc http://127.0.0.1 要求提供用户名和密码。 end");
    // An older server's GBK, read as download names are.
    QTest::newRow("gbk") << QByteArray("\xb9\xab\xcb\xbe\xc3\xc5\xbb\xa7 OA")
                         << QStringLiteral("公司门户 OA");
    QTest::newRow("cut between two halves of a character")
        << QByteArray(99, 'r') + "\xf0\x9f\x98\x80 more" << QString(99, QLatin1Char('r')) + "…";
}

// The dialog names the site in Chinese, shows the server's realm as one line
// of plain text (markup shows as it was sent, never as formatting), and
// warns that the password goes to an http:// site unencrypted.
void TestSignIn::asksInChinese()
{
    QFETCH(QByteArray, realm);
    QFETCH(QString, shown);
    const QByteArray path = "/" + QByteArray(QTest::currentDataTag()).replace(' ', '-');
    m_server.protect(path, {"Basic", realm, "alice", "x"});
    PaneWindow w;
    SignInDriver driver(&w.window, {{}});
    w.goHome(m_server.url(QString::fromLatin1(path)).toString());
    QTRY_COMPARE_WITH_TIMEOUT(driver.shown.size(), 1, engineTimeout);
    const AskedDialog seen = driver.shown.first();
    QCOMPARE(
        seen.message,
        QStringLiteral("http://127.0.0.1:%1 要求提供用户名和密码。").arg(m_server.serverPort()));
    QCOMPARE(seen.realm, QStringLiteral("服务器提示：") + shown);
    QCOMPARE(seen.realmRead, seen.realm);
    QVERIFY(seen.insecure);
    QVERIFY(seen.blocksOnlyThePane);
    QVERIFY(seen.overPane);
    QVERIFY(seen.masked);
}

// Nothing the user typed is kept in the profile's folder.
void TestSignIn::keepsNoCredentialsOnDisk()
{
    unloadAllWindows();
    QTest::qWait(1000);
    QByteArrayList needles;
    for (const QByteArray &secret :
         {QByteArrayLiteral("secret-password"), QByteArrayLiteral("bobs-password"),
          QByteArrayLiteral("proxy-password")})
        needles << secret << secret.toBase64();
    int read = 0;
    const QStringList found = filesHolding(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), needles, &read);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
    QVERIFY(read > 0);
}

QUORVIL_TEST_MAIN(TestSignIn)
#include "tst_signin.moc"
