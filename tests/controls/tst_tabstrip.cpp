/*
 * Tests TabStrip through its own calls and through mouse clicks on its real QTabBar: the starting
 * state, selection, hiding tabs or the whole strip, and bad indexes. Each test makes its own
 * strip, so no state passes from one to the next. The strip is shown at once because the page
 * checks use isVisible, which is false for children of a window that is not shown.
 */
#include "controls/tabstrip.h"
#include "core/runtimeerror.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

class TestTabStrip : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TabStrip> makeStrip()
    {
        auto strip = std::make_unique<TabStrip>(QSize(953, 553), 20);
        strip->show();
        return strip;
    }

private slots:
    void startsWithTenVisibleTabsAndTabZeroSelected()
    {
        auto strip = makeStrip();
        for (qint16 i = 0; i < 10; ++i) {
            QCOMPARE(strip->TabCaption(i), QStringLiteral("Tab %1").arg(i));
            QVERIFY(strip->TabVisible(i));
            QVERIFY(strip->tabBar()->isTabEnabled(i));
        }
        QCOMPARE(strip->TabCaption(0), QStringLiteral("Tab 0"));
        QCOMPARE(strip->currentIndex(), 0);
        // One row, 20 pixels high.
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(strip->tabBar()->tabRect(i).top(), 0);
            QCOMPARE(strip->tabBar()->tabRect(i).height(), 20);
        }
        // The last tab has to end inside the strip's width of 953 pixels, so that the ten captions
        // fit in one row without scrolling.
        QVERIFY(strip->tabBar()->tabRect(9).right() < 953);
    }

    void onlyTheSelectedPageIsInView()
    {
        auto strip = makeStrip();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(strip->page(i)->isVisible(), i == 0);
        QTest::mouseClick(strip->tabBar(), Qt::LeftButton, {},
                          strip->tabBar()->tabRect(3).center());
        QCOMPARE(strip->currentIndex(), 3);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(strip->page(i)->isVisible(), i == 3);
    }

    void settingTheValueItHasChangesNothing()
    {
        auto strip = makeStrip();
        strip->setCurrentIndex(2);
        // The spy starts after the selection of tab 2; otherwise that change would be counted too.
        QSignalSpy changed(strip->tabBar(), &QTabBar::currentChanged);
        for (qint16 i = 0; i < 10; ++i)
            strip->setTabVisible(i, true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(strip->currentIndex(), 2);
    }

    void hidingTheSelectedTabSelectsAVisibleOne()
    {
        auto strip = makeStrip();
        strip->setCurrentIndex(5);
        strip->setTabVisible(5, false);
        QVERIFY(!strip->TabVisible(5));
        QVERIFY(strip->currentIndex() != 5);
        // Which tab takes over is left open: it only has to be a visible one, and its page has to
        // be the one in view.
        QVERIFY(strip->TabVisible(qint16(strip->currentIndex())));
        QVERIFY(strip->page(strip->currentIndex())->isVisible());
        QVERIFY(!strip->page(5)->isVisible());
    }

    void hidingAndShowingTheStripKeepsItsTabs()
    {
        auto strip = makeStrip();
        // Two hidden tabs and a selection other than 0 make a reset noticeable: showing the strip
        // again must neither bring tabs 3 and 7 back nor move the selection.
        strip->setTabVisible(3, false);
        strip->setTabVisible(7, false);
        strip->setCurrentIndex(4);
        strip->setVisible(false);
        QVERIFY(strip->isHidden());
        strip->setVisible(true);
        QCOMPARE(strip->currentIndex(), 4);
        for (qint16 i = 0; i < 10; ++i)
            QCOMPARE(strip->TabVisible(i), i != 3 && i != 7);
    }

    void indexOutsideTheTenTabsIsAnError_data()
    {
        QTest::addColumn<int>("index");
        // The valid range is 0 to 9, so these are its two nearest neighbours and the largest
        // qint16. They all survive the cast below unchanged.
        QTest::newRow("-1") << -1;
        QTest::newRow("10") << 10;
        QTest::newRow("32767") << 32767;
    }
    void indexOutsideTheTenTabsIsAnError()
    {
        QFETCH(int, index);
        auto strip = makeStrip();
        const auto i = static_cast<qint16>(index);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, strip->TabVisible(i));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, strip->setTabVisible(i, false));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, strip->TabCaption(i));
    }
};

QUORVIL_TEST_MAIN(TestTabStrip)
#include "tst_tabstrip.moc"
