/*
 * Feeds Form::placeOnScreen one stored rectangle with different screens and window frames, and
 * checks where the rectangle lands. The size must never change; only the position moves, and the
 * frame around it counts as part of the window.
 */
#include "testmain.h"

#include "core/form.h"

#include <QTest>

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void placeOnScreen_data();
    void placeOnScreen();
};

void TestForm::placeOnScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("placed");

    const QMargins none;
    // Left, top, right, bottom. On 1024 x 768 this frame gives x = 1024 - 4 - 251 = 769 and y =
    // 768 - 4 - 189 = 575.
    const QMargins titleBar(4, 30, 4, 4);
    QTest::newRow("fits on 1920 x 1080")
        << QRect(0, 0, 1920, 1080) << titleBar << QPoint(1549, 800);
    // 1549 + 251 = 1800 and 800 + 189 = 989, so touching the edge is still a fit; one pixel less
    // in width moves the panel to 1548.
    QTest::newRow("fits exactly") << QRect(0, 0, 1800, 989) << none << QPoint(1549, 800);
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << none << QPoint(773, 579);
    QTest::newRow("1024 x 768 with a frame")
        << QRect(0, 0, 1024, 768) << titleBar << QPoint(769, 575);
    QTest::newRow("1024 x 768 below a top panel")
        << QRect(0, 32, 1024, 736) << titleBar << QPoint(769, 575);
    QTest::newRow("too far right only") << QRect(0, 0, 1600, 1080) << none << QPoint(1349, 800);
    QTest::newRow("too far down only") << QRect(0, 0, 1920, 900) << none << QPoint(1549, 711);
    QTest::newRow("one pixel too far right")
        << QRect(0, 0, 1799, 1080) << none << QPoint(1548, 800);
    QTest::newRow("a screen to the right")
        << QRect(1920, 0, 1024, 768) << titleBar << QPoint(1924, 575);
    QTest::newRow("a screen below") << QRect(0, 1080, 1920, 1080) << titleBar << QPoint(1549, 1110);
    // When there is no room the top left corner wins, which keeps the title bar in view.
    QTest::newRow("screen smaller than the panel")
        << QRect(0, 0, 200, 150) << titleBar << QPoint(4, 30);
}

void TestForm::placeOnScreen()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, placed);

    const QRect stored(QPoint(1549, 800), QSize(251, 189));
    const QRect result = Form::placeOnScreen(stored, frame, available);
    QCOMPARE(result, QRect(placed, stored.size()));
    // Asked only where the panel and its frame fit at all, which takes 259 x 223 pixels with the
    // title bar frame.
    if (available.width() >= 251 + frame.left() + frame.right()
        && available.height() >= 189 + frame.top() + frame.bottom())
        QVERIFY(available.contains(result.marginsAdded(frame)));
}

QUORVIL_TEST_MAIN(TestForm)
#include "tst_form.moc"
