#include "localhttpserver.h"
#include "profileinstances.h"
#include "testmain.h"
#include "writefile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <csignal>

#include <unistd.h>

// Instances of the browser, each a process of its own with a real pane, on
// one data folder: the site data of the instance that holds the profile
// survives the others.
using namespace ProfileInstances;

class TestProfileLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondInstanceKeepsFirstOnesData();
    void lockOfDeadInstanceIsTakenOver();
    void unwritableFolderUsesMemory_data();
    void unwritableFolderUsesMemory();
    void lockFileLeftInFolder_data();
    void lockFileLeftInFolder();

private:
    QTemporaryDir m_root;
    // The page comes from 127.0.0.1, not from a file: Qt 6.4's engine now and
    // then leaves a file page's storage unconnected to the profile from its
    // first access, in a program with nothing of ours too (17 of 600 runs
    // under load, none of 1200 over HTTP), which is no fault of the lock.
    // The server has a thread of its own, as the test waits on the instances
    // without an event loop.
    QThread m_serverThread;
    LocalHttpServer *m_server = nullptr;
    QUrl m_page;
};

void TestProfileLock::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_server = new LocalHttpServer;
    m_server->addPage("/store.html", storePage);
    m_server->moveToThread(&m_serverThread);
    m_serverThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(
        m_server, [this] { return m_server->start(); }, Qt::BlockingQueuedConnection, &listening);
    QVERIFY(listening);
    m_page = m_server->url(QStringLiteral("/store.html"));
}

void TestProfileLock::cleanupTestCase()
{
    if (m_server)
        QMetaObject::invokeMethod(m_server, &QObject::deleteLater);
    m_serverThread.quit();
    m_serverThread.wait();
}

void TestProfileLock::secondInstanceKeepsFirstOnesData()
{
    const QString data = m_root.filePath(QStringLiteral("data-shared"));
    const QString root = m_root.path();
    Instance first(root, data, QStringLiteral("first"), m_page, QStringLiteral("a"), 20);
    QCOMPARE(first.pageKeys(), keys(QStringLiteral("a"), 20));

    Instance second(root, data, QStringLiteral("second"), m_page, QStringLiteral("b"), 20);
    // Its own profile in memory: none of the first one's data, all of its own.
    QCOMPARE(second.pageKeys(), keys(QStringLiteral("b"), 20));
    // The first one is still at work while the second ends.
    QVERIFY(second.quit());
    QVERIFY(first.quit());
    QCOMPARE(first.ownErrorLines(), QStringList());
    const QStringList said = second.ownErrorLines();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(QStringLiteral("正由另一个实例")), qPrintable(said.first()));
    QVERIFY(said.first().contains(data + QStringLiteral("/quorvil")));

    Instance third(root, data, QStringLiteral("third"), m_page, QString(), 0);
    QCOMPARE(third.pageKeys(), keys(QStringLiteral("a"), 20));
    QVERIFY(third.quit());
    QCOMPARE(third.ownErrorLines(), QStringList());
}

void TestProfileLock::lockOfDeadInstanceIsTakenOver()
{
    const QString data = m_root.filePath(QStringLiteral("data-stale"));
    const QString root = m_root.path();
    Instance dead(root, data, QStringLiteral("dead"), m_page, QStringLiteral("d"), 1);
    QCOMPARE(dead.pageKeys(), keys(QStringLiteral("d"), 1));
    dead.kill();
    QVERIFY(QFile::exists(data + QStringLiteral("/quorvil/quorvil.lock")));

    Instance next(root, data, QStringLiteral("next"), m_page, QStringLiteral("n"), 5);
    QVERIFY(next.pageKeys().contains(QStringLiteral("n0")));
    QVERIFY(next.quit());
    QCOMPARE(next.ownErrorLines(), QStringList());

    Instance reader(root, data, QStringLiteral("reader"), m_page, QString(), 0);
    const QStringList seen = reader.pageKeys();
    for (const QString &key : keys(QStringLiteral("n"), 5))
        QVERIFY2(seen.contains(key), qPrintable(seen.join(u',')));
    QVERIFY(reader.quit());
}

void TestProfileLock::unwritableFolderUsesMemory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("data home is a file") << "file" << QStringLiteral("无法创建网站数据文件夹");
    QTest::newRow("read-only folder") << "readonly" << QStringLiteral("无法写入网站数据文件夹");
}

void TestProfileLock::unwritableFolderUsesMemory()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);

    const QString data = m_root.filePath(QStringLiteral("data-") + kind);
    if (kind == QLatin1String("file")) {
        QVERIFY(writeFile(data, "not a folder"));
    } else {
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder; the row \"data home is a file\" covers "
                  "root");
        QVERIFY(QDir().mkpath(data + QStringLiteral("/quorvil")));
        QVERIFY(QFile::setPermissions(data + QStringLiteral("/quorvil"),
                                      QFile::ReadOwner | QFile::ExeOwner));
    }

    Instance instance(m_root.path(), data, kind, m_page, QStringLiteral("m"), 3);
    QCOMPARE(instance.pageKeys(), keys(QStringLiteral("m"), 3));
    QVERIFY(instance.quit());
    const QStringList lines = instance.ownErrorLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(said), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QStringLiteral("只保存在内存中")));
}

// What a crash or a power loss can leave: a lock file with no readable holder
// is taken over once it is older than an instance needs to write it; one that
// names a live holder is kept however old; a link is never followed.
void TestProfileLock::lockFileLeftInFolder_data()
{
    QTest::addColumn<QByteArray>("lock"); // "live": written by this test, which is alive
    QTest::addColumn<int>("age"); // seconds
    QTest::addColumn<bool>("symlink");
    QTest::addColumn<QString>("said"); // empty: the lock is taken over

    QTest::newRow("empty, a minute old") << QByteArray("") << 60 << false << QString();
    QTest::newRow("no process id, a minute old")
        << QByteArray("not a pid\n\n\n") << 60 << false << QString();
    QTest::newRow("empty, just written")
        << QByteArray("") << 0 << false << QStringLiteral("无法读取网站数据文件夹的锁文件");
    QTest::newRow("live holder, a minute old")
        << QByteArray("live") << 60 << false
        << QStringLiteral("正由另一个实例（进程 %1）使用").arg(QCoreApplication::applicationPid());
    QTest::newRow("symlink to an old empty file")
        << QByteArray("") << 60 << true << QStringLiteral("是一个符号链接");
}

void TestProfileLock::lockFileLeftInFolder()
{
    QFETCH(QByteArray, lock);
    QFETCH(int, age);
    QFETCH(bool, symlink);
    QFETCH(QString, said);

    const QString data =
        m_root.filePath(QStringLiteral("data-left-%1").arg(QTest::currentDataTag()));
    const QString lockPath = data + QStringLiteral("/quorvil/quorvil.lock");
    const QString target = symlink ? m_root.filePath(QStringLiteral("lock-target")) : lockPath;
    if (lock == "live") {
        // A holder whose file lock did not take, as on a file system without
        // one: only its process id, which is this test's, keeps the lock.
        QVERIFY(QDir().mkpath(QFileInfo(lockPath).path()));
        QLockFile own(lockPath);
        QVERIFY(own.tryLock(0));
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        lock = file.readAll();
        file.close();
        own.unlock();
    }
    QVERIFY(writeFile(target, lock));
    if (symlink)
        QVERIFY(QDir().mkpath(QFileInfo(lockPath).path()) && QFile::link(target, lockPath));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                                 QFileDevice::FileModificationTime));
    }

    Instance instance(m_root.path(), data, QStringLiteral("left"), m_page, QStringLiteral("l"), 2);
    QCOMPARE(instance.pageKeys(), keys(QStringLiteral("l"), 2));
    QFile now(target);
    QVERIFY(now.open(QIODevice::ReadOnly));
    const QByteArray held = now.readAll();
    now.close();
    const qint64 pid = instance.pid();
    QVERIFY(instance.quit());
    const QStringList lines = instance.ownErrorLines();
    if (said.isEmpty()) {
        QCOMPARE(lines, QStringList());
        QCOMPARE(held.split('\n').first(), QByteArray::number(pid));
        QVERIFY2(!QFile::exists(lockPath), "the lock was not given back at the end");
    } else {
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(said), qPrintable(lines.first()));
        QVERIFY(lines.first().contains(QStringLiteral("只保存在内存中")));
        QCOMPARE(held, lock);
        QCOMPARE(QFileInfo(lockPath).isSymLink(), symlink);
    }
}

QUORVIL_TEST_MAIN(TestProfileLock)
#include "tst_profilelock.moc"
