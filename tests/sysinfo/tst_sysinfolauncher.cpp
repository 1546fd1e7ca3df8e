/*
 * Runs SysInfoLauncher on a real registry export file and real folders, and compares the keys it
 * opened, the paths it searched and the programs it started with a table of expectations.
 * Recording subclasses note each call and still carry it out with the real backend. The tool is a
 * copied program that leaves a marker file when it runs, which tells a true start from a failed
 * one. The folders are built once, each run gets a marker path of its own, and each table row
 * writes the registry file before the launcher is created.
 */
#include "core/appidentity.h"
#include "markerfile.h"
#include "platform/filesearch.h"
#include "platform/programlauncher.h"
#include "recordingregistry.h"
#include "regexport.h"
#include "scriptedmsgbox.h"
#include "sysinfo/registry/regfilestore.h"
#include "sysinfo/sysinfolauncher.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString msinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString locationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// Notes the path before handing it to the real search, so it is listed even when nothing is found
// there.
class RecordingFileSearch : public FileSearch
{
public:
    QString find(const QString &path) override
    {
        searched.append(path);
        return FileSearch::find(path);
    }
    QStringList searched;
};

// Notes the program before the real start, so a start that fails is listed too. The rows that
// expect a launch but no run depend on this.
class RecordingLauncher : public ProgramLauncher
{
public:
    void start(const QString &program) override
    {
        started.append(program);
        ProgramLauncher::start(program);
    }
    QStringList started;
};

} // namespace

class TestSysInfoLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startSysInfo_data();
    void startSysInfo();
    void startsOnDefaultBackends();

private:
    QString expanded(QString text) const;
    void writeRegistry(const QString &lookup1, const QString &lookup2) const;

    // Holds everything the test creates; the folder is deleted together with the test object.
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_emptyFolder;
    QString m_marker;
    QString m_decoyFolder;
};

void TestSysInfoLauncher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.filePath(
        QStringLiteral("Program Files/Common Files/Microsoft Shared/MS Info & Tools"));
    m_emptyFolder = m_dir.filePath(QStringLiteral("Program Files/Empty Folder"));
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(QDir().mkpath(m_emptyFolder));
    const QString tool = m_folder + QStringLiteral("/MSINFO32.EXE");
    QVERIFY(QFile::copy(QStringLiteral(QUORVIL_MARKER_PROGRAM), tool));
    // Sets the owner's execute bit explicitly, since the copy has to be startable whatever mode
    // its source had.
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Exists but is not executable, for the row where lookup 1 names a file that is no program.
    QFile notes(m_folder + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));

    // Another program of the tool's name, first on PATH: it must never run.
    m_decoyFolder = m_dir.filePath(QStringLiteral("on-path"));
    QVERIFY(QDir().mkpath(m_decoyFolder));
    QFile decoy(m_decoyFolder + QStringLiteral("/MSINFO32.EXE"));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    // The script fills a .part file and then renames it, so a waiting test can never see a
    // half-written marker.
    decoy.write("#!/bin/sh\nprintf '1\\nPATH decoy\\n' > \"$QUORVIL_MARKER_FILE.part\"\n"
                "mv \"$QUORVIL_MARKER_FILE.part\" \"$QUORVIL_MARKER_FILE\"\n");
    decoy.close();
    QVERIFY(decoy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A search by bare name now meets the decoy first, while the old PATH stays usable behind it.
    // The change holds for the whole process and the programs it starts.
    qputenv("PATH", QFile::encodeName(m_decoyFolder) + ':' + qgetenv("PATH"));
}

void TestSysInfoLauncher::init()
{
    // Static, so the count goes on over all rows and functions: marker-1, marker-2 and so on. A
    // program from an earlier run that writes late then cannot pass for this run's.
    static int run = 0;
    m_marker = m_dir.filePath(QStringLiteral("marker-%1").arg(++run));
    qputenv("QUORVIL_MARKER_FILE", QFile::encodeName(m_marker));
}

// %FOLDER% is the folder that holds the tool, %EMPTY% one that does not,
// %TOP% the folder that holds both.
QString TestSysInfoLauncher::expanded(QString text) const
{
    // Each replacement works on the result of the one before. Text without a placeholder, such as
    // hex:01, comes back unchanged, so registry data and expected paths can both go through here.
    return text.replace(QStringLiteral("%FOLDER%"), m_folder)
        .replace(QStringLiteral("%EMPTY%"), m_emptyFolder)
        .replace(QStringLiteral("%TOP%"), m_dir.path());
}

// Each lookup is the data of its registry value as the export file gives
// it, or "" for no value at all.
void TestSysInfoLauncher::writeRegistry(const QString &lookup1, const QString &lookup2) const
{
    // With both lookups empty, nothing follows the header: the registry file exists but holds
    // neither key.
    QString text = RegExport::header;
    if (!lookup1.isEmpty())
        text += QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\%1]\r\n\"PATH\"=%2\r\n")
                    .arg(msinfoKey, expanded(lookup1));
    if (!lookup2.isEmpty())
        text += QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\%1]\r\n\"MSINFO\"=%2\r\n")
                    .arg(locationKey, expanded(lookup2));
    QVERIFY(RegExport::write(RegExport::systemFilePath(), RegExport::utf16File(text)));
}

void TestSysInfoLauncher::startSysInfo_data()
{
    QTest::addColumn<QString>("workingDir"); // "" for the test's own
    QTest::addColumn<QString>("lookup1");
    QTest::addColumn<QString>("lookup2");
    QTest::addColumn<QStringList>("keysOpened");
    QTest::addColumn<QStringList>("searched");
    // What was handed to the launcher, whether or not it could be started; the next column says
    // whether the program truly ran.
    QTest::addColumn<QStringList>("launched");
    QTest::addColumn<bool>("runs");

    // The inner quotes belong to the export file's syntax and mark a string value. The rows with
    // hex data leave them out to get other types.
    const QString toolValue = QStringLiteral("\"%FOLDER%/MSINFO32.EXE\"");
    const QString folderValue = QStringLiteral("\"%FOLDER%\"");
    const QStringList tool{QStringLiteral("%FOLDER%/MSINFO32.EXE")};
    const QStringList first{msinfoKey};
    const QStringList both{msinfoKey, locationKey};
    const QStringList none;
    // Longer than the 255 bytes that Linux file systems commonly allow for one name, so looking
    // inside such a folder fails with an error.
    const QString longName(300, u'b');

    QTest::newRow("lookup 1 found: started, lookup 2 not made")
        << "" << toolValue << folderValue << first << none << tool << true;
    // A value that can be read settles the matter: lookup 2 would lead to the tool, but it must
    // not serve as a fallback for a missing file.
    QTest::newRow("lookup 1 names a missing file: no lookup 2")
        << ""
        << "\"%FOLDER%/absent.exe\"" << folderValue << first << none
        << QStringList{QStringLiteral("%FOLDER%/absent.exe")} << false;
    QTest::newRow("lookup 1 names a file that is no program")
        << ""
        << "\"%FOLDER%/notes.txt\"" << folderValue << first << none
        << QStringList{QStringLiteral("%FOLDER%/notes.txt")} << false;
    // Binary data counts as found but yields no text, so the launcher is handed an empty path and
    // the second key is never opened.
    QTest::newRow("lookup 1 of another type starts an empty path")
        << ""
        << "hex:01,02" << folderValue << first << none << QStringList{QString()} << false;
    QTest::newRow("lookup 1 empty value starts an empty path")
        << ""
        << "hex(1):" << folderValue << first << none << QStringList{QString()} << false;
    // The 1100 characters do not fit, so lookup 1 counts as missing. The folder from lookup 2 is
    // then searched for the tool before the start.
    QTest::newRow("lookup 1 too long for the buffer, lookup 2 finds the tool")
        << "" << QStringLiteral("\"") + QString(1100, u'a') + QStringLiteral("\"") << folderValue
        << both << tool << tool << true;
    QTest::newRow("lookup 2 finds the tool") << ""
                                             << "" << folderValue << both << tool << tool << true;
    // The file name is joined on with a slash of its own, which gives two in a row. Search and
    // start must get that same text; the system reads both slashes as one separator.
    QTest::newRow("lookup 2 folder ending in a separator")
        << ""
        << ""
        << "\"%FOLDER%/\"" << both << QStringList{QStringLiteral("%FOLDER%//MSINFO32.EXE")}
        << QStringList{QStringLiteral("%FOLDER%//MSINFO32.EXE")} << true;
    QTest::newRow("lookup 2 folder without the tool")
        << ""
        << ""
        << "\"%EMPTY%\"" << both << QStringList{QStringLiteral("%EMPTY%/MSINFO32.EXE")} << none
        << false;
    // The folder comes out empty, so joining leaves /MSINFO32.EXE in the root directory, and
    // nothing is started.
    QTest::newRow("lookup 2 of another type searches for the file name alone")
        << ""
        << ""
        << "hex:01" << both << QStringList{QStringLiteral("/MSINFO32.EXE")} << none << false;
    QTest::newRow("lookup 2 folder that cannot be searched")
        << ""
        << "" << QStringLiteral("\"/") + longName + QStringLiteral("\"") << both
        << QStringList{QStringLiteral("/") + longName + QStringLiteral("/MSINFO32.EXE")} << none
        << false;
    QTest::newRow("both missing") << ""
                                  << ""
                                  << "" << both << none << none << false;

    // A relative value names a file in the working directory, never one on
    // PATH.
    const QStringList toolInFolder{QStringLiteral("%FOLDER%/MSINFO32.EXE")};
    QTest::newRow("lookup 1 relative: the working directory's tool")
        << "%FOLDER%"
        << "\"MSINFO32.EXE\"" << folderValue << first << none << toolInFolder << true;
    // The bare name must become %EMPTY%/MSINFO32.EXE. A start that went by PATH would run the
    // decoy instead.
    QTest::newRow("lookup 1 relative, not in the working directory")
        << "%EMPTY%"
        << "\"MSINFO32.EXE\"" << folderValue << first << none
        << QStringList{QStringLiteral("%EMPTY%/MSINFO32.EXE")} << false;
    QTest::newRow("lookup 2 relative folder")
        << "%TOP%"
        << ""
        << "\"Program Files/Common Files/Microsoft Shared/MS Info & Tools\"" << both << toolInFolder
        << toolInFolder << true;
}

void TestSysInfoLauncher::startSysInfo()
{
    QFETCH(QString, workingDir);
    QFETCH(QString, lookup1);
    QFETCH(QString, lookup2);
    QFETCH(QStringList, keysOpened);
    QFETCH(QStringList, searched);
    QFETCH(QStringList, launched);
    QFETCH(bool, runs);
    writeRegistry(lookup1, lookup2);
    const QString testDir = QDir::currentPath();
    // Restores the directory even when a failing check returns early, so that the next row does
    // not begin in this row's folder.
    const auto backHome = qScopeGuard([&] { QDir::setCurrent(testDir); });
    if (!workingDir.isEmpty())
        QVERIFY(QDir::setCurrent(expanded(workingDir)));

    auto registry = std::make_unique<RecordingRegistry>(
        std::make_unique<RegFileStore>(RegFileStore::systemFile()));
    auto search = std::make_unique<RecordingFileSearch>();
    auto launcher = std::make_unique<RecordingLauncher>();
    // Taken before the moves below, which hand the objects to sysInfo. The pointers serve only
    // while sysInfo keeps them alive.
    RecordingRegistry *registrySeen = registry.get();
    RecordingFileSearch *searchSeen = search.get();
    RecordingLauncher *launcherSeen = launcher.get();
    SysInfoLauncher sysInfo(std::move(registry), std::move(search), std::move(launcher));
    ScriptedMsgBox box;

    sysInfo.StartSysInfo();

    QStringList opened;
    for (const std::string &key : registrySeen->keysAsked)
        opened.append(QString::fromStdString(key));
    QCOMPARE(opened, keysOpened);
    // Each key that was opened must be closed again, on the failing paths as well.
    QVERIFY(registrySeen->openKeys.empty());

    for (QString &path : searched)
        path = expanded(path);
    QCOMPARE(searchSeen->searched, searched);
    for (QString &path : launched)
        path = expanded(path);
    QCOMPARE(launcherSeen->started, launched);

    if (runs) {
        QCOMPARE(box.calls().size(), 0);
        // The tool runs in a process of its own, so its marker can appear after StartSysInfo has
        // returned.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);
        const MarkerFile started = MarkerFile::read(m_marker);
        // The path contains spaces and an ampersand; a count of 1 shows that it arrived whole and
        // was not split into arguments.
        QCOMPARE(started.argc, 1);
        QCOMPARE(started.argv0, launched.value(0));
    } else {
        // A failure gives one message, whichever step failed, and leaves no marker, neither the
        // tool's nor the decoy's.
        QCOMPARE(box.calls().size(), 1);
        QCOMPARE(box.calls()[0].prompt, QStringLiteral("此时系统信息不可用"));
        QCOMPARE(box.calls()[0].style, 0);
        QCOMPARE(box.calls()[0].title, AppIdentity::title());
        QVERIFY(!QFile::exists(m_marker));
    }
}

// The launcher as the About window makes it: the registry file in the system
// configuration directory, the real file search and program start.
void TestSysInfoLauncher::startsOnDefaultBackends()
{
    // Only lookup 2 has a value, so the real file search takes part as well.
    writeRegistry(QString(), QStringLiteral("\"%FOLDER%\""));
    ScriptedMsgBox box;
    SysInfoLauncher sysInfo;

    sysInfo.StartSysInfo();

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);
    QCOMPARE(MarkerFile::read(m_marker).argv0, m_folder + QStringLiteral("/MSINFO32.EXE"));
    QCOMPARE(box.calls().size(), 0);

    // The same launcher must now fail, which shows that the registry file is read at each call and
    // not kept from the first.
    QFile::remove(RegExport::systemFilePath());
    sysInfo.StartSysInfo();
    QCOMPARE(box.calls().size(), 1);
    QCOMPARE(box.calls()[0].prompt, QStringLiteral("此时系统信息不可用"));
}

QUORVIL_TEST_MAIN(TestSysInfoLauncher)
#include "tst_sysinfolauncher.moc"
