/*
 * Runs FrmAbout's GetKeyValue and StartSysInfo against a registry text file, written by the tests
 * that need one and removed after each test. XDG_CONFIG_DIRS must be set before initTestCase,
 * which derives the file's path from it. A marker file proves that the tool was launched, and
 * ScriptedMsgBox records the messages shown.
 */
#include "about/frmabout.h"
#include "scriptedmsgbox.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The About window's two public operations on the real registry store and a
// real launch.
class TestAboutSysInfo : public QObject
{
    Q_OBJECT

    QString m_store;

    // QVERIFY returns from this helper only: after a failed open the calling test runs on, though
    // it is already marked as failed.
    void writeStore(const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(m_store).path());
        QFile file(m_store);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void initTestCase()
    {
        // The first folder of the colon-separated list is used: "/a:/b" gives
        // "/a/quorvil/registry.reg".
        m_store = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':').first()
            + QStringLiteral("/quorvil/registry.reg");
    }
    void cleanup() { QFile::remove(m_store); }

    void getKeyValueReadsTheStore()
    {
        writeStore("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
                   "\"MSINFO\"=\"/opt/信息\"\r\n"
                   "\"Number\"=dword:00000102\r\n");
        FrmAbout about;
        QString value = QStringLiteral("untouched");
        // The path is in lower case and the stored key is not, so this passes only if the lookup
        // ignores case.
        QVERIFY(about.GetKeyValue(0x80000002,
                                  QStringLiteral("software\\microsoft\\shared tools location"),
                                  QStringLiteral("MSINFO"), value));
        QCOMPARE(value, QStringLiteral("/opt/信息"));
        QVERIFY(about.GetKeyValue(0x80000002,
                                  QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                  QStringLiteral("Number"), value));
        // The number 00000102 comes back as text, with &h and six digits.
        QCOMPARE(value, QStringLiteral("&h000102"));
        QVERIFY(!about.GetKeyValue(0x80000002, QStringLiteral("SOFTWARE\\Nowhere"),
                                   QStringLiteral("MSINFO"), value));
        // A failed lookup must also empty the value, which still held &h000102 from the call
        // before.
        QCOMPARE(value, QString());
    }

    void startSysInfoStartsTheToolInTheFolder()
    {
        QTemporaryDir folder;
        const QString tool = folder.filePath(QStringLiteral("MSINFO32.EXE"));
        QVERIFY(QFile::copy(QStringLiteral(QUORVIL_MARKER_PROGRAM), tool));
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
        const QString marker = folder.filePath(QStringLiteral("ran"));
        // Set before the launch, since a process inherits the environment as it stands when it is
        // started.
        qputenv("QUORVIL_MARKER_FILE", marker.toUtf8());
        writeStore("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                   "Location]\n\"MSINFO\"=\""
                   + folder.path().toUtf8() + "\"\n");

        ScriptedMsgBox box;
        FrmAbout about;
        about.StartSysInfo();
        // The tool runs as a process of its own, so the marker is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QCOMPARE(box.calls().size(), 0);
    }

    void startSysInfoWithoutTheToolSaysSoOnce()
    {
        ScriptedMsgBox box;
        FrmAbout about;
        // No store is written in this test and cleanup removed any earlier one, so the file names
        // no folder for the tool.
        about.StartSysInfo();
        QCOMPARE(box.calls().size(), 1);
        QCOMPARE(box.calls().first().prompt, QStringLiteral("此时系统信息不可用"));
        QCOMPARE(box.calls().first().style, 0);
        QCOMPARE(box.calls().first().title, QStringLiteral("Quorvil浏览器"));
    }
};

QUORVIL_TEST_MAIN(TestAboutSysInfo)
#include "tst_aboutsysinfo.moc"
