#include "core/runtimeerror.h"
#include "platform/filesearch.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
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
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nowhere")),
                        m_dir.filePath(QStringLiteral("Shared Tools/dangling.exe"))));
}

void TestFileSearch::finds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");

    QTest::newRow("ordinary file") << "Shared Tools/MSINFO32.EXE"
                                   << "MSINFO32.EXE";
    QTest::newRow("doubled separator") << "Shared Tools//MSINFO32.EXE"
                                       << "MSINFO32.EXE";
    QTest::newRow("link to an ordinary file") << "Shared Tools/link.exe"
                                              << "link.exe";
    QTest::newRow("missing file") << "Shared Tools/absent.exe"
                                  << "";
    QTest::newRow("other case") << "Shared Tools/msinfo32.exe"
                                << "";
    QTest::newRow("folder") << "Shared Tools/Folder"
                            << "";
    QTest::newRow("dangling link") << "Shared Tools/dangling.exe"
                                   << "";
    QTest::newRow("below a file") << "Shared Tools/MSINFO32.EXE/MSINFO32.EXE"
                                  << "";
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
    QTest::newRow("NUL inside") << QStringLiteral("/tmp/a") + QChar(u'\0') + QStringLiteral("b");
    QTest::newRow("too long") << QStringLiteral("/") + QString(5000, u'a');
}

void TestFileSearch::refusesUnusablePath()
{
    QFETCH(QString, path);
    FileSearch search;
    QVERIFY_THROWS_EXCEPTION(RuntimeError, search.find(path));
}

QUORVIL_TEST_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
