/*
 * Checks FileSearch against a small temporary tree of a file, folders and links. As the rows
 * expect, find gives the bare name of an ordinary file, an empty string where there is none, and a
 * RuntimeError for a path that cannot be used at all. The last test makes a path absolute in one
 * working directory and uses it from another. Qt Test runs initTestCase first, and the later tests
 * only read the tree it built.
 */
#include "core/runtimeerror.h"
#include "platform/filesearch.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void finds_data();
    void finds();
    void refusesUnusablePath_data();
    void refusesUnusablePath();
    void absolutePathNamesTheSearchedFile_data();
    void absolutePathNamesTheSearchedFile();

private:
    QTemporaryDir m_dir;
};

void TestFileSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Shared Tools/Folder")));
    QFile tool(m_dir.filePath(QStringLiteral("Shared Tools/MSINFO32.EXE")));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.close();
    QVERIFY(QFile::link(tool.fileName(), m_dir.filePath(QStringLiteral("Shared Tools/link.exe"))));
    // Nothing creates "nowhere", so the link itself exists while its target does not.
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nowhere")),
                        m_dir.filePath(QStringLiteral("Shared Tools/dangling.exe"))));
    // "up/.." is the folder above Folder, not m_dir: only the system knows.
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("Shared Tools/Folder")),
                        m_dir.filePath(QStringLiteral("up"))));
}

void TestFileSearch::finds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");

    // clang-format off
    QTest::newRow("ordinary file") << "Shared Tools/MSINFO32.EXE" << "MSINFO32.EXE";
    QTest::newRow("doubled separator") << "Shared Tools//MSINFO32.EXE" << "MSINFO32.EXE";
    // The name that comes back is the link's own, not that of its target.
    QTest::newRow("link to an ordinary file") << "Shared Tools/link.exe" << "link.exe";
    QTest::newRow("missing file") << "Shared Tools/absent.exe" << "";
    // The spelling must match exactly, which takes a file system that tells case apart.
    QTest::newRow("other case") << "Shared Tools/msinfo32.exe" << "";
    QTest::newRow("folder") << "Shared Tools/Folder" << "";
    QTest::newRow("dangling link") << "Shared Tools/dangling.exe" << "";
    // A file standing where a folder should be counts as not found, not as an error.
    QTest::newRow("below a file") << "Shared Tools/MSINFO32.EXE/MSINFO32.EXE" << "";
    // clang-format on
}

void TestFileSearch::finds()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    FileSearch search;
    QCOMPARE(search.find(m_dir.filePath(path)), found);
}

void TestFileSearch::refusesUnusablePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    // A C string would end at the NUL and name /tmp/a instead.
    QTest::newRow("NUL inside") << QStringLiteral("/tmp/a") + QChar(u'\0') + QStringLiteral("b");
    // One name of 5000 letters is past the Linux limits of 255 bytes for a name and 4096 for a
    // path.
    QTest::newRow("too long") << QStringLiteral("/") + QString(5000, u'a');
}

void TestFileSearch::refusesUnusablePath()
{
    QFETCH(QString, path);
    FileSearch search;
    QVERIFY_THROWS_EXCEPTION(RuntimeError, search.find(path));
}

void TestFileSearch::absolutePathNamesTheSearchedFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");
    // clang-format off
    QTest::newRow("bare name") << "MSINFO32.EXE" << "";
    QTest::newRow("relative") << "Shared Tools/MSINFO32.EXE" << "MSINFO32.EXE";
    QTest::newRow("dot and doubled separator") << "./Shared Tools//MSINFO32.EXE" << "MSINFO32.EXE";
    // Cleaning the text would shorten this to MSINFO32.EXE, which the bare name row shows is
    // absent. Followed by the system, up leads to Shared Tools/Folder and ".." to Shared Tools,
    // where the file is.
    QTest::newRow("link, then up") << "up/../MSINFO32.EXE" << "MSINFO32.EXE";
    // clang-format on
}

// Taken from another working directory, the absolute path still names the
// file that the relative one named where it was made, character for
// character after the working directory.
void TestFileSearch::absolutePathNamesTheSearchedFile()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    const QString testDir = QDir::currentPath();
    // The working directory belongs to the whole process, and a failing check returns early, so
    // the guard puts it back on every way out.
    const auto backHome = qScopeGuard([&] { QDir::setCurrent(testDir); });
    QVERIFY(QDir::setCurrent(m_dir.path()));
    FileSearch search;
    const QString absolute = search.absolutePath(path);
    QCOMPARE(search.find(path), found);

    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    // The system reports the working directory with links resolved, hence canonicalPath. The given
    // path follows unchanged, with its "./", "//" and "..".
    QCOMPARE(absolute, QDir(m_dir.path()).canonicalPath() + u'/' + path);
    QCOMPARE(search.find(absolute), found);
    QCOMPARE(search.absolutePath(absolute), absolute);
    // An empty path stays empty and does not turn into the working directory.
    QCOMPARE(search.absolutePath(QString()), QString());
}

QUORVIL_TEST_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
