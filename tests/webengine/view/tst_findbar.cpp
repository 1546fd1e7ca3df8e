/*
 * Drives the pane's find bar by keys and clicks against a page with a known number of matches.
 * Progress is read from the bar's result label and from the number of pixels in the marking
 * colours in a grab of the view. Both are polled, as they follow the input with a delay, while
 * showing and hiding the bar is checked right after the key or call. The steps of the long test
 * build on each other: the case option and the current match carry over.
 */
#include "app/application.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "testmain.h"
#include "windowreset.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>

namespace {

// The label is looked up without a null check, so the bar must have been opened before.
QString result(const BrowserPane &pane)
{
    return pane.findChild<QLabel *>(QStringLiteral("findResult"))->text();
}

// The pixels of the view in the colours the engine marks matches with.
int markedPixels(QWebEngineView *view)
{
    const QImage image = view->grab().toImage();
    int marked = 0;
    // Every second pixel of every second row is sampled, about a quarter of the area: a marked
    // block of 40 by 40 pixels adds 400.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Yellow (255, 255, 0) and orange (255, 150, 50) both pass; white (255, 255, 255)
            // fails on blue and black on red.
            if (c.red() > 200 && c.green() > 120 && c.blue() < 90)
                ++marked;
        }
    }
    return marked;
}

} // namespace

class TestFindBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void findsInPage();
    void homeClosesIt();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_home;
};

void TestFindBar::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/fruit.html",
                     "<html><head><title>Fruit</title></head>"
                     "<body style='font-size:40px'>apple Apple apple<br>"
                     "banana apple</body></html>");
}

void TestFindBar::cleanup()
{
    unloadAllWindows();
}

// Ctrl+F, typing, next and previous by button, Enter and F3, match case,
// no match, and Escape, which closes the bar and takes the marks away.
void TestFindBar::findsInPage()
{
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/fruit.html")).toString(),
                             QStringLiteral("Fruit")));
    QWebEngineView *view = viewOf(*w.pane);
    // The bar is made at the first search.
    QVERIFY(!w.pane->findChild<QWidget *>(QStringLiteral("findBar")));
    // The focus proxy is the widget inside the view that takes the input. It may not be there yet
    // when the page's title is.
    QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), engineTimeout);
    view->focusProxy()->setFocus();
    // Counted before the search, so that page pixels which happen to fit the colours are not taken
    // for marks.
    const int unmarked = markedPixels(view);

    QTest::keyClick(view->focusProxy(), Qt::Key_F, Qt::ControlModifier);
    auto *bar = w.pane->findChild<QWidget *>(QStringLiteral("findBar"));
    QVERIFY(bar && bar->isVisible());
    // It takes its room from the page, below it.
    QVERIFY(bar->geometry().top() >= view->geometry().bottom());
    auto *text = bar->findChild<QLineEdit *>(QStringLiteral("findText"));
    QCOMPARE(QApplication::focusWidget(), text);
    QTest::keyClicks(text, QStringLiteral("apple"));
    // Without regard to case the page has four matches: three in its first line and one in its
    // second.
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 1 项，共 4 项"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(markedPixels(view) > unmarked + 50, 5000);

    QTest::keyClick(text, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 2 项，共 4 项"), 5000);
    QTest::keyClick(text, Qt::Key_F3);
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 3 项，共 4 项"), 5000);
    QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 2 项，共 4 项"), 5000);
    QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("findPrevious")),
                      Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 1 项，共 4 项"), 5000);
    // Going back from the first match wraps round to the last.
    QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("findPrevious")),
                      Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 4 项，共 4 项"), 5000);

    auto *matchCase = bar->findChild<QCheckBox *>(QStringLiteral("findMatchCase"));
    QCOMPARE(matchCase->text(), QStringLiteral("区分大小写"));
    // The capitalised "Apple" drops out, which leaves three, and the count starts again at the
    // first match.
    matchCase->click();
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 1 项，共 3 项"), 5000);
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("cherry"));
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("无匹配项"), 5000);

    // Match case is still on, so the total is three and not four.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("apple"));
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 1 项，共 3 项"), 5000);
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(markedPixels(view) <= unmarked, 5000);
    // The focus goes back to the page, where the keys still work.
    QVERIFY(view->isAncestorOf(QApplication::focusWidget()));
    // F3 opens the bar again and goes on from the match it closed on.
    QTest::keyClick(view->focusProxy(), Qt::Key_F3);
    QVERIFY(bar->isVisible());
    // Two of three: the text, the case option and the place at match 1 have all outlived the
    // closing.
    QTRY_COMPARE_WITH_TIMEOUT(result(*w.pane), QStringLiteral("第 2 项，共 3 项"), 5000);
}

void TestFindBar::homeClosesIt()
{
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/fruit.html")).toString(),
                             QStringLiteral("Fruit")));
    QWebEngineView *view = viewOf(*w.pane);
    QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), engineTimeout);
    view->focusProxy()->setFocus();
    QTest::keyClick(view->focusProxy(), Qt::Key_F, Qt::ControlModifier);
    auto *bar = w.pane->findChild<QWidget *>(QStringLiteral("findBar"));
    QVERIFY(bar->isVisible());
    // Nothing is waited for, so the bar must be hidden by the time GoHome() returns. It must not
    // be deleted either, since the pointer is used again.
    w.pane->GoHome();
    QVERIFY(bar->isHidden());
}

QUORVIL_TEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
