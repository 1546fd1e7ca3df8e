#include "browser/browserpane.h"
#include "browser/homepage.h"

#include "browser/settings/settingsfiles.h"
#include "fifowatchdog.h"
#include "localhttpserver.h"
#include "testmain.h"
#include "writefile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <sys/stat.h>

// The home page setting as the real engine shows it: every setting file that
// is not usable gives an error page that renders and says what is wrong.
namespace {

using namespace std::chrono_literals;

// The engine's first start may be slow on a busy machine; once it runs, a
// local page shows in well under a second, so a fault fails in seconds.
constexpr int engineStartTimeout = 60000;
constexpr int engineTimeout = 10000;

QWebEngineView *engineView(const BrowserPane &pane)
{
    // Found by type among the pane's descendants, so the result is null while the pane holds no
    // view; showsWhatIsWrong checks this before it uses the pointer.
    return pane.findChild<QWebEngineView *>();
}

QString pageText(QWebEngineView *view)
{
    QString text;
    bool done = false;
    // The text comes later through the callback, so the wait has to keep the event loop turning.
    // The flag is separate from the text because an empty page also answers, with an empty string.
    // After a timeout the result is a null string, which fails the contains checks of the caller.
    view->page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    return QTest::qWaitFor([&done] { return done; }, engineTimeout) ? text : QString();
}

// Whether the page shows text within engineTimeout on the clock; a wait
// that counts its steps runs longer when each read of the page takes time.
bool showsText(QWebEngineView *view, const QString &text)
{
    const QDeadlineTimer deadline(engineTimeout);
    do {
        if (pageText(view).contains(text))
            return true;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace

class TestHomeSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void showsWhatIsWrong_data();
    void showsWhatIsWrong();
    void systemFileGivesHomePage();
    void loadsAnAddressWithSpaces();
    void startPageFitsTheCase();
    void reportsABadPolicyValueOnce();

private:
    QTemporaryDir m_dir;
    QString m_system;
    QString m_page;
};

void TestHomeSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_system = m_dir.filePath(QStringLiteral("etc-xdg"));
    // Set before the first pane exists, so that a lookup of the system's settings goes to the
    // temporary folder and not to the machine's own configuration.
    qputenv("XDG_CONFIG_DIRS", m_system.toUtf8());
    m_page = m_dir.filePath(QStringLiteral("system.html"));
    QVERIFY(writeFile(m_page, "<html><head><title>System</title></head></html>"));

    BrowserPane pane;
    pane.show();
    pane.GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(pane.url(), HomePage::startPage(), engineStartTimeout);
}

void TestHomeSettings::init()
{
    const QString files[] = {SettingsFiles::user(),
                             m_system + QStringLiteral("/quorvil/browser.ini"),
                             SettingsFiles::policy().first()};
    for (const QString &file : files) {
        QFile::remove(file);
        QDir(file).removeRecursively();
    }
}

void TestHomeSettings::showsWhatIsWrong_data()
{
    QTest::addColumn<QString>("setup"); // how the file is made
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("whose"); // "user", "system" or the administrator's "policy"
    QTest::addColumn<QString>("title"); // "%1" stands for the file's path
    QTest::addColumn<QString>("text"); // a part of the page's text

    const QString unreadable = QStringLiteral("无法读取主页设置：%1");
    const QString value = QStringLiteral("无法打开主页：");
    auto ini = [](const QByteArray &home) { return "[General]\nHomePage=" + home + '\n'; };

    QTest::newRow("fifo") << "fifo" << QByteArray() << "user" << unreadable
                          << QStringLiteral("它不是普通文件，而是命名管道。");
    QTest::newRow("device") << "link:/dev/null" << QByteArray() << "user" << unreadable
                            << QStringLiteral("它不是普通文件，而是设备。");
    QTest::newRow("directory") << "dir" << QByteArray() << "user" << unreadable
                               << QStringLiteral("它不是普通文件，而是一个文件夹。");
    QTest::newRow("cannot be read") << "link:/proc/self/mem" << QByteArray() << "user" << unreadable
                                    << QStringLiteral("无法读取这个文件：输入/输出错误。");
    QTest::newRow("150 000 ampersands")
        << "write" << ini(QByteArray(150000, '&')) << "user" << unreadable
        << QStringLiteral("文件过大：150020 字节，最多允许 65536 字节。");
    QTest::newRow("2 000 000 letters") << "write" << ini(QByteArray(2000000, 'a')) << "user"
                                       << unreadable << QStringLiteral("文件过大：2000020 字节");
    QTest::newRow("300 000 chinese") << "write" << ini(QString(300000, u'中').toUtf8()) << "user"
                                     << unreadable << QStringLiteral("文件过大：900020 字节");
    QTest::newRow("long value within the limit")
        << "write" << ini(QByteArray(60000, '&')) << "user"
        << value + QString(HomePage::shownLength, u'&') + u'…'
        << QStringLiteral("这个值共有 60000 个字符");
    QTest::newRow("@Rect") << "write" << ini("@Rect(1 2 3 4)") << "user"
                           << value + QStringLiteral("@Rect(1 2 3 4)") << QStringLiteral("既不是");
    QTest::newRow("@Invalid") << "write" << ini("@Invalid()") << "user"
                              << value + QStringLiteral("@Invalid()") << QStringLiteral("既不是");
    QTest::newRow("@Variant") << "write" << ini("@Variant(AAAACgAAAAA=)") << "user"
                              << value + QStringLiteral("@Variant(AAAACgAAAAA=)")
                              << QStringLiteral("@Variant(AAAACgAAAAA=)");
    QTest::newRow("home page is a directory")
        << "write" << ini(QFile::encodeName(QDir::tempPath())) << "user" << value + QDir::tempPath()
        << QStringLiteral("这个路径是一个文件夹，不是文件。");
    // Who can mend an unreadable file, and what the user can do meanwhile.
    QTest::newRow("user's file cannot be read")
        << "link:/proc/self/mem" << QByteArray() << "user" << unreadable
        << QStringLiteral(
               "请把它换成普通的文本文件（最多 65536 字节），或将其删除以使用内置起始页。");
    QTest::newRow("system file cannot be read")
        << "link:/proc/self/mem" << QByteArray() << "system" << unreadable
        << QStringLiteral("这是系统管理员的设置文件，需由系统管理员修复");
    QTest::newRow("the administrator's policy file cannot be read")
        << "link:/proc/self/mem" << QByteArray() << "policy" << unreadable
        << QStringLiteral(
               "您无法更改它；在它修复之前，主页按系统管理员的规定锁定。请与系统管理员联系");
    QTest::newRow("bad value in the system file")
        << "write" << ini("not a url") << "system" << value + QStringLiteral("not a url")
        << QStringLiteral("这个值来自系统的设置文件");
    // An address with a scheme that is still refused says why.
    QTest::newRow("a space in the host")
        << "write" << ini("http://exa mple.org/") << "user"
        << value + QStringLiteral("http://exa mple.org/")
        << QStringLiteral("网址中的主机名无效：主机名里不能有空格或其他特殊字符。");
}

void TestHomeSettings::showsWhatIsWrong()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, ini);
    QFETCH(QString, whose);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString path = whose == QLatin1String("policy") ? SettingsFiles::policy().first()
        : whose == QLatin1String("system") ? m_system + QStringLiteral("/quorvil/browser.ini")
                                           : SettingsFiles::user();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (setup == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (setup.startsWith(QLatin1String("link:")))
        QVERIFY(QFile::link(setup.mid(5), path));
    else if (setup == QLatin1String("dir"))
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(writeFile(path, ini));
    title.replace(QLatin1String("%1"), path);

    BrowserPane pane;
    pane.resize(400, 300);
    pane.show();
    QSignalSpy loaded(&pane, &BrowserPane::loadFinished);
    // Reading a FIFO the wrong way blocks until the watchdog frees it, at Home
    // or at any later read while the page loads.
    const FifoWatchdog watchdog(path, 3s);
    pane.GoHome();
    QVERIFY2(!watchdog.fired(), "Home waited on the FIFO");
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), engineTimeout);
    QCOMPARE(loaded.last().at(0).toBool(), true);
    QWebEngineView *view = engineView(pane);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), title, engineTimeout);
    const QString shown = pageText(view);
    QVERIFY2(shown.contains(text), qPrintable(shown.left(2000)));
    QVERIFY2(shown.contains(path), qPrintable(shown.left(2000)));
    QVERIFY2(!watchdog.fired(), "the FIFO was waited on while the page loaded");
    // Only the user's own file is the user's to replace or delete.
    if (whose != QLatin1String("user"))
        QVERIFY2(!shown.contains(QStringLiteral("将其删除")), qPrintable(shown.left(2000)));
}

// An address with a space, a Chinese letter and a '|' is loaded the way a
// browser's address box loads it, percent-encoded.
void TestHomeSettings::loadsAnAddressWithSpaces()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.addPage("/a%20b/new%20%E9%A1%B5", "<html><head><title>Spaced</title></head></html>");
    const QString address =
        server.url(QStringLiteral("/")).toString() + QStringLiteral("a b/new 页?q=a|b");
    QVERIFY(writeFile(SettingsFiles::user(), "[General]\nHomePage=" + address.toUtf8() + '\n'));

    BrowserPane pane;
    pane.resize(400, 300);
    pane.show();
    pane.GoHome();
    QWebEngineView *view = engineView(pane);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Spaced"), engineTimeout);
    QCOMPARE(pane.url().toString(QUrl::FullyEncoded),
             server.url(QStringLiteral("/")).toString()
                 + QStringLiteral("a%20b/new%20%E9%A1%B5?q=a%7Cb"));
    QCOMPARE(server.requestsFor("/a%20b/new%20%E9%A1%B5"), 1);
}

void TestHomeSettings::systemFileGivesHomePage()
{
    const QString system = m_system + QStringLiteral("/quorvil/browser.ini");
    QVERIFY(writeFile(system, "[General]\nHomePage=" + QFile::encodeName(m_page) + '\n'));

    BrowserPane pane;
    pane.resize(400, 300);
    pane.show();
    pane.GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(pane.url(), QUrl::fromLocalFile(m_page), engineTimeout);

    // The user's own value, even an empty one, goes before the system's.
    QVERIFY(writeFile(SettingsFiles::user(), "[General]\nHomePage=\n"));
    pane.GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(pane.url(), HomePage::startPage(), engineTimeout);
}

// The start page tells the user where the user's own file really is, and,
// with the home page locked, that only the administrator can change it.
void TestHomeSettings::startPageFitsTheCase()
{
    BrowserPane pane;
    pane.resize(400, 300);
    pane.show();
    pane.GoHome();
    QWebEngineView *view = engineView(pane);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(pane.url(), HomePage::startPage(), engineTimeout);
    QVERIFY2(showsText(view, SettingsFiles::user()), qPrintable(pageText(view)));
    QString shown = pageText(view);
    QVERIFY2(shown.contains(QStringLiteral("要更换主页，请打开“Quorvil浏览器 选项”")),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("~/.config")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("系统管理员")), qPrintable(shown));

    QVERIFY(writeFile(SettingsFiles::policy().first(), "[Policy]\nHomePageLocked=yes\n"));
    pane.GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(pane.url(), HomePage::startPage(true), engineTimeout);
    QVERIFY2(showsText(view, QStringLiteral("主页由系统管理员设置并锁定")),
             qPrintable(pageText(view)));
    shown = pageText(view);
    QVERIFY2(!shown.contains(QStringLiteral("quorvil-options")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("HomePage=")), qPrintable(shown));
}

// Home reads the policy at every click: a bad value in it is said on
// standard error at the first, not at each.
void TestHomeSettings::reportsABadPolicyValueOnce()
{
    QVERIFY(writeFile(SettingsFiles::policy().first(),
                      "[Policy]\nSingleSignOnHosts=ok.example, https://bad.example/\n"));
    const QRegularExpression bad(
        QRegularExpression::escape(QStringLiteral("有不可用的值“https://bad.example/”")));
    QTest::ignoreMessage(QtWarningMsg, bad);
    QTest::failOnWarning(bad);

    BrowserPane pane;
    pane.resize(400, 300);
    pane.show();
    QSignalSpy loaded(&pane, &BrowserPane::loadFinished);
    for (int home = 1; home <= 3; ++home) {
        pane.GoHome();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), home, engineTimeout);
    }
    QCOMPARE(pane.url(), HomePage::startPage());
}

QUORVIL_TEST_MAIN(TestHomeSettings)
#include "tst_homesettings.moc"
