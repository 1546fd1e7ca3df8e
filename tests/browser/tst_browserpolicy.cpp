#include "browser/browserpolicy.h"
#include "browser/homepage.h"
#include "browser/settings/settingsfile.h"

#include "browser/settings/settingsfiles.h"
#include "testmain.h"
#include "writefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The administrator's [Policy] in the system files: what each value gives,
// what a bad value or an unreadable file falls back to, and that nothing in
// the user's own file changes it.
class TestBrowserPolicy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readsPolicy_data();
    void readsPolicy();
    void lockedHomePageIgnoresUsersFile_data();
    void lockedHomePageIgnoresUsersFile();

private:
    QString systemFile(int i) const
    {
        return m_dir.filePath(QStringLiteral("xdg-%1/quorvil/browser.ini").arg(i));
    }

    QTemporaryDir m_dir;
};

void TestBrowserPolicy::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestBrowserPolicy::init()
{
    QFile::remove(SettingsFiles::user());
    QFile::remove(systemFile(1));
    QFile::remove(systemFile(2));
    qputenv(
        "XDG_CONFIG_DIRS",
        (m_dir.filePath(QStringLiteral("xdg-1")) + u':' + m_dir.filePath(QStringLiteral("xdg-2")))
            .toUtf8());
}

void TestBrowserPolicy::readsPolicy_data()
{
    QTest::addColumn<QByteArray>("user"); // null: no file
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    // Certificate exceptions, downloads, home page locked, as "ynn".
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QStringList>("fixed");
    QTest::addColumn<QStringList>("problems"); // a part of each problem reported

    const QByteArray none;
    const QStringList no;
    // clang-format off
    QTest::newRow("no files") << none << none << none << "yyn" << no << no << no;
    QTest::newRow("no [Policy]") << none << QByteArray("[General]\nDownloads=no\n") << none << "yyn" << no << no << no;
    QTest::newRow("everything set")
        << none
        << QByteArray("[General]\nHomePage=x\n[Policy]\nCertificateExceptions=no\nDownloads=false\n"
                      "SingleSignOnHosts=intranet.corp.example, *.Corp.Example  sso\nHomePageLocked=yes\n")
        << none << "nny" << QStringList{"intranet.corp.example", "*.corp.example", "sso"}
        << QStringList{"CertificateExceptions", "Downloads", "SingleSignOnHosts", "HomePageLocked"} << no;
    QTest::newRow("spellings of yes and no")
        << none << QByteArray("[policy]\nCertificateExceptions= TRUE \nDownloads=0\nHomePageLocked=on\n")
        << none << "yny" << no << QStringList{"CertificateExceptions", "Downloads", "HomePageLocked"} << no;
    QTest::newRow("first file with the key wins, key by key")
        << none << QByteArray("[Policy]\nDownloads=no\n")
        << QByteArray("[Policy]\nDownloads=yes\nCertificateExceptions=no\n")
        << "nnn" << no << QStringList{"Downloads", "CertificateExceptions"} << no;
    QTest::newRow("the user's file sets no policy")
        << QByteArray("[Policy]\nCertificateExceptions=yes\nDownloads=yes\nHomePageLocked=no\n"
                      "SingleSignOnHosts=evil.example\n")
        << QByteArray("[Policy]\nCertificateExceptions=no\nHomePageLocked=yes\n") << none
        << "nyy" << no << QStringList{"CertificateExceptions", "HomePageLocked"} << no;
    QTest::newRow("bad values take the safe side")
        << none << QByteArray("[Policy]\nCertificateExceptions=nein\nDownloads=\nHomePageLocked=maybe\n")
        << QByteArray("[Policy]\nCertificateExceptions=yes\n") << "nny" << no
        << QStringList{"CertificateExceptions", "Downloads", "HomePageLocked"}
        << QStringList{"CertificateExceptions 有不可用的值“nein”，按“否”处理",
                       "Downloads 有不可用的值“”，按“否”处理",
                       "HomePageLocked 有不可用的值“maybe”，按“是”处理"};
    QTest::newRow("bad hosts are left out")
        << none << QByteArray("[Policy]\nSingleSignOnHosts=*, https://a.example/, b.example:88, ok.example, -x, a..b, 主机.example\n")
        << none << "yyn" << QStringList{"ok.example", "xn--tiq422d.example"} << QStringList{"SingleSignOnHosts"}
        << QStringList{"“*”，这一项不用", "“https://a.example/”", "“b.example:88”", "“-x”", "“a..b”"};
    QTest::newRow("an empty host list is no host")
        << none << QByteArray("[Policy]\nSingleSignOnHosts=\n") << QByteArray("[Policy]\nSingleSignOnHosts=b.example\n")
        << "yyn" << no << QStringList{"SingleSignOnHosts"} << no;
    QTest::newRow("unreadable file: the rest fixed and strict")
        << none << QByteArray("[Policy]\nDownloads=yes\n") << QByteArray(SettingsFile::maxSize + 1, ';')
        << "nyy" << no << QStringList{"CertificateExceptions", "Downloads", "SingleSignOnHosts", "HomePageLocked"}
        << QStringList{"无法读取系统设置文件 %1：文件过大"};
    // clang-format on
}

void TestBrowserPolicy::readsPolicy()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, switches);
    QFETCH(QStringList, hosts);
    QFETCH(QStringList, fixed);
    QFETCH(QStringList, problems);

    const QString files[] = {SettingsFiles::user(), systemFile(1), systemFile(2)};
    const QByteArray contents[] = {user, first, second};
    for (int i = 0; i < 3; ++i) {
        if (!contents[i].isNull())
            QVERIFY(writeFile(files[i], contents[i]));
    }
    for (const QString &problem : std::as_const(problems)) {
        const QString text = QString(problem).replace(QLatin1String("%1"), files[2]);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text)));
    }
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    const BrowserPolicy policy = BrowserPolicy::read();
    const QString read = QString(policy.allowsCertificateExceptions() ? u'y' : u'n')
        + (policy.allowsDownloads() ? u'y' : u'n') + (policy.isHomePageLocked() ? u'y' : u'n');
    QCOMPARE(read, switches);
    QCOMPARE(policy.singleSignOnHosts(), hosts);
    QCOMPARE(policy.problems().size(), problems.size());
    using Key = BrowserPolicy::Key;
    for (Key key : {Key::CertificateExceptions, Key::Downloads, Key::SingleSignOnHosts,
                    Key::HomePageLocked}) {
        QVERIFY2(policy.isFixed(key) == fixed.contains(BrowserPolicy::keyName(key)),
                 qPrintable(BrowserPolicy::keyName(key)));
    }
}

void TestBrowserPolicy::lockedHomePageIgnoresUsersFile_data()
{
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("locked");

    const QByteArray page = "[General]\nHomePage=https://portal.corp.example/\n";
    // clang-format off
    QTest::newRow("not locked: the user's page") << page + "[Policy]\nHomePageLocked=no\n" << "https://user.example/" << false;
    QTest::newRow("locked: the system's page") << page + "[Policy]\nHomePageLocked=yes\n" << "https://portal.corp.example/" << true;
    QTest::newRow("locked without a page: the start page") << QByteArray("[Policy]\nHomePageLocked=yes\n") << QString() << true;
    // clang-format on
}

// The user's file names its own page and tries to lift the lock.
void TestBrowserPolicy::lockedHomePageIgnoresUsersFile()
{
    QFETCH(QByteArray, system);
    QFETCH(QString, value);
    QFETCH(bool, locked);

    QVERIFY(writeFile(SettingsFiles::user(),
                      "[General]\nHomePage=https://user.example/\n[Policy]\nHomePageLocked=no\n"));
    QVERIFY(writeFile(systemFile(1), system));

    const HomePage page = HomePage::fromSettings();
    QCOMPARE(page.value(), value);
    QCOMPARE(page.isLocked(), locked);
    QVERIFY(page.isUsable());
    if (value.isEmpty())
        QCOMPARE(page.url(), HomePage::startPage());

    // A bad locked value is the administrator's to mend, and the page says so.
    if (locked && !value.isEmpty()) {
        QVERIFY(
            writeFile(systemFile(1), "[General]\nHomePage=portal\n[Policy]\nHomePageLocked=yes\n"));
        const HomePage bad = HomePage::fromSettings();
        QVERIFY(!bad.isUsable());
        QVERIFY(bad.errorPageHtml().contains(QStringLiteral("由系统管理员")));
        QVERIFY(!bad.errorPageHtml().contains(SettingsFiles::user()));
    }
}

QUORVIL_TEST_MAIN(TestBrowserPolicy)
#include "tst_browserpolicy.moc"
