/*
 * Loads the main window anew for each test and compares it with tables of geometry, then checks
 * stacking, colours, fonts, texts and the reaction to input. The tables hold window coordinates,
 * and inWindow converts a nested control's position to the same system before the comparison.
 * Tests that need a hidden part, such as the settings menu or another page, first show or select
 * it, since hit tests and visible regions count only what is on screen. For clicks that must have
 * no effect, snapshot flattens the form's state into a list of strings taken before and after.
 */
#include "app/windows.h"
#include "browser/browserpane.h"
#include "controls/clicklabel.h"
#include "controls/framecontrol.h"
#include "controls/linecontrol.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/appidentity.h"
#include "main_window/form1.h"
#include "testmain.h"
#include "windowreset.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

namespace {

// Where each control of the main window lies, in pixels of the window's
// client area at 96 DPI, worked out by hand from the design in twips.
struct Expected
{
    const char *name;
    const char *className;
    QRect rect;
};

// An inch has 1440 twips, so at 96 DPI one pixel is 15 twips: Home's 30 by 30 pixels are 450 by
// 450 twips. Nested controls are listed with their parents' offsets added, so homeset at y 64 lies
// 24 pixels below the top of settings, which is at 40.
const Expected topLevel[] = {
    {"Home", "ClickLabel", {8, 8, 30, 30}},
    {"Image1", "ClickLabel", {48, 8, 30, 30}},
    {"Image2", "ClickLabel", {88, 8, 30, 30}},
    {"Image3", "ClickLabel", {128, 8, 30, 30}},
    {"search_box", "TextBox", {168, 8, 681, 33}},
    {"GO", "ClickLabel", {856, 8, 49, 33}},
    {"set", "ClickLabel", {928, 8, 30, 30}},
    {"mem1", "TextBox", {456, 48, 41, 18}},
    {"mem2", "TextBox", {496, 48, 41, 18}},
    {"mem3", "TextBox", {536, 48, 41, 18}},
    {"mem4", "TextBox", {576, 48, 41, 18}},
    {"settings", "FrameControl", {856, 40, 113, 105}},
    {"SSTab1", "TabStrip", {8, 80, 953, 553}},
    {"bg0", "QLabel", {8, 80, 49, 17}},
    {"Label1", "ClickLabel", {448, 288, 81, 33}},
    // The settings menu, seen from the window.
    {"homeset", "ClickLabel", {864, 64, 30, 30}},
    {"homeset_box", "ClickLabel", {904, 64, 49, 25}},
    {"info", "ClickLabel", {864, 104, 30, 30}},
    {"info_box", "ClickLabel", {904, 104, 49, 33}},
};

struct Page
{
    const char *frame, *upper, *pane, *lower;
    // The rows are not uniform: Frame10's pane ends at 120 + 481 = 601 with its lower box at 608,
    // while Frame9's ends at 120 + 489 = 609 with the box at 616. A shared formula would not
    // reproduce them.
    QRect frameRect, upperRect, paneRect, lowerRect;
    // False for Frame7 only, whose url_tab6_box accepts typing.
    bool lowerLocked;
};

// Seen from the window: the strip's top-left corner is (8, 80).
const Page pages[] = {
    {"Frame1",
     "box0",
     "Web1",
     "url_tab0_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame2",
     "box1",
     "Web2",
     "url_tab1_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame3",
     "box2",
     "web3",
     "url_tab2_box",
     {8, 96, 961, 537},
     {24, 96, 609, 18},
     {8, 120, 953, 489},
     {-72, 624, 617, 18},
     true},
    {"Frame4",
     "box3",
     "web4",
     "url_tab3_box",
     {8, 96, 953, 537},
     {8, 96, 609, 17},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame5",
     "box4",
     "Web5",
     "url_tab4_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame6",
     "box5",
     "Web6",
     "url_tab5_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame7",
     "box6",
     "Web7",
     "url_tab6_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 489, 18},
     false},
    {"Frame8",
     "box7",
     "Web8",
     "url_tab7_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame9",
     "box8",
     "Web9",
     "url_tab8_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 489},
     {8, 616, 617, 18},
     true},
    {"Frame10",
     "box9",
     "Web10",
     "url_tab9_box",
     {8, 96, 953, 537},
     {8, 96, 609, 18},
     {8, 120, 953, 481},
     {8, 608, 617, 18},
     true},
};

// The window must be an ancestor of the widget, as mapTo requires. The parents' offsets are
// summed, so url_tab2_box at x -80 in a frame at window x 8 gives -72. Only geometry is read, so
// controls on unselected pages can be measured too.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QColor back(const QWidget *widget, QPalette::ColorRole role = QPalette::Window)
{
    return widget->palette().color(role);
}

// Everything a user could change by clicking or typing, as one comparable value.
QStringList snapshot(const Form1 *form)
{
    QStringList state;
    // isHidden reports a control's own hidden flag, not whether a parent hides it, so selecting
    // another page would not alter these entries; the current index below records that.
    for (TextBox *box : form->findChildren<TextBox *>()) {
        state << QStringLiteral("%1 '%2' %3 %4")
                     .arg(box->objectName(), box->text())
                     .arg(box->isHidden())
                     .arg(box->isLocked());
    }
    for (qint16 i = 0; i < 10; ++i)
        state << QStringLiteral("tab %1 %2").arg(i).arg(form->SSTab1()->TabVisible(i));
    state << QStringLiteral("current %1").arg(form->SSTab1()->currentIndex());
    state << QStringLiteral("strip %1").arg(form->SSTab1()->isHidden());
    state << QStringLiteral("settings %1").arg(form->settings()->isHidden());
    for (BrowserPane *pane : form->findChildren<BrowserPane *>())
        state << QStringLiteral("%1 %2").arg(pane->objectName()).arg(pane->engineStarted());
    state << QStringLiteral("windows %1 %2")
                 .arg(Windows::instance().frmAbout.isLoaded())
                 .arg(Windows::instance().Form2.isLoaded());
    return state;
}

} // namespace

class TestForm1Layout : public QObject
{
    Q_OBJECT

    Form1 *m_form = nullptr;

private slots:
    void init()
    {
        // Unloading first gives each test a newly loaded window. The pointer is fetched after
        // show() and replaced before each test, because cleanup unloads the window it points to.
        unloadAllWindows();
        Windows::instance().Form1.show();
        m_form = Windows::instance().Form1.ifLoaded();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup() { unloadAllWindows(); }

    void windowIsFixedBlackAndTitled()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Quorvil浏览器"));
        QCOMPARE(m_form->windowTitle(), AppIdentity::title());
        QCOMPARE(m_form->size(), QSize(970, 634));
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(back(m_form), QColor(Qt::black));
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void topLevelControlsAreInTheirPlaces()
    {
        for (const Expected &e : topLevel) {
            auto *widget = m_form->findChild<QWidget *>(QString::fromLatin1(e.name));
            QVERIFY2(widget, e.name);
            QCOMPARE(widget->metaObject()->className(), e.className);
            QCOMPARE(inWindow(widget, m_form), e.rect);
        }
    }

    void linesRunWhereTheyWereDrawn()
    {
        const struct
        {
            const char *name;
            // Coordinates are relative to the line's parent: Line1 runs at y 56 of settings,
            // between homeset, which ends at 64 - 40 + 30 = 54, and info, which starts at 104 - 40
            // = 64.
            QLine line;
            QColor colour;
        } lines[] = {
            {"Line4", {40, 8, 40, 40}, QColor(0xE0E0E0)},
            {"Line3", {80, 8, 80, 40}, QColor(0xE0E0E0)},
            {"Line5", {120, 8, 120, 40}, QColor(0xE0E0E0)},
            {"Line2", {912, 8, 912, 32}, QColor(0xE0E0E0)},
            {"Line1", {8, 56, 104, 56}, QColor(0xFFFFFF)}, // in the settings menu
        };
        for (const auto &l : lines) {
            auto *line = m_form->findChild<LineControl *>(QString::fromLatin1(l.name));
            QVERIFY2(line, l.name);
            QCOMPARE(line->line(), l.line);
            QCOMPARE(line->colour(), l.colour);
        }
    }

    void pagesFollowThePatternAndItsExceptions()
    {
        // The row number is also the tab index, so the table must stay in tab order.
        for (int i = 0; i < 10; ++i) {
            const Page &p = pages[i];
            const QWidget *page = m_form->SSTab1()->page(i);
            auto *frame = m_form->findChild<FrameControl *>(QString::fromLatin1(p.frame));
            auto *upper = m_form->findChild<TextBox *>(QString::fromLatin1(p.upper));
            auto *pane = m_form->findChild<BrowserPane *>(QString::fromLatin1(p.pane));
            auto *lower = m_form->findChild<TextBox *>(QString::fromLatin1(p.lower));
            QVERIFY(frame && upper && pane && lower);
            QCOMPARE(frame->parentWidget(), page);
            QCOMPARE(upper->parentWidget(), frame);
            // Page 0's pane and lower box lie on the page itself.
            QCOMPARE(pane->parentWidget(), i == 0 ? page : frame);
            QCOMPARE(lower->parentWidget(), i == 0 ? page : frame);

            QCOMPARE(inWindow(frame, m_form), p.frameRect);
            QCOMPARE(inWindow(upper, m_form), p.upperRect);
            QCOMPARE(inWindow(pane, m_form), p.paneRect);
            QCOMPARE(inWindow(lower, m_form), p.lowerRect);

            QVERIFY(!frame->hasBorder());
            QCOMPARE(back(frame), QColor(Qt::black));
            QCOMPARE(upper->text(), QString());
            QVERIFY(upper->isLocked());
            QVERIFY(!upper->hasFrame());
            QCOMPARE(back(upper, QPalette::Base), QColor(Qt::black));
            QCOMPARE(back(upper, QPalette::Text), QColor(Qt::white));
            QCOMPARE(lower->text(), QStringLiteral("。。。。。。"));
            QCOMPARE(lower->isLocked(), p.lowerLocked);
            // Building the window must not start an engine for any of the ten panes.
            QVERIFY(!pane->engineStarted());
        }
    }

    void pageTwoClipsTheStartOfItsLowerBox()
    {
        auto *lower = m_form->findChild<TextBox *>(QStringLiteral("url_tab2_box"));
        QCOMPARE(lower->x(), -80);
        // The frame's own rectangle cuts the first 80 pixels off.
        QCOMPARE(lower->visibleRegion().boundingRect().left(), 0);
        // While page 2 is not selected the box is not visible, so its region is empty and the
        // empty bounding rectangle has left edge 0. Once the page is shown, the box's own columns
        // 0 to 79 fall outside the frame, because its x is -80, and the visible part begins at 80.
        m_form->SSTab1()->setCurrentIndex(2);
        QCOMPARE(lower->visibleRegion().boundingRect().left(), 80);
    }

    void stackingOrder()
    {
        // Qt keeps a widget's children in stacking order, the last on top, so a higher index means
        // nearer the user. Indices are comparable only among children of the same parent.
        const QObjectList order = m_form->children();
        auto indexOf = [&](const char *name) {
            return order.indexOf(m_form->findChild<QWidget *>(QString::fromLatin1(name)));
        };
        QVERIFY(indexOf("Label1") < indexOf("SSTab1"));
        QVERIFY(indexOf("bg0") > indexOf("SSTab1"));
        QVERIFY(indexOf("settings") > indexOf("SSTab1"));
        // Frame1 spans y 96 to 632, which contains both the pane and the lower box, so they must
        // come after it in the list or it would cover them.
        const QObjectList page0 = m_form->SSTab1()->page(0)->children();
        auto onPage0 = [&](const char *name) {
            return page0.indexOf(m_form->findChild<QWidget *>(QString::fromLatin1(name)));
        };
        QVERIFY(onPage0("Web1") > onPage0("Frame1"));
        QVERIFY(onPage0("url_tab0_box") > onPage0("Frame1"));

        // The open menu covers the strip's top-right corner, and its lower
        // row, below the strip's top edge, takes the clicks.
        m_form->settings()->show();
        // childAt takes window coordinates and looks at visible widgets only, hence the show()
        // above. The point (910, 110) lies in info_box, which spans x 904 to 952 and y 104 to 136,
        // and inside the strip too, so the answer depends on the stacking.
        QCOMPARE(m_form->childAt(910, 110)->objectName(), QStringLiteral("info_box"));
        QCOMPARE(m_form->childAt(870, 110)->objectName(), QStringLiteral("info"));
        QCOMPARE(m_form->childAt(20, 85)->objectName(), QStringLiteral("bg0"));
    }

    void label1ShowsOnlyWhileTheStripIsHidden()
    {
        // The point (480, 300) lies inside Label1, which spans x 448 to 528 and y 288 to 320, but
        // the strip is above it and takes the hit.
        QVERIFY(m_form->childAt(480, 300)
                != m_form->findChild<QWidget *>(QStringLiteral("Label1")));
        m_form->SSTab1()->setVisible(false);
        QCOMPARE(m_form->childAt(480, 300)->objectName(), QStringLiteral("Label1"));
        auto *label1 = m_form->findChild<ClickLabel *>(QStringLiteral("Label1"));
        QCOMPARE(label1->text(), QStringLiteral("Label1"));
        QCOMPARE(back(label1), QApplication::palette().color(QPalette::Button));
    }

    void initialStateOfTheControls()
    {
        auto *search = m_form->control(Form1Controls::search_box);
        QCOMPARE(search->text(), QStringLiteral("请输入网址或搜索内容"));
        QVERIFY(!search->isLocked());
        QCOMPARE(back(search, QPalette::Base), QColor(0x808080));
        QCOMPARE(back(search, QPalette::Text), QColor(Qt::white));
        for (const char *name : {"mem1", "mem2", "mem3", "mem4"}) {
            TextBox *mem = m_form->control<TextBox>(QString::fromLatin1(name));
            QVERIFY(mem->isHidden());
            QVERIFY(mem->isLocked());
            QCOMPARE(mem->text(), QString());
        }
        QVERIFY(m_form->settings()->isHidden());
        QCOMPARE(m_form->settings()->caption(), QStringLiteral("设置"));
        QCOMPARE(back(m_form->settings()), QColor(0x404040));
        QCOMPARE(m_form->findChild<ClickLabel *>(QStringLiteral("GO"))->text(),
                 QStringLiteral("GO"));
        QCOMPARE(m_form->findChild<ClickLabel *>(QStringLiteral("homeset_box"))->text(),
                 QStringLiteral("主页"));
        QCOMPARE(m_form->findChild<ClickLabel *>(QStringLiteral("info_box"))->text(),
                 QStringLiteral("关于"));
        QCOMPARE(m_form->SSTab1()->currentIndex(), 0);
        // Focus arrives with window activation, which is asynchronous, so this polls instead of
        // comparing once. The cast gives both sides the same type, as QCOMPARE requires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
    }

    void picturesAreThirtyPixelsAtNaturalSize()
    {
        for (const char *name : {"Home", "Image1", "Image2", "Image3", "set", "homeset", "info"}) {
            auto *picture = m_form->control<ClickLabel>(QString::fromLatin1(name));
            QVERIFY2(!picture->pixmap().isNull(), name);
            QCOMPARE(picture->pixmap().size(), QSize(30, 30));
            QVERIFY(!picture->hasScaledContents());
        }
    }

    void boldSongFontsFallBackToACjkSerifFace()
    {
        const struct
        {
            const char *name;
            double points;
        } fonts[] = {{"search_box", 14.25},
                     {"GO", 21.75},
                     {"settings", 14.25},
                     {"homeset_box", 15.75},
                     {"info_box", 15.75}};
        for (const auto &f : fonts) {
            const QFont font = m_form->findChild<QWidget *>(QString::fromLatin1(f.name))->font();
            QCOMPARE(font.families().value(0), QStringLiteral("宋体"));
            QCOMPARE(font.pointSizeF(), f.points);
            QVERIFY(font.bold());
            // QFont only holds the request; QFontInfo tells which face was matched to it on this
            // machine. That may be SimSun, under either name, or a Serif CJK face standing in for
            // it.
            const QString resolved = QFontInfo(font).family();
            QVERIFY2(resolved.contains(QStringLiteral("Serif CJK"))
                         || resolved.contains(QStringLiteral("SimSun"))
                         || resolved.contains(QStringLiteral("宋体")),
                     qPrintable(resolved));
        }
    }

    void controlsWithoutHandlersChangeNothing()
    {
        // Opened before the first snapshot, so the menu's own change of state does not count as an
        // effect of the clicks.
        m_form->settings()->show();
        const QStringList before = snapshot(m_form);
        // Home is absent because its click sends a pane home, as tst_home.cpp tests. A control
        // that gains a handler with a visible effect must leave this list.
        for (const char *name :
             {"GO", "Image1", "Image2", "Image3", "homeset", "homeset_box", "info_box", "bg0",
              "Frame1", "box0", "Web1", "url_tab0_box", "search_box", "Label1"}) {
            auto *widget = m_form->findChild<QWidget *>(QString::fromLatin1(name));
            // The point is in the control's own coordinates and lies inside even bg0, which is 17
            // pixels high. The event goes straight to the named widget, so Label1 is clicked
            // although the strip covers it.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
        }
        QCOMPARE(snapshot(m_form), before);
    }

    void onlyTheEditableBoxesTakeTyping()
    {
        auto *search = m_form->control(Form1Controls::search_box);
        search->clear();
        QTest::keyClicks(search, QStringLiteral("example.org"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(search->text(), QStringLiteral("example.org"));
        for (BrowserPane *pane : m_form->findChildren<BrowserPane *>())
            QVERIFY(!pane->engineStarted());

        // Index 6 is Frame7's page, the one whose lower box is unlocked.
        m_form->SSTab1()->setCurrentIndex(6);
        auto *editable = m_form->control(Form1Controls::url_tab6_box);
        QTest::keyClicks(editable, QStringLiteral("abc"));
        // The typed letters land in front of the existing six characters, so the caret must be at
        // position 0 when typing starts.
        QCOMPARE(editable->text(), QStringLiteral("abc。。。。。。"));

        auto *locked = m_form->control(Form1Controls::box6);
        // box6 is on the same selected page, so what stops the letters is its lock, not being out
        // of sight.
        QTest::keyClicks(locked, QStringLiteral("abc"));
        QCOMPARE(locked->text(), QString());
    }
};

QUORVIL_TEST_MAIN(TestForm1Layout)
#include "tst_form1layout.moc"
