/*
 * Checks which folder is proposed for downloads, given different contents of the user's
 * browser.ini and one system browser.ini. Each row holds the bytes of both files and the folder
 * expected; the test function writes them where the settings are looked up and then asks
 * BrowserSettings. The system file lives in a temporary folder made anew for the row, while the
 * user's file outlasts a row and has to be removed before the next.
 */
#include "browser/browsersettings.h"
#include "browser/homepage.h"

#include "browser/settings/settingsfiles.h"
#include "testmain.h"
#include "writefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The download folder downloads are proposed in: DownloadFolder of the first
// browser.ini that has it, or the desktop's download folder.
class TestBrowserSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsDownloadFolder_data();
    void readsDownloadFolder();
};

void TestBrowserSettings::readsDownloadFolder_data()
{
    QTest::addColumn<QByteArray>("user"); // null: no file
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QString>("folder"); // "<default>": the desktop's

    const QByteArray none;
    const QString tmp = QDir::tempPath();
    const QByteArray tmpLine = "[General]\nDownloadFolder=" + tmp.toUtf8() + "\n";
    // clang-format off
    QTest::newRow("no file") << none << none << "<default>";
    QTest::newRow("user's folder") << tmpLine << none << tmp;
    // The key is there, though empty, so the search ends at the user's file and the system's
    // folder is not taken.
    QTest::newRow("empty value") << QByteArray("[General]\nDownloadFolder=\n") << tmpLine << "<default>";
    QTest::newRow("system's folder") << QByteArray("[General]\nHomePage=x\n") << tmpLine << tmp;
    QTest::newRow("relative") << QByteArray("DownloadFolder=Downloads\n") << none << "<default>";
    QTest::newRow("missing folder") << QByteArray("DownloadFolder=/no/such/folder\n") << none << "<default>";
    QTest::newRow("a file") << QByteArray("DownloadFolder=/dev/null\n") << none << "<default>";
    // 70000 bytes are over the 65536 a settings file may have. A refused file is not the same as a
    // missing one: the system's folder is not used in its place.
    QTest::newRow("unreadable user file") << QByteArray(70000, ';') << tmpLine << "<default>";
    // clang-format on
}

void TestBrowserSettings::readsDownloadFolder()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, system);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    qputenv("XDG_CONFIG_DIRS", dir.path().toUtf8());
    // Otherwise rows that write no user file would read the one left by the row before.
    QFile::remove(SettingsFiles::user());
    if (!user.isNull())
        QVERIFY(writeFile(SettingsFiles::user(), user));
    if (!system.isNull())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quorvil/browser.ini")), system));

    QCOMPARE(BrowserSettings::downloadFolder(),
             folder == QLatin1String("<default>") ? BrowserSettings::defaultDownloadFolder()
                                                  : folder);
    QVERIFY(!BrowserSettings::defaultDownloadFolder().isEmpty());
}

QUORVIL_TEST_MAIN(TestBrowserSettings)
#include "tst_browsersettings.moc"
