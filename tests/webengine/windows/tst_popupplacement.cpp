#include "testmain.h"
#include "webengine/windows/popupwindow.h"

#include <QtTest>

// Where a pop-up goes, for sizes and places a page cannot always ask for:
// the engine itself makes a window.open of 10 × 10 px 100 × 100.
class TestPopupPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
};

void TestPopupPlacement::placement_data()
{
    QTest::addColumn<QRect>("requested");
    QTest::addColumn<QRect>("placed");
    // An opener at 100, 100, 600 × 400 on an 800 × 600 screen whose top
    // 30 px are a panel; a frame of a 24 px title bar and 2 px edges.
    QTest::newRow("as asked") << QRect(200, 150, 300, 200) << QRect(200, 150, 300, 200);
    QTest::newRow("no size: the opener's, cascaded") << QRect() << QRect(132, 132, 600, 400);
    QTest::newRow("too small") << QRect(0, 0, 10, 10) << QRect(132, 132, 100, 100);
    QTest::newRow("too large") << QRect(0, 0, 10000, 10000) << QRect(2, 54, 796, 544);
    QTest::newRow("off the screen") << QRect(9000, 9000, 300, 200) << QRect(498, 398, 300, 200);
    QTest::newRow("above the screen") << QRect(-500, -500, 300, 200) << QRect(2, 54, 300, 200);
}

void TestPopupPlacement::placement()
{
    QFETCH(QRect, requested);
    QFETCH(QRect, placed);
    const QRect available(0, 30, 800, 570);
    const QMargins frame(2, 24, 2, 2);
    QCOMPARE(PopupWindow::placement(requested, QRect(100, 100, 600, 400), available, frame),
             placed);
}

QUORVIL_TEST_MAIN(TestPopupPlacement)
#include "tst_popupplacement.moc"
