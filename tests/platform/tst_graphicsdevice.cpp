#include "platform/graphicsdevice.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A device folder laid out as /dev is, with the entries of each case. Device
// nodes cannot be made without privileges; a link to /dev/null stands for
// one, as /dev/dri/by-path links stand beside the real nodes.
class TestGraphicsDevice : public QObject
{
    Q_OBJECT

private slots:
    void tellsDeviceFromNone_data()
    {
        QTest::addColumn<QStringList>("entries"); // "name" a node, "name/" a folder
        QTest::addColumn<bool>("present");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("dri folder, empty") << QStringList{"dri/"} << false;
        QTest::newRow("dri folder, only its by-path folder")
            << QStringList{"dri/by-path/"} << false;
        QTest::newRow("render node") << QStringList{"dri/renderD128"} << true;
        QTest::newRow("card node only") << QStringList{"dri/card0"} << true;
        QTest::newRow("NVIDIA's control device") << QStringList{"nvidiactl"} << true;
        QTest::newRow("NVIDIA's first device") << QStringList{"nvidia0"} << true;
        QTest::newRow("other devices") << QStringList{"null", "fb0", "dri/controlD64"} << false;
    }
    void tellsDeviceFromNone()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, present);
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir(dev.path()).mkpath(entry));
                continue;
            }
            QVERIFY(QDir().mkpath(QFileInfo(dev.filePath(entry)).path()));
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), dev.filePath(entry)));
        }
        QCOMPARE(hasGraphicsDevice(dev.path()), present);
    }

    void missingFolderHasNone()
    {
        QTemporaryDir dev;
        QCOMPARE(hasGraphicsDevice(dev.filePath(QStringLiteral("absent"))), false);
    }
};

QUORVIL_TEST_MAIN(TestGraphicsDevice)
#include "tst_graphicsdevice.moc"
