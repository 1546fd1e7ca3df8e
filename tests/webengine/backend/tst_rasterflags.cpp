#include "testmain.h"
#include "webengine/shared/rasterflags.h"

#include <QtTest>

// The tile size joins the flags the engine is started with; the user's own
// flags stay as they are, and a tile size of the user's stands.
class TestRasterFlags : public QObject
{
    Q_OBJECT

private slots:
    void flags_data();
    void flags();
};

void TestRasterFlags::flags_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray tiles = "--default-tile-width=2048 --default-tile-height=256";
    // clang-format off
    QTest::newRow("none") << QByteArray() << tiles;
    QTest::newRow("blank") << QByteArray("  ") << tiles;
    QTest::newRow("others kept") << QByteArray("--no-sandbox --lang=zh") << "--no-sandbox --lang=zh " + tiles;
    QTest::newRow("user's width") << QByteArray("--default-tile-width=512") << QByteArray("--default-tile-width=512");
    QTest::newRow("user's height") << QByteArray("--no-sandbox --default-tile-height=128") << QByteArray("--no-sandbox --default-tile-height=128");
    // clang-format on
}

void TestRasterFlags::flags()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, expected);
    QCOMPARE(withRasterFlags(user), expected);
}

QUORVIL_TEST_MAIN(TestRasterFlags)
#include "tst_rasterflags.moc"
