/*
 * Clicks the panel's six command buttons and compares the effect on both windows with a small set
 * of named states: A to D for the tab strip, P to S for the locks. The states are reached by real
 * clicks from what a fresh unlock leaves, so enterDebugMode has to come first in such a test.
 * StripView and LockView are snapshots of one half each, which lets a test show that a click
 * changed its own half and left the other alone. ScriptedMsgBox answers and records message boxes,
 * so an unexpected one is noticed. Other tests rename a control to make a write fail, or close and
 * reopen a window around the clicks.
 */
#include "about/frmabout.h"
#include "app/windows.h"
#include "browser/browserpane.h"
#include "controls/clicklabel.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "windowreset.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A caption names what the next click does, not how things are now: this one is on the button
// while the strip is shown. The panel compares its captions exactly, so these texts have to match
// its own to the letter.
const QString hideStrip = QStringLiteral("隐藏整个sstab");
const QString showStrip = QStringLiteral("显示整个sstab");
const QString onlyPageZero = QStringLiteral("仅显示tab0");
const QString allPages = QStringLiteral("显示所有标签页");
const QString unlockBoxes = QStringLiteral("解锁所有文本框");
const QString lockBoxes = QStringLiteral("锁定所有文本框");
const QString unlockFields = QStringLiteral("解锁所有状态栏");
const QString lockFields = QStringLiteral("锁定所有状态栏");

const QStringList commands = {Form2Controls::Command1.string(), Form2Controls::Command2.string(),
                              Form2Controls::Command3.string(), Form2Controls::Command5.string(),
                              Form2Controls::Command6.string(), Form2Controls::Command7.string()};

// The order is the one in which Command3 writes the locks: failingLockWriteEndsTheClick takes a
// box's index as the number of boxes written before it. These 21 names and the panel's Text1,
// which lockListBoxes appends, make the 22 boxes of the lock list.
const QStringList mainLockList = {
    Form1Controls::box0.string(),         Form1Controls::box1.string(),
    Form1Controls::box2.string(),         Form1Controls::box3.string(),
    Form1Controls::box4.string(),         Form1Controls::box5.string(),
    Form1Controls::box6.string(),         Form1Controls::box7.string(),
    Form1Controls::box8.string(),         Form1Controls::box9.string(),
    Form1Controls::url_tab0_box.string(), Form1Controls::url_tab1_box.string(),
    Form1Controls::url_tab2_box.string(), Form1Controls::url_tab3_box.string(),
    Form1Controls::url_tab4_box.string(), Form1Controls::url_tab5_box.string(),
    Form1Controls::url_tab6_box.string(), Form1Controls::url_tab7_box.string(),
    Form1Controls::url_tab8_box.string(), Form1Controls::url_tab9_box.string(),
    Form1Controls::search_box.string(),
};

// In the order of the commands' writes. The tests pair entries by index with values and with the
// lists that statusLocks returns.
const QStringList statusFields = {Form1Controls::mem1.string(), Form1Controls::mem2.string(),
                                  Form1Controls::mem3.string(), Form1Controls::mem4.string()};

Form1 *mainWindow()
{
    return Windows::instance().Form1.ifLoaded();
}

Form2 *panel()
{
    return Windows::instance().Form2.ifLoaded();
}

// The data rows carry control names as plain strings, hence this lookup beside the typed one
// below.
QPushButton *command(const QString &name)
{
    return panel()->control<QPushButton>(name);
}

QPushButton *command(const ControlName<QPushButton> &name)
{
    return panel()->control(name);
}

void click(const QString &name)
{
    // Goes through real mouse events, so a disabled button ignores it;
    // mainWindowClosedWithThePanelOpen relies on that.
    QTest::mouseClick(command(name), Qt::LeftButton);
}

void click(const ControlName<QPushButton> &name)
{
    QTest::mouseClick(command(name), Qt::LeftButton);
}

void closePanel()
{
    panel()->close();
    // Closing only schedules the deletion. Running it here means that the panel is really gone
    // when this returns, and that a later show makes a new one.
    processDeletes();
}

void reopenPanel()
{
    closePanel();
    // Shown without a new unlock, so the main window keeps the state it had while the panel's
    // captions start afresh. That mismatch is what the tests of a reloaded panel need.
    Windows::instance().Form2.show();
}

// The real way in: four About clicks, then Yes on the fifth.
void enterDebugMode(ScriptedMsgBox &box)
{
    Windows &windows = Windows::instance();
    windows.Form1.show();
    for (int i = 0; i < 4; ++i)
        mainWindow()->info_Click();
    // Queued just before the fifth click, the one that asks; the four before it only count up and
    // open the About window.
    box.enqueue(MsgBox::Yes);
    mainWindow()->info_Click();
    // The About window from the first clicks is put away, so a test that finds it loaded later
    // knows that its own click opened it.
    windows.frmAbout.unload();
    processDeletes();
    // Forgets the warning of the unlock, so that box.calls() starts empty and a test counts only
    // its own message boxes.
    box.clear();
}

QList<bool> repeated(qsizetype count, bool value)
{
    // The round brackets matter: braces would be read as a list of two elements instead of a count
    // and a value.
    return QList<bool>(count, value);
}

QList<bool> pageZeroOnly()
{
    QList<bool> pages = repeated(TabStrip::tabCount, false);
    pages[0] = true;
    return pages;
}

// What the tab strip commands show: their captions and the main window's strip.
struct StripView
{
    QString command1;
    QString command2;
    bool stripShown;
    QList<bool> pages;

    // Compares each member, so one QCOMPARE covers both captions, the strip and every page.
    bool operator==(const StripView &) const = default;
};

// QCOMPARE finds this by the type's namespace and prints the result when a comparison fails. It
// frees the array itself, so the text has to come from QTest::toString. Page 0 alone prints as a 1
// followed by zeros.
char *toString(const StripView &view)
{
    QStringList pages;
    for (bool shown : view.pages)
        pages.append(shown ? QStringLiteral("1") : QStringLiteral("0"));
    return QTest::toString(
        QStringLiteral("%1 / %2, strip %3, pages %4")
            .arg(view.command1, view.command2,
                 view.stripShown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                 pages.join(QString())));
}

StripView stripView()
{
    StripView view{command(Form2Controls::Command1)->text(),
                   command(Form2Controls::Command2)->text(),
                   !mainWindow()->SSTab1()->isHidden(),
                   {}};
    for (qint16 i = 0; i < TabStrip::tabCount; ++i)
        view.pages.append(mainWindow()->SSTab1()->TabVisible(i));
    return view;
}

StripView stripState(const QString &state)
{
    // A has the strip shown with all pages, B shown with page 0 only, C hidden with all pages, D
    // hidden with page 0 only. The captions offer the opposite, so D expects showStrip and
    // allPages.
    const bool stripHidden = state == QLatin1String("C") || state == QLatin1String("D");
    const bool pageZero = state == QLatin1String("B") || state == QLatin1String("D");
    return {stripHidden ? showStrip : hideStrip, pageZero ? allPages : onlyPageZero, !stripHidden,
            pageZero ? pageZeroOnly() : repeated(TabStrip::tabCount, true)};
}

void reachStripState(const QString &state)
{
    // Expects to start from A. Command2 has to be clicked first because it also shows the strip:
    // for D the other order would go from A to C and then end in B.
    if (state == QLatin1String("B") || state == QLatin1String("D"))
        click(Form2Controls::Command2);
    if (state == QLatin1String("C") || state == QLatin1String("D"))
        click(Form2Controls::Command1);
}

// What the lock commands show: Command3 and Command5 on the panel, the locks
// of the 22 boxes of the lock list, and the status fields' locks beside them.
struct LockView
{
    QString command3;
    bool command5Shown;
    QList<bool> lockList;
    QList<bool> statusFields;

    bool operator==(const LockView &) const = default;
};

QString flags(const QList<bool> &values)
{
    // One letter for each box in list order, so the place of a wrong lock can be read from the
    // failure message.
    QString text;
    for (bool value : values)
        text.append(value ? QLatin1Char('L') : QLatin1Char('-'));
    return text;
}

char *toString(const LockView &view)
{
    return QTest::toString(
        QStringLiteral("%1, Command5 %2, locks %3, status %4")
            .arg(view.command3,
                 view.command5Shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                 flags(view.lockList), flags(view.statusFields)));
}

QList<bool> statusLocks()
{
    QList<bool> locks;
    // Looked up by name at each call, so the locks are those of the main window that is loaded
    // now.
    for (const QString &name : statusFields)
        locks.append(mainWindow()->control<TextBox>(name)->isLocked());
    return locks;
}

QList<TextBox *> lockListBoxes()
{
    QList<TextBox *> boxes;
    for (const QString &name : mainLockList)
        boxes.append(mainWindow()->control<TextBox>(name));
    // The panel's own box comes last; reloadedPanelInStateQ counts on that when it changes only
    // the last entry.
    boxes.append(panel()->Text1());
    return boxes;
}

// Takes pointers rather than names, so the locks of a box can still be read after a test has
// renamed it.
QList<bool> locksOf(const QList<TextBox *> &boxes)
{
    QList<bool> locks;
    for (TextBox *box : boxes)
        locks.append(box->isLocked());
    return locks;
}

QList<bool> lockListLocks()
{
    return locksOf(lockListBoxes());
}

LockView lockView()
{
    return {command(Form2Controls::Command3)->text(), !command(Form2Controls::Command5)->isHidden(),
            lockListLocks(), statusLocks()};
}

// The lock list as the main window starts and the panel loads it: all locked
// but the address box and page 6's lower box.
QList<bool> startingLocks()
{
    QList<bool> locks = repeated(22, true);
    // Looked up by name rather than by number. The two open boxes are at indexes 16 and 20; the
    // last entry, 21, is the panel's Text1, which starts locked.
    locks[mainLockList.indexOf(Form1Controls::url_tab6_box.string())] = false;
    locks[mainLockList.indexOf(Form1Controls::search_box.string())] = false;
    return locks;
}

// Debug mode has unlocked mem1 only.
QList<bool> debugModeStatusLocks()
{
    return {false, true, true, true};
}

void reachLockState(const QString &state)
{
    // P is the state after the unlock, so it needs no click. One click on Command3 gives Q, with
    // all boxes open and Command5 shown. A second gives R: all locked, Command5 still shown. From
    // Q, Command5 gives S instead: all locked, Command5 hidden, but Command3 still offers to lock.
    if (state == QLatin1String("P"))
        return;
    click(Form2Controls::Command3);
    if (state == QLatin1String("R"))
        click(Form2Controls::Command3);
    else if (state == QLatin1String("S"))
        click(Form2Controls::Command5);
}

} // namespace

class TestForm2Commands : public QObject
{
    Q_OBJECT

private slots:
    // The windows are shared through Windows::instance(), so they are unloaded on both sides of a
    // test, even if the one before stopped halfway.
    void init() { unloadAllWindows(); }
    void cleanup() { unloadAllWindows(); }

    void tabStripToggles_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("end");

        // clang-format off
        QTest::newRow("A, hide the strip") << "A" << Form2Controls::Command1.string() << "C";
        QTest::newRow("A, only page 0") << "A" << Form2Controls::Command2.string() << "B";
        QTest::newRow("B, hide the strip") << "B" << Form2Controls::Command1.string() << "D";
        QTest::newRow("B, all pages") << "B" << Form2Controls::Command2.string() << "A";
        QTest::newRow("C, show the strip") << "C" << Form2Controls::Command1.string() << "A";
        // Command2 does not leave the strip hidden: from C it leads to B and from D to A, and the
        // caption of Command1 changes along with it.
        QTest::newRow("C, only page 0 and show") << "C" << Form2Controls::Command2.string() << "B";
        QTest::newRow("D, show page 0 alone again") << "D" << Form2Controls::Command1.string() << "B";
        QTest::newRow("D, all pages and show") << "D" << Form2Controls::Command2.string() << "A";
        // clang-format on
    }

    void tabStripToggles()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, end);

        ScriptedMsgBox box;
        enterDebugMode(box);
        QCOMPARE(stripView(), stripState(QStringLiteral("A")));
        reachStripState(start);
        // Confirms the starting state before the click under test, so a fault on the way there is
        // not blamed on that click.
        QCOMPARE(stripView(), stripState(start));
        // Taken just before the click; the tab strip commands must leave all locks and the lock
        // captions as they are.
        const LockView locks = lockView();

        click(button);
        QCOMPARE(stripView(), stripState(end));
        QCOMPARE(lockView(), locks);
        QVERIFY(box.calls().isEmpty());
    }

    // Page 0 is written visible in both rows, not left as it was.
    void command2ShowsPageZeroInBothRows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // clang-format off
        QTest::newRow("only page 0") << "A" << "B";
        QTest::newRow("all pages") << "B" << "A";
        // clang-format on
    }

    void command2ShowsPageZeroInBothRows()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);

        ScriptedMsgBox box;
        enterDebugMode(box);
        reachStripState(start);
        // Hides page 0 without the panel knowing. If Command2 left that page alone, the first
        // entry of the page list would stay false and the comparison would fail.
        mainWindow()->SSTab1()->setTabVisible(0, false);
        click(Form2Controls::Command2);
        QCOMPARE(stripView(), stripState(end));
    }

    // After a reload the captions say the strip is shown whatever it is.
    void reloadedPanelWithTheStripHidden_data()
    {
        QTest::addColumn<QStringList>("clicks");
        // One entry for each click, as in the next column, so the strip and the caption are
        // checked after every step and not only at the end.
        QTest::addColumn<QList<bool>>("stripShownAfter");
        QTest::addColumn<QStringList>("command1After");
        QTest::addColumn<QList<bool>>("pages");

        // The new panel offers to hide a strip that is already hidden. The first click therefore
        // hides it again and only turns the caption; the second one shows it.
        QTest::newRow("Command1 needs two clicks")
            << QStringList{Form2Controls::Command1.string(), Form2Controls::Command1.string()}
            << QList<bool>{false, true} << QStringList{showStrip, hideStrip}
            << repeated(TabStrip::tabCount, true);
        QTest::newRow("Command2 shows it at once")
            << QStringList{Form2Controls::Command2.string()} << QList<bool>{true}
            << QStringList{hideStrip} << pageZeroOnly();
    }

    void reloadedPanelWithTheStripHidden()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<bool>, stripShownAfter);
        QFETCH(QStringList, command1After);
        QFETCH(QList<bool>, pages);

        ScriptedMsgBox box;
        enterDebugMode(box);
        reachStripState(QStringLiteral("C"));
        reopenPanel();
        // The expected view is state A with one difference: the captions and pages are those of A,
        // but the strip is still hidden.
        StripView reloaded = stripState(QStringLiteral("A"));
        reloaded.stripShown = false;
        QCOMPARE(stripView(), reloaded);

        for (qsizetype i = 0; i < clicks.size(); ++i) {
            click(clicks.at(i));
            QCOMPARE(!mainWindow()->SSTab1()->isHidden(), stripShownAfter.at(i));
            QCOMPARE(command(Form2Controls::Command1)->text(), command1After.at(i));
        }
        QCOMPARE(stripView().pages, pages);
    }

    void lockToggles_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("end");

        // clang-format off
        QTest::newRow("P, unlock") << "P" << Form2Controls::Command3.string() << "Q";
        QTest::newRow("Q, lock") << "Q" << Form2Controls::Command3.string() << "R";
        QTest::newRow("Q, restore") << "Q" << Form2Controls::Command5.string() << "S";
        QTest::newRow("R, unlock") << "R" << Form2Controls::Command3.string() << "Q";
        // Ends in P by its captions and by Command5 being hidden, but with all 22 boxes locked.
        // The two that were open after the unlock do not open again.
        QTest::newRow("R, restore") << "R" << Form2Controls::Command5.string() << "P";
        // Command3 still offers to lock in S, so the click locks boxes that are locked already.
        // What changes is its caption, and Command5 comes back.
        QTest::newRow("S, lock again") << "S" << Form2Controls::Command3.string() << "R";
        // clang-format on
    }

    void lockToggles()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, end);

        ScriptedMsgBox box;
        enterDebugMode(box);
        QCOMPARE(lockView(),
                 (LockView{unlockBoxes, false, startingLocks(), debugModeStatusLocks()}));
        reachLockState(start);
        const StripView strip = stripView();
        // Command5 is hidden in P and S, so a row that clicked it there would test something the
        // user cannot do.
        QVERIFY(!command(button)->isHidden());

        click(button);
        // The expected view follows from the letter alone: only Q has open boxes, P and R offer to
        // unlock, and Q and R show Command5. S is none of these, so it is locked, offers to lock
        // and hides Command5.
        const bool unlocked = end == QLatin1String("Q");
        const bool command3Unlocks = end == QLatin1String("P") || end == QLatin1String("R");
        const bool command5Shown = end == QLatin1String("Q") || end == QLatin1String("R");
        QCOMPARE(lockView(),
                 (LockView{command3Unlocks ? unlockBoxes : lockBoxes, command5Shown,
                           repeated(22, !unlocked), debugModeStatusLocks()}));
        QCOMPARE(stripView(), strip);

        // What the user meets: typing reaches a box only while it is unlocked.
        for (TextBox *textBox : lockListBoxes()) {
            const QString before = textBox->text();
            // The key goes straight to the box, whichever page is in view, so all 22 can be tried
            // without changing tabs.
            QTest::keyClicks(textBox, QStringLiteral("z"));
            QCOMPARE(textBox->text() != before, unlocked);
        }
        QVERIFY(box.calls().isEmpty());
    }

    void reloadedPanelInStateQ()
    {
        ScriptedMsgBox box;
        enterDebugMode(box);
        reachLockState(QStringLiteral("Q"));
        reopenPanel();

        QList<bool> reloaded = repeated(22, false);
        // The main window's 21 boxes are still open from before, while the new panel's own box
        // starts locked.
        reloaded.last() = true;
        QCOMPARE(lockView(), (LockView{unlockBoxes, false, reloaded, debugModeStatusLocks()}));

        // The caption says unlock again, so this click opens what is open already, adds Text1 and
        // brings both windows back to a full Q.
        click(Form2Controls::Command3);
        QCOMPARE(lockView(),
                 (LockView{lockBoxes, true, repeated(22, false), debugModeStatusLocks()}));
    }

    void command6Toggle_data()
    {
        QTest::addColumn<bool>("reopenedWhileUnlocked");
        QTest::newRow("first debug mode") << false;
        QTest::newRow("panel reopened with the fields unlocked") << true;
    }

    void command6Toggle()
    {
        QFETCH(bool, reopenedWhileUnlocked);

        ScriptedMsgBox box;
        enterDebugMode(box);
        // Leaves the four fields unlocked while the new panel's caption offers to unlock them.
        if (reopenedWhileUnlocked) {
            click(Form2Controls::Command6);
            reopenPanel();
        }
        QCOMPARE(command(Form2Controls::Command6)->text(), unlockFields);
        const QList<bool> lockList = lockListLocks();

        click(Form2Controls::Command6);
        // Both rows have to arrive here: from mem1 alone being open, and from all four being open
        // already.
        QCOMPARE(statusLocks(), repeated(4, false));
        QCOMPARE(command(Form2Controls::Command6)->text(), lockFields);

        click(Form2Controls::Command6);
        // Locks mem1 as well, which the unlock had opened. The second click does not go back to
        // the locks from before but sets all four.
        QCOMPARE(statusLocks(), repeated(4, true));
        QCOMPARE(command(Form2Controls::Command6)->text(), unlockFields);
        QTest::keyClicks(mainWindow()->control(Form1Controls::mem1), QStringLiteral("7"));
        // mem1 was empty from the start, so an empty text means that the key press did not get in.
        QCOMPARE(mainWindow()->control(Form1Controls::mem1)->text(), QString());

        QCOMPARE(lockListLocks(), lockList);
        QVERIFY(box.calls().isEmpty());
    }

    void command7ResetsTheValues_data()
    {
        // Zero clicks keep the locks of the unlock, one opens all four fields and two lock them
        // all, so the reset is tried against each.
        QTest::addColumn<int>("command6Clicks");
        QTest::addColumn<QList<bool>>("locks");
        QTest::newRow("as debug mode leaves them") << 0 << debugModeStatusLocks();
        QTest::newRow("all unlocked") << 1 << repeated(4, false);
        QTest::newRow("all locked") << 2 << repeated(4, true);
    }

    void command7ResetsTheValues()
    {
        QFETCH(int, command6Clicks);
        QFETCH(QList<bool>, locks);

        ScriptedMsgBox box;
        enterDebugMode(box);
        for (int i = 0; i < command6Clicks; ++i)
            click(Form2Controls::Command6);
        // Text, letters and mixed values stand beside a plain number, because the reset must
        // overwrite them without looking at what was there.
        const QStringList values = {"home lock", "x", "12abc", "4"};
        for (int i = 0; i < 4; ++i)
            mainWindow()->control<TextBox>(statusFields.at(i))->setText(values.at(i));

        click(Form2Controls::Command7);
        QStringList after;
        for (const QString &name : statusFields) {
            after.append(mainWindow()->control<TextBox>(name)->text());
            QVERIFY(!mainWindow()->control<TextBox>(name)->isHidden());
        }
        // The first field is emptied and not set to 0: Home acts only while mem1 is empty, as
        // command7FreesTheHomeLock shows.
        QCOMPARE(after, (QStringList{QString(), "0", "0", "0"}));
        // The reset writes through the locks and leaves them as they were.
        QCOMPARE(statusLocks(), locks);
        QCOMPARE(command(Form2Controls::Command7)->text(), QStringLiteral("状态栏数值归零"));
    }

    void command7FreesTheHomeLock()
    {
        ScriptedMsgBox box;
        enterDebugMode(box);
        Form1 *main = mainWindow();
        TextBox *mem1 = main->control(Form1Controls::mem1);
        // The unlock has opened mem1, so the key gets in. Any text there stops Home.
        QTest::keyClicks(mem1, QStringLiteral("x"));
        QCOMPARE(mem1->text(), QStringLiteral("x"));

        // With page 0 hidden, a Home that acts makes it visible again.
        main->SSTab1()->setTabVisible(0, false);
        QSignalSpy homeRequests(main->control(Form1Controls::Web1), &BrowserPane::homeRequested);
        QTest::mouseClick(main->control(Form1Controls::Home), Qt::LeftButton);
        // Still hidden, and no request has been sent: Home did nothing, and did so without a
        // message.
        QVERIFY(!main->SSTab1()->TabVisible(0));
        QCOMPARE(homeRequests.count(), 0);
        QVERIFY(box.calls().isEmpty());

        click(Form2Controls::Command7);
        QCOMPARE(mem1->text(), QString());

        // The test runs without the engine module, so the pane takes the
        // request and stays blank.
        QTest::mouseClick(main->control(Form1Controls::Home), Qt::LeftButton);
        QVERIFY(main->SSTab1()->TabVisible(0));
        QCOMPARE(homeRequests.count(), 1);
        QVERIFY(box.calls().isEmpty());
        QVERIFY(!main->control(Form1Controls::Web1)->engineStarted());
    }

    void command7RestartsTheAboutCounter()
    {
        ScriptedMsgBox box;
        enterDebugMode(box);
        Windows &windows = Windows::instance();
        TextBox *mem4 = mainWindow()->control(Form1Controls::mem4);
        // The unlock stops the count at 4 although its fifth click was answered with Yes.
        QCOMPARE(mem4->text(), QStringLiteral("4"));

        // Sets the count back to 0, so four more clicks are needed before the question comes
        // again.
        click(Form2Controls::Command7);
        for (int i = 1; i <= 4; ++i) {
            mainWindow()->info_Click();
            QVERIFY(windows.frmAbout.isLoaded());
            QCOMPARE(mem4->text(), QString::number(i));
            // Unloaded in each round, so the check above proves that this very click opened the
            // window and not an earlier one.
            windows.frmAbout.unload();
            processDeletes();
        }
        QVERIFY(box.calls().isEmpty());

        mainWindow()->info_Click();
        QCOMPARE(box.calls().size(), 1);
        QCOMPARE(box.calls().first().title, QStringLiteral("warning!!!"));
        // The fifth click asks without counting, so the next click would ask again.
        QCOMPARE(mem4->text(), QStringLiteral("4"));
    }

    // Only the exact caption is the first state; a near miss is the second,
    // whose click writes the exact caption back.
    void nearMissCaptionCountsAsTheSecondState_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("after");

        QTest::newRow("Command1, other case")
            << Form2Controls::Command1.string() << "隐藏整个SSTAB" << hideStrip;
        QTest::newRow("Command2, trailing blank")
            << Form2Controls::Command2.string() << "仅显示tab0 " << onlyPageZero;
        QTest::newRow("Command3, leading blank")
            << Form2Controls::Command3.string() << " 解锁所有文本框" << unlockBoxes;
        QTest::newRow("Command6, cut short")
            << Form2Controls::Command6.string() << "解锁所有状态" << unlockFields;
    }

    void nearMissCaptionCountsAsTheSecondState()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, after);

        ScriptedMsgBox box;
        enterDebugMode(box);
        // Written straight to the button, with nothing else changed. If the panel ignored case or
        // blanks, the click would take the first branch and leave the other caption.
        command(button)->setText(caption);
        click(button);
        QCOMPARE(command(button)->text(), after);
    }

    // A failing write ends the click there: the writes before it stay done,
    // nothing after it happens, the captions keep their old values.
    void failingLockWriteEndsTheClick_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("first box") << Form1Controls::box0.string();
        QTest::newRow("in the middle") << Form1Controls::url_tab3_box.string();
        QTest::newRow("last main-window box") << Form1Controls::search_box.string();
    }

    void failingLockWriteEndsTheClick()
    {
        QFETCH(QString, missing);

        ScriptedMsgBox box;
        enterDebugMode(box);
        // Collected before the rename, because afterwards a lookup by name would no longer find
        // the box.
        const QList<TextBox *> boxes = lockListBoxes();
        const QList<bool> before = locksOf(boxes);
        // The panel finds the boxes by object name, so a new name makes this one write fail while
        // the box itself still exists and can be read.
        mainWindow()->control<TextBox>(missing)->setObjectName(missing
                                                               + QStringLiteral(" out of reach"));

        click(Form2Controls::Command3);
        // The boxes before the renamed one are open and the rest keep their locks. For
        // url_tab3_box the index is 13, so entries 0 to 12 change; for box0 none do.
        const qsizetype failedAt = mainLockList.indexOf(missing);
        QList<bool> expected = before;
        for (qsizetype i = 0; i < failedAt; ++i)
            expected[i] = false;
        QCOMPARE(locksOf(boxes), expected);
        QCOMPARE(command(Form2Controls::Command3)->text(), unlockBoxes);
        QVERIFY(command(Form2Controls::Command5)->isHidden());
        // The failure is reported once, in a message that names the handler it ended.
        QCOMPARE(box.calls().size(), 1);
        QVERIFY(box.calls().first().prompt.contains(QStringLiteral("Command3_Click")));
    }

    void failingStripWriteKeepsTheCaptions_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        // clang-format off
        QTest::newRow("A, Command1") << "A" << Form2Controls::Command1.string();
        QTest::newRow("C, Command1") << "C" << Form2Controls::Command1.string();
        QTest::newRow("A, Command2") << "A" << Form2Controls::Command2.string();
        QTest::newRow("D, Command2") << "D" << Form2Controls::Command2.string();
        // clang-format on
    }

    void failingStripWriteKeepsTheCaptions()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);

        ScriptedMsgBox box;
        enterDebugMode(box);
        reachStripState(start);
        // Compared as a whole afterwards: with the strip out of reach, neither the pages nor a
        // caption may have moved.
        const StripView before = stripView();
        mainWindow()->SSTab1()->setObjectName(QStringLiteral("SSTab1 out of reach"));

        click(button);
        // Found by type because its name no longer matches. The name has to be put back before
        // stripView, which reads the strip again.
        mainWindow()->findChild<TabStrip *>()->setObjectName(Form1Controls::SSTab1.string());
        QCOMPARE(stripView(), before);
        QCOMPARE(box.calls().size(), 1);
        QVERIFY(box.calls().first().prompt.contains(button + QStringLiteral("_Click")));
    }

    void failingStatusWriteEndsTheClick()
    {
        ScriptedMsgBox box;
        enterDebugMode(box);
        mainWindow()->control(Form1Controls::mem1)->setText(QStringLiteral("x"));
        // The third of four, so there are fields on both sides of the failure: mem1 and mem2 are
        // written before it, and mem4 must be left alone.
        mainWindow()
            ->control(Form1Controls::mem3)
            ->setObjectName(QStringLiteral("mem3 out of reach"));

        click(Form2Controls::Command7);
        QCOMPARE(mainWindow()->control(Form1Controls::mem1)->text(), QString());
        QCOMPARE(mainWindow()->control(Form1Controls::mem2)->text(), QStringLiteral("0"));
        QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QStringLiteral("4"));

        click(Form2Controls::Command6);
        QCOMPARE(mainWindow()->control(Form1Controls::mem2)->isLocked(), false);
        // Command6 goes through the fields in the same order, so mem4 keeps its lock, and the
        // caption still offers to unlock.
        QCOMPARE(mainWindow()->control(Form1Controls::mem4)->isLocked(), true);
        QCOMPARE(command(Form2Controls::Command6)->text(), unlockFields);
        // One message for each of the two failed clicks.
        QCOMPARE(box.calls().size(), 2);
    }

    void mainWindowClosedWithThePanelOpen()
    {
        ScriptedMsgBox box;
        enterDebugMode(box);
        click(Form2Controls::Command3);
        Windows &windows = Windows::instance();
        QSignalSpy lastUnloaded(&windows, &Windows::lastWindowUnloaded);

        mainWindow()->close();
        processDeletes();
        QVERIFY(!windows.Form1.isLoaded());
        QVERIFY(windows.Form2.isLoaded());
        // The panel is still open, so this was not the last window; the signal has to wait until
        // the panel closes as well.
        QCOMPARE(lastUnloaded.count(), 0);

        QStringList captions;
        for (const QString &name : commands) {
            QVERIFY2(!command(name)->isEnabled(), qPrintable(name));
            captions.append(command(name)->text());
        }
        // A click on a disabled button must do nothing. Above all it must not load the main window
        // again just to reach its controls.
        for (const QString &name : commands)
            click(name);
        QVERIFY(!windows.Form1.isLoaded());

        // Not even a handler called past its disabled button makes a window.
        Form2 *form = panel();
        // Calls the handlers directly, so here the disabled buttons give no protection and each
        // handler has to notice for itself that there is no main window.
        for (void (Form2::*handler)() :
             {&Form2::Command1_Click, &Form2::Command2_Click, &Form2::Command3_Click,
              &Form2::Command5_Click, &Form2::Command6_Click, &Form2::Command7_Click})
            (form->*handler)();
        QVERIFY(!windows.Form1.isLoaded());
        QVERIFY(!windows.frmAbout.isLoaded());
        QVERIFY(box.calls().isEmpty());

        closePanel();
        QVERIFY(!windows.anyLoaded());
        // Exactly one signal, sent when the panel as the last window goes.
        QCOMPARE(lastUnloaded.count(), 1);
    }

    void aMainWindowEnablesTheCommands_data()
    {
        QTest::addColumn<bool>("fromDebugMode");
        QTest::newRow("main window closed, then opened again") << true;
        QTest::newRow("panel opened with no main window") << false;
    }

    void aMainWindowEnablesTheCommands()
    {
        QFETCH(bool, fromDebugMode);

        ScriptedMsgBox box;
        Windows &windows = Windows::instance();
        if (fromDebugMode) {
            enterDebugMode(box);
            mainWindow()->close();
            processDeletes();
        } else {
            // The panel comes up before any main window has existed, so its commands have to be
            // disabled from the start and not only by a window closing.
            windows.Form2.show();
        }
        for (const QString &name : commands)
            QVERIFY2(!command(name)->isEnabled(), qPrintable(name));

        // The panel stays open during this; its buttons have to follow the main window's loading
        // without being shown again.
        windows.Form1.show();
        for (const QString &name : commands)
            QVERIFY2(command(name)->isEnabled(), qPrintable(name));

        // The new window starts from its design values; the commands reach it.
        QCOMPARE(statusLocks(), repeated(4, true));
        // A hidden strip on the window loaded just now proves that the panel does not hold on to
        // the one that was closed.
        click(Form2Controls::Command1);
        QVERIFY(mainWindow()->SSTab1()->isHidden());
        click(Form2Controls::Command3);
        QCOMPARE(lockListLocks(), repeated(22, false));
    }
};

QUORVIL_TEST_MAIN(TestForm2Commands)
#include "tst_form2commands.moc"
