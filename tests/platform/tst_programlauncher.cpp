/*
 * Checks that ProgramLauncher starts exactly the path it is given, without arguments, and throws
 * RuntimeError for what cannot start. Copies of a marker program are installed under awkward
 * names; the test waits for the file a started copy leaves and compares its argc and argv0. Both
 * tables rely on the files that initTestCase sets up first.
 */
#include "core/runtimeerror.h"
#include "markerfile.h"
#include "platform/programlauncher.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProgramLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsExactlyThatPath_data();
    void startsExactlyThatPath();
    void refusesWhatCannotStart_data();
    void refusesWhatCannotStart();

private:
    bool install(const QString &relativePath);

    QTemporaryDir m_dir;
};

bool TestProgramLauncher::install(const QString &relativePath)
{
    const QString target = m_dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so installing the same path twice returns false.
    return QFile::copy(QStringLiteral(QUORVIL_MARKER_PROGRAM), target)
        && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgramLauncher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Decoys where a split command line would start something.
    QVERIFY(install(QStringLiteral("Program")));
    // Split at the first blank, the two real paths below would name Program and Tools/run.
    QVERIFY(install(QStringLiteral("Tools/run")));
    QVERIFY(install(QStringLiteral("Program Files/MS Info/MSINFO32.EXE")));
    QVERIFY(install(QStringLiteral("Tools/run me; echo $HOME & (x).exe")));
    QFile plain(m_dir.filePath(QStringLiteral("Tools/notes.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a program\n");
}

void TestProgramLauncher::startsExactlyThatPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("spaces") << "Program Files/MS Info/MSINFO32.EXE";
    QTest::newRow("shell characters") << "Tools/run me; echo $HOME & (x).exe";
}

void TestProgramLauncher::startsExactlyThatPath()
{
    QFETCH(QString, program);
    // Each row has its own marker, so a file left by an earlier row cannot end the wait.
    const QString marker = m_dir.filePath(QStringLiteral("marker-") + QTest::currentDataTag());
    // Must be set before the start, as the child inherits the environment of that moment.
    qputenv("QUORVIL_MARKER_FILE", QFile::encodeName(marker));

    ProgramLauncher launcher;
    launcher.start(m_dir.filePath(program));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    const MarkerFile started = MarkerFile::read(marker);
    // The program's own path is the one argument; a split path would show up as more.
    QCOMPARE(started.argc, 1);
    QCOMPARE(started.argv0, m_dir.filePath(program));
}

void TestProgramLauncher::refusesWhatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("Tools/absent.exe"));
    QTest::newRow("not executable") << m_dir.filePath(QStringLiteral("Tools/notes.txt"));
    QTest::newRow("folder") << m_dir.filePath(QStringLiteral("Tools"));
}

void TestProgramLauncher::refusesWhatCannotStart()
{
    QFETCH(QString, program);
    ProgramLauncher launcher;
    // The error has to come out of start itself, not later.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, launcher.start(program));
}

QUORVIL_TEST_MAIN(TestProgramLauncher)
#include "tst_programlauncher.moc"
