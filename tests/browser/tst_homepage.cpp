/*
 * Checks the way of the home page setting from the bytes of browser.ini to an address or an error
 * page. Most tests come in pairs: a _data function fills a table, and the function of the same
 * name runs once for each row. Tests of single values go through HomePage::fromValue(); tests of
 * files put them where SettingsFiles looks, then read through HomePage::fromSettings(), or hand a
 * path straight to SettingsFile::read(). The pages folder is made once, before the first test, and
 * shared; the settings files and XDG_CONFIG_DIRS are reset before each row, so a row may leave
 * them changed.
 */
#include "browser/homepage.h"
#include "browser/settings/settingsfile.h"

#include "browser/settings/settingsfiles.h"
#include "fifowatchdog.h"
#include "testmain.h"
#include "writefile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The home page's file in a system configuration folder.
QString systemFile(const QString &dir)
{
    // The parts are simply joined, so a folder given with a slash at its end would yield a path
    // with two slashes, which no longer equals the one expected from SettingsFiles.
    return dir + QStringLiteral("/quorvil/browser.ini");
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void resolvesValue_data();
    void resolvesValue();
    void storesWhatTheBrowserLoads_data();
    void storesWhatTheBrowserLoads();
    void readsSettingsFile_data();
    void readsSettingsFile();
    void readsWhatQSettingsWrites_data();
    void readsWhatQSettingsWrites();
    void readsOnlyRegularFilesOfBoundedSize_data();
    void readsOnlyRegularFilesOfBoundedSize();
    void looksInSystemFilesAfterUsers_data();
    void looksInSystemFilesAfterUsers();
    void systemFoldersAreAbsolute_data();
    void systemFoldersAreAbsolute();
    void errorPageNamesSettingAndEscapedValue();
    void errorPageShowsStartOfLongValue_data();
    void errorPageShowsStartOfLongValue();
    void errorPageForUnreadableFile();

private:
    // Holds the page, both system folders and the files QSettings writes; all of it is deleted
    // with the test object.
    QTemporaryDir m_pages;
    QString m_page;
    // The system folders in the order XDG_CONFIG_DIRS lists them, A before B. Only the paths are
    // set up; a test that needs a file in one of them creates it.
    QString m_systemA;
    QString m_systemB;
};

// Runs before any _data function, so rows may use m_page and m_pages. The page has to exist as a
// regular file, because a bare path is usable only then; the blank and the Chinese letters in its
// name also check that paths come through unharmed.
void TestHomePage::initTestCase()
{
    QVERIFY(m_pages.isValid());
    m_page = m_pages.filePath(QStringLiteral("首页 page.html"));
    QFile file(m_page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
    m_systemA = m_pages.filePath(QStringLiteral("xdg-a"));
    m_systemB = m_pages.filePath(QStringLiteral("xdg-b"));
}

// Runs before every row, not just once for each test function. Most rows create only some of the
// files, so a failed remove() is no error. Where a row left a symbolic link, such as one to
// /proc/self/mem, remove() deletes the link and not its target. Setting the variable again undoes
// the tests that change or unset it.
void TestHomePage::init()
{
    QFile::remove(SettingsFiles::user());
    QFile::remove(systemFile(m_systemA));
    QFile::remove(systemFile(m_systemB));
    qputenv("XDG_CONFIG_DIRS", (m_systemA + u':' + m_systemB).toUtf8());
}

void TestHomePage::resolvesValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QUrl>("url"); // empty: not usable
    QTest::addColumn<QString>("problem"); // a part of the problem, when not usable

    // An empty or blank value is a choice of the start page and not a mistake, so it is usable and
    // has no problem text.
    QTest::newRow("empty") << QString() << HomePage::startPage() << QString();
    QTest::newRow("blanks") << QStringLiteral("   ") << HomePage::startPage() << QString();
    QTest::newRow("https") << QStringLiteral("https://example.org/a?b=1,2")
                           << QUrl(QStringLiteral("https://example.org/a?b=1,2")) << QString();
    QTest::newRow("http, surrounding blanks")
        << QStringLiteral(" http://127.0.0.1:8080/ ")
        << QUrl(QStringLiteral("http://127.0.0.1:8080/")) << QString();
    // Nothing creates this file: a file: address is accepted without a look at the disk, unlike
    // the bare path further down, which must lead to an existing regular file.
    QTest::newRow("file url") << QStringLiteral("file:///tmp/x.html")
                              << QUrl(QStringLiteral("file:///tmp/x.html")) << QString();
    QTest::newRow("qrc") << QStringLiteral("qrc:/browser/startpage.html")
                         << QUrl(QStringLiteral("qrc:/browser/startpage.html")) << QString();
    QTest::newRow("about:blank") << QStringLiteral("about:blank")
                                 << QUrl(QStringLiteral("about:blank")) << QString();
    // The refusal has to name about:blank, the one about: address among these rows that is
    // accepted.
    QTest::newRow("about:version")
        << QStringLiteral("about:version") << QUrl() << QStringLiteral("about:blank");
    QTest::newRow("about:kill") << QStringLiteral("about:kill") << QUrl()
                                << QStringLiteral("about:blank");
    QTest::newRow("absolute path") << m_page << QUrl::fromLocalFile(m_page) << QString();
    QTest::newRow("missing file") << QStringLiteral("/no/such/dir/home.html") << QUrl()
                                  << QStringLiteral("找不到");
    QTest::newRow("directory") << m_pages.path() << QUrl()
                               << QStringLiteral("是一个文件夹，不是文件");
    QTest::newRow("device") << QStringLiteral("/dev/null") << QUrl()
                            << QStringLiteral("不是普通文件");
    // These rows leave the problem text open. The test still demands that there is one, since the
    // address expected is empty.
    QTest::newRow("relative path") << QStringLiteral("pages/home.html") << QUrl() << QString();
    QTest::newRow("no scheme") << QStringLiteral("www.example.org") << QUrl() << QString();
    QTest::newRow("words") << QStringLiteral("not a url") << QUrl() << QString();
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QUrl() << QString();
    QTest::newRow("http without host") << QStringLiteral("http:///path") << QUrl() << QString();
    QTest::newRow("typed-looking @Rect")
        << QStringLiteral("@Rect(1 2 3 4)") << QUrl() << QStringLiteral("既不是");
    // A '%' without two hexadecimal digits after it is refused, not turned into %25 as a blank is
    // turned into %20.
    QTest::newRow("broken percent escape") << QStringLiteral("https://example.org/%zz") << QUrl()
                                           << QStringLiteral("% 后面应是两位十六进制数字");
    // What a browser's address box takes, percent-encoded.
    QTest::newRow("a space") << QStringLiteral("http://127.0.0.1:18400/a b")
                             << QUrl(QStringLiteral("http://127.0.0.1:18400/a%20b")) << QString();
    QTest::newRow("a space and a Chinese letter")
        << QStringLiteral("http://127.0.0.1:18400/new 页")
        << QUrl(QStringLiteral("http://127.0.0.1:18400/new%20%E9%A1%B5")) << QString();
    QTest::newRow("a bar in the query")
        << QStringLiteral("http://127.0.0.1:18400/?q=a|b")
        << QUrl(QStringLiteral("http://127.0.0.1:18400/?q=a%7Cb")) << QString();
    QTest::newRow("a file url with a space")
        << QStringLiteral("file:///tmp/my page.html")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/my page.html")) << QString();
    // And what is still refused, for what it is.
    QTest::newRow("a space in the host")
        << QStringLiteral("http://exa mple.org/") << QUrl() << QStringLiteral("主机名无效");
    QTest::newRow("an unclosed bracket")
        << QStringLiteral("http://[::1/") << QUrl() << QStringLiteral("主机名无效");
    // The largest port number is 65535.
    QTest::newRow("a port too large")
        << QStringLiteral("http://example.org:99999/") << QUrl() << QStringLiteral("端口号无效");
    // The literal holds a single backslash, and the one in the next row a real tab character.
    QTest::newRow("a backslash") << QStringLiteral("file:///tmp/x\\y.html") << QUrl()
                                 << QStringLiteral("反斜杠");
    QTest::newRow("a tab") << QStringLiteral("http://example.org/a\tb") << QUrl()
                           << QStringLiteral("控制字符");
}

void TestHomePage::resolvesValue()
{
    QFETCH(QString, value);
    QFETCH(QUrl, url);
    QFETCH(QString, problem);

    const HomePage page = HomePage::fromValue(value);
    QCOMPARE(page.value(), value);
    QCOMPARE(page.isUsable(), !url.isEmpty());
    QCOMPARE(page.url(), url);
    // Usable and having a problem exclude each other. This check also covers the rows with an
    // empty problem column, where contains() below is true for any text.
    QCOMPARE(page.problem().isEmpty(), page.isUsable());
    QVERIFY2(page.problem().contains(problem), qPrintable(page.problem()));
    // The reason a value with a scheme of its own is refused is never that
    // it has none.
    if (value.startsWith(QLatin1String("http")) || value.startsWith(QLatin1String("file:")))
        QVERIFY2(!page.problem().contains(QStringLiteral("既不是")), qPrintable(page.problem()));
}

void TestHomePage::storesWhatTheBrowserLoads_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");

    QTest::newRow("as it is") << QStringLiteral("https://example.org/a?b=1,2;c=3#x")
                              << QStringLiteral("https://example.org/a?b=1,2;c=3#x");
    QTest::newRow("blanks around")
        << QStringLiteral("  https://example.org/  ") << QStringLiteral("https://example.org/");
    // The blank becomes %20, the Chinese letter its three UTF-8 bytes %E9%A1%B5 and the bar %7C,
    // while '?' and '=' keep their meaning in the address and stay as they are.
    QTest::newRow("percent-encoded")
        << QStringLiteral("http://127.0.0.1:18400/new 页?q=a|b")
        << QStringLiteral("http://127.0.0.1:18400/new%20%E9%A1%B5?q=a%7Cb");
    // A path is not rewritten as a file: address, so the user finds in the file what was entered.
    QTest::newRow("a local path as given") << m_page << m_page;
    QTest::newRow("the start page") << QString() << QString();
}

// What the options program writes is what Home then loads.
void TestHomePage::storesWhatTheBrowserLoads()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);

    const HomePage page = HomePage::fromValue(value);
    QVERIFY(page.isUsable());
    QCOMPARE(page.storedValue(), stored);
    // The stored text must lead to the same page as the original, and storing it once more must
    // change nothing: a %20 already there may not become %2520.
    QCOMPARE(HomePage::fromValue(stored).url(), page.url());
    QCOMPARE(HomePage::fromValue(stored).storedValue(), stored);
}

void TestHomePage::readsSettingsFile_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no file at all
    QTest::addColumn<QString>("value");

    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("no key") << QByteArrayLiteral("[General]\nOther=1\n") << QString();
    QTest::newRow("empty key") << QByteArrayLiteral("[General]\nHomePage=\n") << QString();
    QTest::newRow("url") << QByteArrayLiteral("[General]\nHomePage=https://example.org/\n")
                         << QStringLiteral("https://example.org/");
    QTest::newRow("unquoted commas")
        << QByteArrayLiteral("[General]\nHomePage=https://e.org/?a=1,2,3\n")
        << QStringLiteral("https://e.org/?a=1,2,3");
    QTest::newRow("utf-8 path") << QByteArrayLiteral("[General]\nHomePage=/tmp/主页.html\n")
                                << QStringLiteral("/tmp/主页.html");
    // A key counts only in the General group. The next rows show what belongs to it: lines under
    // its header, whatever the header's case, and lines before any header.
    QTest::newRow("other group only")
        << QByteArrayLiteral("[Other]\nHomePage=https://example.org/\n") << QString();
    QTest::newRow("other group, then General")
        << QByteArrayLiteral("[Other]\nHomePage=no\n[General]\nHomePage=yes\n")
        << QStringLiteral("yes");
    QTest::newRow("no group header")
        << QByteArrayLiteral("HomePage=https://e.org/\n") << QStringLiteral("https://e.org/");
    QTest::newRow("lower-case general")
        << QByteArrayLiteral("[general]\nHomePage=x\n") << QStringLiteral("x");
    QTest::newRow("byte order mark")
        << QByteArrayLiteral("\xEF\xBB\xBF[General]\r\nHomePage=https://e.org/\r\n")
        << QStringLiteral("https://e.org/");
    // Without the mark, blanks before a key are dropped, as a row below shows. After the mark the
    // blank belongs to the key's name, so no HomePage is found and the value is empty.
    QTest::newRow("blank after the byte order mark starts the first key")
        << QByteArrayLiteral("\xEF\xBB\xBF HomePage=a\n") << QString();
    // Were the mark taken as part of the second key's name, the answer would be a.
    QTest::newRow("byte order mark before a later key")
        << QByteArrayLiteral("HomePage=a\n\xEF\xBB\xBFHomePage=b\n") << QStringLiteral("b");
    // The quotes keep the ';' in the value; outside quotes it starts a comment, as in "HomePage=c
    // ; d" below, which gives c.
    QTest::newRow("quoted, with ; and ,")
        << QByteArrayLiteral("[General]\nHomePage=\"https://e.org/?a=1;b=2,3\"\n")
        << QStringLiteral("https://e.org/?a=1;b=2,3");
    QTest::newRow("blanks around a comma kept")
        << QByteArrayLiteral("HomePage=a , b\n") << QStringLiteral("a , b");
    QTest::newRow("blanks around key and value")
        << QByteArrayLiteral("  HomePage  =  x y  \n") << QStringLiteral("x y");
    QTest::newRow("comments") << QByteArrayLiteral(";HomePage=a\n#HomePage=b\nHomePage=c ; d\n")
                              << QStringLiteral("c");
    // A quote in a comment opens nothing.
    QTest::newRow("quote in a # comment")
        << QByteArrayLiteral("# say \"hi\nHomePage=y\n") << QStringLiteral("y");
    QTest::newRow("last one wins")
        << QByteArrayLiteral("HomePage=a\n[General]\nHomePage=b\n") << QStringLiteral("b");
    QTest::newRow("escapes and continued line")
        << QByteArrayLiteral("HomePage=a\\\\b\\\"c\\x41\\\nd\n") << QStringLiteral("a\\b\"cAd");
    // The last backslash adds no character, but the blank before it no longer stands at the end of
    // the value and is not trimmed: the result is qt and one blank.
    QTest::newRow("blanks before a backslash that ends the file")
        << QByteArrayLiteral("HomePage=qt \\") << QStringLiteral("qt ");
    // Neither \x has a hexadecimal digit after it, g being none, so both vanish and only the
    // letters a and g remain.
    QTest::newRow("bare \\x stands for nothing")
        << QByteArrayLiteral("HomePage=a\\xg\\x\n") << QStringLiteral("ag");
    // Every kind of line end, a continued line included, as QSettings reads it.
    QTest::newRow("CRLF continued line")
        << QByteArrayLiteral("HomePage=http://a.test/\\\r\nHomePage=http://evil/\r\n")
        << QStringLiteral("http://a.test/HomePage=http://evil/");
    QTest::newRow("lone CR continued line")
        << QByteArrayLiteral("[General]\rHomePage=http://a.test/in\\\rdex.html\rOther=1\r")
        << QStringLiteral("http://a.test/index.html");
    // LF and CR together are one line end, so a and b join. The backslash after Other= also takes
    // in the last line: HomePage=c is text of Other there, not a later key that would win over ab.
    QTest::newRow("LFCR continued line")
        << QByteArrayLiteral("HomePage=a\\\n\rb\n\rOther=\\\r\nHomePage=c\n")
        << QStringLiteral("ab");
    // Text beginning with '@' is what the user wrote, not a typed value.
    QTest::newRow("@Rect") << QByteArrayLiteral("HomePage=@Rect(1 2 3 4)\n")
                           << QStringLiteral("@Rect(1 2 3 4)");
    QTest::newRow("@Invalid") << QByteArrayLiteral("HomePage=@Invalid()\n")
                              << QStringLiteral("@Invalid()");
    // The escapes are decoded like any others, \0 to a null character and \x7f to the character
    // 0x7F, but the text around them is not unpacked into a typed value. Null characters must not
    // cut the value short.
    QTest::newRow("@Variant") << QByteArrayLiteral("HomePage=@Variant(\\0\\0\\0\\x7f)\n")
                              << QStringLiteral("@Variant(") + QString(3, QChar(0)) + QChar(0x7f)
            + u')';
}

void TestHomePage::readsSettingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, value);

    if (!ini.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFiles::user()).path()));
        // The file is closed, and its buffer written out, at the end of this block, before
        // fromSettings() reads it.
        QFile file(SettingsFiles::user());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    QCOMPARE(HomePage::fromSettings().value(), value);
}

// Values written by QSettings (as the tests and older versions did) read back
// unchanged: its quoting and escapes are the file format the user keeps.
void TestHomePage::readsWhatQSettingsWrites_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("commas") << QStringLiteral("https://e.org/?a=1,2,3");
    // Blanks around an unquoted value are dropped on reading, so these survive only if the quotes
    // in the file are honoured.
    QTest::newRow("blanks at both ends") << QStringLiteral("  x  ");
    QTest::newRow("semicolon and equals") << QStringLiteral("a;b=c");
    QTest::newRow("quote and backslash") << QStringLiteral("q\"x\\y");
    QTest::newRow("control characters") << QStringLiteral("t\tn\nx\x01y");
    // The literal is split because C++ would read abc as further digits of \x01. The file has the
    // same trap: the a must come back as a letter and not as part of the escape before it.
    QTest::newRow("hex digit after an escape") << QStringLiteral("\x01"
                                                                 "abc");
    QTest::newRow("chinese") << QStringLiteral("/tmp/首页 主页.html");
    QTest::newRow("markup") << QStringLiteral("<b>x</b>&amp;");
    QTest::newRow("hash") << QStringLiteral("#top");
}

void TestHomePage::readsWhatQSettingsWrites()
{
    QFETCH(QString, value);
    // A file of its own: QSettings caches files by name.
    const QString path = m_pages.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini");
    {
        // The destructor writes the file, so this block has to end before SettingsFile reads the
        // path.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("HomePage"), value);
    }
    const SettingsFile file = SettingsFile::read(path);
    QCOMPARE(file.status(), SettingsFile::Status::Read);
    // Compared as an optional, so that a key not found is not mistaken for an empty value.
    QCOMPARE(file.generalValue(QStringLiteral("HomePage")), std::optional<QString>(value));
}

void TestHomePage::readsOnlyRegularFilesOfBoundedSize_data()
{
    // How the file is made: "size:" and a number of bytes, "link:" and the target of a symbolic
    // link, or the name of a branch in the test function.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("problem");

    using S = SettingsFile::Status;
    QTest::newRow("largest allowed") << "size:65536" << int(S::Read) << QString();
    QTest::newRow("one byte too large")
        << "size:65537" << int(S::TooLarge) << QStringLiteral("文件过大：65537 字节");
    QTest::newRow("fifo") << "fifo" << int(S::NotRegular) << QStringLiteral("不是普通文件");
    // The link is followed and its target judged. /dev/zero has no end, so it must be refused by
    // its kind and not by reading it.
    QTest::newRow("device") << "link:/dev/zero" << int(S::NotRegular)
                            << QStringLiteral("不是普通文件，而是设备");
    QTest::newRow("directory") << "dir" << int(S::Directory) << QStringLiteral("文件夹");
    // Readable by nobody, root included: reading /proc/self/mem at 0 fails.
    QTest::newRow("read fails") << "link:/proc/self/mem" << int(S::Unreadable)
                                << QStringLiteral("无法读取这个文件：输入/输出错误");
    QTest::newRow("symlink loop") << "loop" << int(S::Unreadable)
                                  << QStringLiteral("无法读取这个文件");
    QTest::newRow("mode 000") << "mode000" << int(S::Unreadable)
                              << QStringLiteral("无法读取这个文件：没有读取权限");
    // The folder part of the path is a regular file, so nothing can exist below it. That counts as
    // no file at all, not as a failure to report.
    QTest::newRow("parent is a file") << "underfile" << int(S::Missing) << QString();
    // A file of the kernel's: size 0 to stat(), megabytes to read().
    QTest::newRow("reports size 0, holds more")
        << "link:/proc/kallsyms" << int(S::TooLarge) << QStringLiteral("文件过大");
}

void TestHomePage::readsOnlyRegularFilesOfBoundedSize()
{
    QFETCH(QString, setup);
    QFETCH(int, status);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("browser.ini"));
    const QByteArray name = QFile::encodeName(path);
    if (setup.startsWith(QLatin1String("size:"))) {
        // A valid key comes first and a comment fills up the rest, so that only the size decides.
        // The head has 25 bytes; for size:65536 there follow 65511 letters x, which makes 65536 in
        // all.
        const QByteArray head = "HomePage=https://e.org/\n;";
        QVERIFY(writeFile(path, head + QByteArray(setup.mid(5).toInt() - head.size(), 'x')));
    } else if (setup == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (setup.startsWith(QLatin1String("link:"))) {
        QVERIFY(QFile::link(setup.mid(5), path));
    } else if (setup == QLatin1String("dir")) {
        QVERIFY(QDir().mkdir(path));
    } else if (setup == QLatin1String("loop")) {
        // A relative target is looked up in the link's own folder, so the link leads back to
        // itself.
        QCOMPARE(::symlink("browser.ini", name.constData()), 0);
    } else if (setup == QLatin1String("mode000")) {
        if (::geteuid() == 0)
            QSKIP("root reads a file of mode 000; the row \"read fails\" covers root");
        QVERIFY(writeFile(path, "HomePage=https://e.org/\n"));
        QVERIFY(QFile::setPermissions(path, {}));
    } else if (setup == QLatin1String("underfile")) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quorvil")), "x"));
        path = dir.filePath(QStringLiteral("quorvil/browser.ini"));
    }

    // Needs the final path, which the last branch above changes, and has to exist before read():
    // if read() blocks on the FIFO, the watchdog frees it and the row fails instead of hanging.
    const FifoWatchdog watchdog(path, 2s);
    const SettingsFile file = SettingsFile::read(path);
    QVERIFY2(!watchdog.fired(), "the FIFO was opened and waited on");
    QCOMPARE(int(file.status()), status);
    QVERIFY2(file.problem().contains(problem), qPrintable(file.problem()));
    // Catches a problem reported where none is expected; contains() above accepts any text when
    // the column is empty.
    QCOMPARE(file.problem().isEmpty(), problem.isEmpty());
    // A refused file gives no value, even where a good one could be found: the file of 65537 bytes
    // has a complete HomePage line at its start.
    QCOMPARE(file.generalValue(QStringLiteral("HomePage")).has_value(),
             file.status() == SettingsFile::Status::Read);
}

void TestHomePage::looksInSystemFilesAfterUsers_data()
{
    QTest::addColumn<QByteArray>("user"); // null: no file
    QTest::addColumn<QByteArray>("systemA");
    QTest::addColumn<QByteArray>("systemB");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("source"); // "user", "a" or "b"
    QTest::addColumn<bool>("fileProblem");

    const QByteArray none;
    const QByteArray userPage = "[General]\nHomePage=https://user.example/\n";
    const QByteArray aPage = "[General]\nHomePage=https://a.example/\n";
    const QByteArray bPage = "HomePage=https://b.example/\n";
    // With the key in no file, the source is the user's file.
    QTest::newRow("no file anywhere") << none << none << none << QString() << "user" << false;
    QTest::newRow("system file only") << none << aPage << none << "https://a.example/"
                                      << "a" << false;
    QTest::newRow("user wins") << userPage << aPage << bPage << "https://user.example/"
                               << "user" << false;
    // An empty value is still a value: it ends the search, and the system's page is not used.
    QTest::newRow("user's empty value is the start page")
        << QByteArray("[General]\nHomePage=\n") << aPage << none << QString() << "user" << false;
    QTest::newRow("user file without the key")
        << QByteArray("[General]\nOther=1\n") << aPage << none << "https://a.example/"
        << "a" << false;
    // The first system file has the key only in another group, which does not count, so the search
    // goes on to the second.
    QTest::newRow("first system file with the key")
        << none << QByteArray("[Other]\nHomePage=x\n") << bPage << "https://b.example/"
        << "b" << false;
    // A file that is there but cannot be read ends the search with an error page. The good page in
    // the second system file is not used, as that would hide the fault.
    QTest::newRow("system file unreadable")
        << none << QByteArray("link:/proc/self/mem") << bPage << QString() << "a" << true;
    QTest::newRow("system file too large")
        << none << QByteArray(SettingsFile::maxSize + 1, ';') << bPage << QString() << "a" << true;
    QTest::newRow("user file unreadable, system not asked")
        << QByteArray("link:/proc/self/mem") << aPage << none << QString() << "user" << true;
}

void TestHomePage::looksInSystemFilesAfterUsers()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, systemA);
    QFETCH(QByteArray, systemB);
    QFETCH(QString, value);
    QFETCH(QString, source);
    QFETCH(bool, fileProblem);

    // Both arrays have the same order, user, A, B; the expected source is picked by the same index
    // further down.
    const QString files[] = {SettingsFiles::user(), systemFile(m_systemA), systemFile(m_systemB)};
    const QByteArray contents[] = {user, systemA, systemB};
    for (int i = 0; i < 3; ++i) {
        if (contents[i].isNull())
            continue;
        if (contents[i].startsWith("link:")) {
            // QFile::link() creates no folders, and init() removes only files, so the folder may
            // not exist yet.
            QVERIFY(QDir().mkpath(QFileInfo(files[i]).path()));
            QVERIFY(QFile::link(QString::fromUtf8(contents[i].mid(5)), files[i]));
        } else {
            QVERIFY(writeFile(files[i], contents[i]));
        }
    }

    const HomePage page = HomePage::fromSettings();
    const QString expectedSource = source == QLatin1String("user") ? files[0]
        : source == QLatin1String("a")                             ? files[1]
                                                                   : files[2];
    QCOMPARE(page.source(), expectedSource);
    QCOMPARE(page.isFileProblem(), fileProblem);
    QCOMPARE(page.value(), value);
    // All values in the rows are good or empty, so only a file problem can make the page unusable.
    QCOMPARE(page.isUsable(), !fileProblem);
    if (!fileProblem && value.isEmpty())
        QCOMPARE(page.url(), HomePage::startPage());
    if (fileProblem)
        QVERIFY(page.errorPageHtml().contains(expectedSource.toHtmlEscaped()));
}

// In the second row rel and ./x are dropped for being relative. The folder A is listed twice, the
// second time with a slash at its end, and is expected once, without the slash.
void TestHomePage::systemFoldersAreAbsolute_data()
{
    QTest::addColumn<QByteArray>("dirs"); // null: XDG_CONFIG_DIRS unset
    QTest::addColumn<QStringList>("system");

    // /etc/xdg is the default the XDG base directory specification gives for an unset variable.
    QTest::newRow("unset") << QByteArray() << QStringList{QStringLiteral("/etc/xdg")};
    // Entries relative to the working directory are no system folders.
    QTest::newRow("relative entries")
        << ("rel:" + m_systemA.toUtf8() + ":./x:" + m_systemA.toUtf8() + "/")
        << QStringList{m_systemA};
}

void TestHomePage::systemFoldersAreAbsolute()
{
    QFETCH(QByteArray, dirs);
    QFETCH(QStringList, system);

    if (dirs.isNull())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", dirs);
    QStringList files{SettingsFiles::user()};
    for (const QString &dir : system)
        files.append(systemFile(dir));
    // The user's file comes first. None of these files exists at this point, so the list holds the
    // places to look in, not the files found.
    QCOMPARE(SettingsFiles::all(), files);
}

void TestHomePage::errorPageNamesSettingAndEscapedValue()
{
    // Besides the tags the value has an entity of its own: it must be escaped again to &amp;amp;,
    // or the page would show a plain & the user did not write.
    const QString value = QStringLiteral("<script>alert(\"x\")</script>&amp;");
    const HomePage page = HomePage::fromValue(value);
    QVERIFY(!page.isUsable());

    const QString html = page.errorPageHtml();
    QVERIFY(html.contains(QLatin1String("HomePage")));
    QVERIFY(html.contains(SettingsFiles::user()));
    QVERIFY(html.contains(value.toHtmlEscaped()));
    QVERIFY(!html.contains(QLatin1String("<script>")));
}

// Whatever the value, the page stays small enough for the engine: the start
// of the value, an ellipsis and the whole length in characters.
void TestHomePage::errorPageShowsStartOfLongValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("length"); // 0: shown whole

    // The limit counts characters before escaping. An ampersand takes five characters as &amp;,
    // yet the row of ampersands is to show as many of them as the other rows show letters.
    const int n = HomePage::shownLength;
    QTest::newRow("exactly the limit") << QString(n, u'a') << QString(n, u'a') << 0;
    QTest::newRow("one more") << QString(n + 1, u'a') << QString(n, u'a') + u'…' << n + 1;
    QTest::newRow("ampersands") << QString(60000, u'&') << QString(n, u'&') + u'…' << 60000;
    QTest::newRow("chinese") << QString(21000, u'中') << QString(n, u'中') + u'…' << 21000;
    const QString emoji = QStringLiteral("😀");
    // Each emoji is a surrogate pair, two QChar units. Both the cut and the length must count
    // pairs, or the text would end in half a character and the length would come out twice as
    // large.
    QTest::newRow("pairs are one character")
        << emoji.repeated(n + 5) << emoji.repeated(n) + u'…' << n + 5;
}

void TestHomePage::errorPageShowsStartOfLongValue()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(int, length);

    const HomePage page = HomePage::fromValue(value);
    QVERIFY(!page.isUsable());
    const QString html = page.errorPageHtml();
    QVERIFY(html.contains(QStringLiteral("<title>无法打开主页：") + shown.toHtmlEscaped()
                          + QStringLiteral("</title>")));
    // The '>' in front ends the opening tag, so the shown text has to fill the element from its
    // start to its end.
    QVERIFY(html.contains(u'>' + shown.toHtmlEscaped() + QStringLiteral("</pre>")));
    QCOMPARE(html.contains(QStringLiteral("<p id=\"length\">")), length > 0);
    if (length > 0)
        QVERIFY(html.contains(QStringLiteral("共有 %1 个字符").arg(length)));
    // Measured on the whole page, where the value stands at least twice, in the title and in the
    // body.
    QVERIFY2(html.size() < 10000, qPrintable(QString::number(html.size())));
}

void TestHomePage::errorPageForUnreadableFile()
{
    // A '%' in the path must not be taken for a placeholder of the page.
    const QString dir = m_pages.filePath(QStringLiteral("%1%2%3 <目录>"));
    const QString path = systemFile(dir);
    // Makes a folder in the place of browser.ini itself, not just the folder above it; this is the
    // fault the page has to report.
    QVERIFY(QDir().mkpath(path));
    // Replaces both usual system folders. As init() has removed the user's file, the search comes
    // to this one.
    qputenv("XDG_CONFIG_DIRS", dir.toUtf8());

    const HomePage page = HomePage::fromSettings();
    QVERIFY(page.isFileProblem());
    QCOMPARE(page.source(), path);
    const QString html = page.errorPageHtml();
    QVERIFY(html.contains(QStringLiteral("<title>无法读取主页设置：") + path.toHtmlEscaped()));
    QVERIFY(html.contains(QStringLiteral(">") + path.toHtmlEscaped() + QStringLiteral("</code>")));
    QVERIFY(html.contains(QStringLiteral("它不是普通文件，而是一个文件夹。")));
}

QUORVIL_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
