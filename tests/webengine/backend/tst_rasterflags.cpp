#include "testmain.h"
#include "webengine/shared/rasterflags.h"

#include <QtTest>

// The tile size and the scroll bar's drag on the page's own thread join the
// flags the engine is started with; the user's own flags stay as they are,
// and a tile size or a threaded drag of the user's stands.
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
    const QByteArray drag = "CompositorThreadedScrollbarScrolling";
    const QByteArray ours = tiles + " --disable-features=" + drag;
    // clang-format off
    QTest::newRow("none") << QByteArray() << ours;
    QTest::newRow("blank") << QByteArray("  ") << ours;
    QTest::newRow("others kept") << QByteArray("--no-sandbox --lang=zh") << "--no-sandbox --lang=zh " + ours;
    QTest::newRow("user's width") << QByteArray("--default-tile-width=512") << "--default-tile-width=512 --disable-features=" + drag;
    QTest::newRow("user's height") << QByteArray("--no-sandbox --default-tile-height=128") << "--no-sandbox --default-tile-height=128 --disable-features=" + drag;
    // The engine reads only the last list of features to disable.
    QTest::newRow("user's disabled features") << QByteArray("--disable-features=A,B") << "--disable-features=A,B," + drag + " " + tiles;
    QTest::newRow("the last list of two") << QByteArray("--disable-features=A --disable-features=B") << "--disable-features=A --disable-features=B," + drag + " " + tiles;
    QTest::newRow("empty list") << QByteArray("--disable-features=") << "--disable-features=" + drag + " " + tiles;
    QTest::newRow("already disabled") << "--disable-features=" + drag << "--disable-features=" + drag + " " + tiles;
    QTest::newRow("user enabled it") << "--enable-features=X," + drag << "--enable-features=X," + drag + " " + tiles;
    QTest::newRow("a longer name is another") << "--enable-features=" + drag + "Extra" << "--enable-features=" + drag + "Extra " + ours;
    QTest::newRow("a longer name disabled") << "--disable-features=" + drag + "Extra" << "--disable-features=" + drag + "Extra," + drag + " " + tiles;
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
