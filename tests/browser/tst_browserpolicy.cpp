/*
 * Writes settings files, reads them through BrowserPolicy and HomePage, and compares the values,
 * the fixed keys and the warnings logged. The tests share the paths that SettingsFiles gives, so
 * init removes those files and restores the environment before each test and data row. Where
 * failOnWarning is set, an expected warning has to be announced before the read that logs it, or
 * the test fails. A key counts as fixed once a system file sets it, even to a bad value, and also
 * when a system file cannot be read.
 */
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
    void environmentLiftsNothing_data();
    void environmentLiftsNothing();
    void reportsEachProblemOnce();

private:
    // The system's policy file, then the package's.
    static QString systemFile(int i) { return SettingsFiles::policy().at(i - 1); }

    // Holds the folder that environmentLiftsNothing passes off as the user's own; it is deleted
    // with the test object.
    QTemporaryDir m_dir;
    // The value of $XDG_CONFIG_DIRS at the start, which init puts back because
    // environmentLiftsNothing overwrites it.
    QByteArray m_configDirs;
};

void TestBrowserPolicy::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_configDirs = qgetenv("XDG_CONFIG_DIRS");
    // systemFile(1) and systemFile(2) index this list without a check, so a different size has to
    // stop the run here.
    QCOMPARE(SettingsFiles::policy().size(), 2);
}

void TestBrowserPolicy::init()
{
    // Removing a file that does not exist just returns false, so the results are not checked.
    QFile::remove(SettingsFiles::user());
    QFile::remove(systemFile(1));
    QFile::remove(systemFile(2));
    qputenv("XDG_CONFIG_DIRS", m_configDirs);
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

    // A null array, which readsPolicy tells from an empty one by isNull: for null it writes no
    // file.
    const QByteArray none;
    const QStringList no;
    // clang-format off
    QTest::newRow("no files") << none << none << none << "yyn" << no << no << no;
    // Downloads under [General] is no policy: the key stays unfixed and the defaults, yyn, hold.
    QTest::newRow("no [Policy]") << none << QByteArray("[General]\nDownloads=no\n") << none << "yyn" << no << no << no;
    // The hosts also show the clean-up of the list: a comma and blanks both split it, and
    // *.Corp.Example comes out in lower case.
    QTest::newRow("everything set")
        << none
        << QByteArray("[General]\nHomePage=x\n[Policy]\nCertificateExceptions=no\nDownloads=false\n"
                      "SingleSignOnHosts=intranet.corp.example, *.Corp.Example  sso\nHomePageLocked=yes\n")
        << none << "nny" << QStringList{"intranet.corp.example", "*.corp.example", "sso"}
        << QStringList{"CertificateExceptions", "Downloads", "SingleSignOnHosts", "HomePageLocked"} << no;
    // The group name in lower case and the blanks around TRUE do no harm; TRUE and on read as yes,
    // 0 as no, which gives yny.
    QTest::newRow("spellings of yes and no")
        << none << QByteArray("[policy]\nCertificateExceptions= TRUE \nDownloads=0\nHomePageLocked=on\n")
        << none << "yny" << no << QStringList{"CertificateExceptions", "Downloads", "HomePageLocked"} << no;
    // Downloads comes from the first file, whose no beats the later yes; CertificateExceptions is
    // missing there and comes from the second. Neither sets HomePageLocked, so its default makes
    // the last n.
    QTest::newRow("first file with the key wins, key by key")
        << none << QByteArray("[Policy]\nDownloads=no\n")
        << QByteArray("[Policy]\nDownloads=yes\nCertificateExceptions=no\n")
        << "nnn" << no << QStringList{"Downloads", "CertificateExceptions"} << no;
    // Downloads reads as yes here only by default: it is missing from the fixed keys, though the
    // user's file sets it.
    QTest::newRow("the user's file sets no policy")
        << QByteArray("[Policy]\nCertificateExceptions=yes\nDownloads=yes\nHomePageLocked=no\n"
                      "SingleSignOnHosts=evil.example\n")
        << QByteArray("[Policy]\nCertificateExceptions=no\nHomePageLocked=yes\n") << none
        << "nyy" << no << QStringList{"CertificateExceptions", "HomePageLocked"} << no;
    // A bad value still ends the search: nein in the first file gives no, and the valid yes in the
    // second file is not used. The safe side differs by key: no for exceptions and downloads, yes
    // for the lock. An empty value is bad for a switch.
    QTest::newRow("bad values take the safe side")
        << none << QByteArray("[Policy]\nCertificateExceptions=nein\nDownloads=\nHomePageLocked=maybe\n")
        << QByteArray("[Policy]\nCertificateExceptions=yes\n") << "nny" << no
        << QStringList{"CertificateExceptions", "Downloads", "HomePageLocked"}
        << QStringList{"CertificateExceptions 有不可用的值“nein”，按“否”处理",
                       "Downloads 有不可用的值“”，按“否”处理",
                       "HomePageLocked 有不可用的值“maybe”，按“是”处理"};
    // Each entry is judged by itself: five are dropped with a problem each, while ok.example stays
    // and the Chinese name is turned into its ASCII form. The key is fixed all the same.
    QTest::newRow("bad hosts are left out")
        << none << QByteArray("[Policy]\nSingleSignOnHosts=*, https://a.example/, b.example:88, ok.example, -x, a..b, 主机.example\n")
        << none << "yyn" << QStringList{"ok.example", "xn--tiq422d.example"} << QStringList{"SingleSignOnHosts"}
        << QStringList{"“*”，这一项不用", "“https://a.example/”", "“b.example:88”", "“-x”", "“a..b”"};
    QTest::newRow("hosts split on blanks after quotes")
        << none << QByteArray("[Policy]\nSingleSignOnHosts=\"quoted.example\" UPPER.Example,\"a.example\",b.example\n")
        << none << "yyn" << QStringList{"quoted.example", "upper.example", "a.example", "b.example"}
        << QStringList{"SingleSignOnHosts"} << no;
    // For hosts an empty value is valid, unlike for a switch: it reports no problem and hides
    // b.example in the second file.
    QTest::newRow("an empty host list is no host")
        << none << QByteArray("[Policy]\nSingleSignOnHosts=\n") << QByteArray("[Policy]\nSingleSignOnHosts=b.example\n")
        << "yyn" << no << QStringList{"SingleSignOnHosts"} << no;
    // One byte over the limit makes the second file unreadable. Downloads=yes from the first file
    // still holds, but the keys that file lacks might have been set in the unreadable one, so they
    // take their strict values: nyy, with all four fixed.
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

    // Same order as contents below, since the loop pairs the two by index.
    const QString files[] = {SettingsFiles::user(), systemFile(1), systemFile(2)};
    const QByteArray contents[] = {user, first, second};
    for (int i = 0; i < 3; ++i) {
        if (!contents[i].isNull())
            QVERIFY(writeFile(files[i], contents[i]));
    }
    for (const QString &problem : std::as_const(problems)) {
        // The row's data holds %1 in place of the path; only the second system file is ever the
        // unreadable one.
        const QString text = QString(problem).replace(QLatin1String("%1"), files[2]);
        // Escaped, because the texts hold characters such as * and ? or dots that a pattern would
        // read as its own. An announced message that never comes fails the test too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text)));
    }
    // The pattern matches any warning with text in it, so a problem that the row does not list
    // fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    const BrowserPolicy policy = BrowserPolicy::read();
    const QString read = QString(policy.allowsCertificateExceptions() ? u'y' : u'n')
        + (policy.allowsDownloads() ? u'y' : u'n') + (policy.isHomePageLocked() ? u'y' : u'n');
    QCOMPARE(read, switches);
    QCOMPARE(policy.singleSignOnHosts(), hosts);
    // The messages above match only parts of the texts; the count makes sure that the policy
    // itself keeps as many problems as were announced.
    QCOMPARE(policy.problems().size(), problems.size());
    using Key = BrowserPolicy::Key;
    for (Key key : {Key::CertificateExceptions, Key::Downloads, Key::SingleSignOnHosts,
                    Key::HomePageLocked}) {
        // Compared both ways: a key the row does not list must not be fixed.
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
    // The lock shuts out the user's page even when the system names none; the value is then empty
    // and the start page is used.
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
        QCOMPARE(page.url(), HomePage::startPage(locked));

    // A bad locked value is the administrator's to mend, and the page says so.
    if (locked && !value.isEmpty()) {
        // Replaces the row's system file with one whose home page, portal, is not usable, while
        // the lock stays on.
        QVERIFY(
            writeFile(systemFile(1), "[General]\nHomePage=portal\n[Policy]\nHomePageLocked=yes\n"));
        const HomePage bad = HomePage::fromSettings();
        QVERIFY(!bad.isUsable());
        QVERIFY(bad.errorPageHtml().contains(QStringLiteral("由系统管理员")));
        // The user's file must not be named, as a change there would have no effect under the
        // lock.
        QVERIFY(!bad.errorPageHtml().contains(SettingsFiles::user()));
    }
}

void TestBrowserPolicy::environmentLiftsNothing_data()
{
    QTest::addColumn<QString>("configDirs"); // %1: the user's own folder

    // Goes up twice, past the file name and its folder: /x/quorvil/browser.ini would give /x, the
    // form of an entry in $XDG_CONFIG_DIRS.
    const QString fixed = QFileInfo(QFileInfo(systemFile(1)).path()).path();
    QTest::newRow("own folder before the system's") << QStringLiteral("%1:") + fixed;
    // The system's folder is missing from the variable altogether, and its policy must still be
    // found.
    QTest::newRow("own folder alone") << QStringLiteral("%1");
}

// A user who puts a folder of their own into $XDG_CONFIG_DIRS, with a
// [Policy] that lifts every key, changes nothing the administrator set.
void TestBrowserPolicy::environmentLiftsNothing()
{
    QFETCH(QString, configDirs);

    const QString own = m_dir.filePath(QStringLiteral("own"));
    QVERIFY(
        writeFile(own + QStringLiteral("/quorvil/browser.ini"),
                  "[General]\nHomePage=https://own.example/\n[Policy]\nCertificateExceptions=yes\n"
                  "Downloads=yes\nSingleSignOnHosts=own.example\nHomePageLocked=no\n"));
    QVERIFY(writeFile(systemFile(1),
                      "[General]\nHomePage=https://portal.corp.example/\n[Policy]\n"
                      "CertificateExceptions=no\nDownloads=no\nHomePageLocked=yes\n"));
    // The hosts stand in the second file, so the checks below cover both system files.
    QVERIFY(writeFile(systemFile(2), "[Policy]\nSingleSignOnHosts=sso.corp.example\n"));
    qputenv("XDG_CONFIG_DIRS", configDirs.arg(own).toUtf8());

    const BrowserPolicy policy = BrowserPolicy::read();
    QVERIFY(!policy.allowsCertificateExceptions());
    QVERIFY(!policy.allowsDownloads());
    QVERIFY(policy.isHomePageLocked());
    QCOMPARE(policy.singleSignOnHosts(), QStringList{QStringLiteral("sso.corp.example")});
    const HomePage page = HomePage::fromSettings();
    QCOMPARE(page.url(), QUrl(QStringLiteral("https://portal.corp.example/")));
    // While locked, the home page too must come from the system file, although the user's folder
    // comes first in the variable and names a page.
    QCOMPARE(page.source(), systemFile(1));

    // Unlocked, the folders of $XDG_CONFIG_DIRS still give the default
    // home page, as they did.
    QVERIFY(writeFile(systemFile(1), "[Policy]\nHomePageLocked=no\n"));
    // The rewritten system file names no page any more, so the one in the user's folder is found.
    QCOMPARE(HomePage::fromSettings().url(), QUrl(QStringLiteral("https://own.example/")));
}

// Home and the engine read the policy at every click: a bad value is
// reported when it is first read, and again only once its file changes.
void TestBrowserPolicy::reportsEachProblemOnce()
{
    const QByteArray bad = "[Policy]\nSingleSignOnHosts=ok.example, https://bad.example/\n";
    const QString problem = QStringLiteral("SingleSignOnHosts 有不可用的值“https://bad.example/”");
    const QString tooLarge = QStringLiteral("无法读取系统设置文件 %1：文件过大").arg(systemFile(2));
    QVERIFY(writeFile(systemFile(1), bad));
    QVERIFY(writeFile(systemFile(2), QByteArray(SettingsFile::maxSize + 1, ';')));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // Each call covers one message only. Together with failOnWarning it pins the count: a warning
    // that is missing fails the test, and so does a second one.
    auto expect = [](const QString &text) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text)));
    };

    expect(problem);
    expect(tooLarge);
    for (int home = 0; home < 3; ++home) {
        // Every read still returns both problems; only the logging is held to once.
        QCOMPARE(BrowserPolicy::read().problems().size(), 2);
        HomePage::fromSettings();
    }

    // The same bytes written again are no change; other bytes are, and so
    // is a file that went and came back.
    QVERIFY(writeFile(systemFile(1), bad));
    BrowserPolicy::read();
    // The added comment leaves the host list as it was, yet the changed bytes are enough for a new
    // report.
    QVERIFY(writeFile(systemFile(1), bad + "; edited\n"));
    expect(problem);
    BrowserPolicy::read();
    // Nothing is announced for this second read, so a repeated warning would fail here.
    BrowserPolicy::read();
    QVERIFY(QFile::remove(systemFile(1)));
    // This read meets the file missing. The next one finds the same bytes as before the removal
    // and has to report them again.
    BrowserPolicy::read();
    QVERIFY(writeFile(systemFile(1), bad + "; edited\n"));
    expect(problem);
    BrowserPolicy::read();

    // The unreadable file is said once more when what is wrong with it changes.
    QVERIFY(writeFile(systemFile(2), QByteArray(SettingsFile::maxSize + 2, ';')));
    expect(tooLarge);
    BrowserPolicy::read();
    BrowserPolicy::read();
}

QUORVIL_TEST_MAIN(TestBrowserPolicy)
#include "tst_browserpolicy.moc"
