/*
 * Clicks through the main window's settings menu and checks what follows: the menu opening and
 * closing, the counter text in mem4, the About window, and the prompt that leads to debug mode.
 * ScriptedMsgBox supplies the prompt's answer and records its calls, so an answer has to be queued
 * before the click that asks. Tests take a mainState() snapshot, turn it into the expected result,
 * with debugModeOf() after Yes, and compare it with a later snapshot. realPrompt() removes the
 * scripted box and works on the real one.
 */
#include "mainstate.h"
#include "messageboxprobe.h"
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "windowreset.h"

#include "about/frmabout.h"
#include "app/windows.h"
#include "controls/clicklabel.h"
#include "controls/framecontrol.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/twips.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"

#include <QPushButton>
#include <QScreen>

namespace {

const QString debugPrompt =
    QStringLiteral("是否确定开启调试模式？注意：更改调试模式中任何数值皆可能令程序崩溃，"
                   "点击“是”表示您愿意承担调试模式带来的不稳定，如拒绝，请点击“否”");

const QStringList statusFields{Form1Controls::mem1.string(), Form1Controls::mem2.string(),
                               Form1Controls::mem3.string(), Form1Controls::mem4.string()};

Form1 *mainWindow()
{
    return Windows::instance().Form1.get();
}
Form2 *panel()
{
    return Windows::instance().Form2.ifLoaded();
}
FrmAbout *about()
{
    return Windows::instance().frmAbout.ifLoaded();
}
TextBox *field(const QString &name)
{
    return mainWindow()->control<TextBox>(name);
}
// Uses isHidden(), the widget's own flag, so the answer does not depend on whether its parents are
// on screen.
bool menuShown()
{
    return !mainWindow()->settings()->isHidden();
}

void clickPicture(const ControlName<ClickLabel> &name)
{
    QTest::mouseClick(mainWindow()->control(name), Qt::LeftButton);
}

// Closing alone may leave the object alive until its deferred deletion runs, so processDeletes()
// follows. The checks that about() is null after Yes depend on this.
void closeAbout()
{
    if (about()) {
        about()->close();
        processDeletes();
    }
}

// Takes the state by value and returns what it must be after Yes: pages on, fields shown and the
// first field, mem1, unlocked. Texts and the other locks stay as passed in, so a comparison also
// catches debug mode changing those.
MainState debugModeOf(MainState state)
{
    state.pages.fill(true);
    state.fieldsShown.fill(true);
    state.fieldsLocked[0] = false;
    return state;
}

} // namespace

class TestSettingsMenu : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each data row, so no row
    // inherits windows, counter text or queued answers.
    void init();
    void cleanup();

    // The settings menu and the About entry
    void gearTogglesTheMenuOnly();
    void clickByClickFromStartup_data();
    void clickByClickFromStartup();
    void aboutEntry_data();
    void aboutEntry();
    void realPrompt_data();
    void realPrompt();
    void yesShowsEveryPageButNotTheStrip();
    void onlyMem1TakesTyping();

private:
    void enterDebugMode();

    ScriptedMsgBox *m_box = nullptr;
};

void TestSettingsMenu::init()
{
    unloadAllWindows();
    m_box = new ScriptedMsgBox;
    Windows::instance().Form1.show();
}

void TestSettingsMenu::cleanup()
{
    delete m_box;
    m_box = nullptr;
    unloadAllWindows();
}

void TestSettingsMenu::enterDebugMode()
{
    enterDebugModeAnsweringYes(*m_box);
}

void TestSettingsMenu::gearTogglesTheMenuOnly()
{
    const MainState before = mainState();
    QVERIFY(!menuShown());
    clickPicture(Form1Controls::set);
    QVERIFY(menuShown());
    QVERIFY(mainWindow()->control(Form1Controls::info)->isVisible());
    clickPicture(Form1Controls::set);
    QVERIFY(!menuShown());
    QCOMPARE(mainState(), before);
    QVERIFY(!about());
    QVERIFY(!panel());
    QVERIFY(m_box->calls().isEmpty());
}

void TestSettingsMenu::clickByClickFromStartup_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgBox::Yes);
    QTest::newRow("No") << int(MsgBox::No);
}

// Four About clicks count "1" to "4"; the fifth asks, and so does the sixth.
void TestSettingsMenu::clickByClickFromStartup()
{
    QFETCH(int, answer);
    const MainState startup = mainState();
    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QString());

    FrmAbout *firstAbout = nullptr;
    // Each round has to open the menu again, because the click on info closes it. With click = 3,
    // mem4 goes from "2" to "3" and nothing is asked.
    for (int click = 1; click <= 4; ++click) {
        clickPicture(Form1Controls::set);
        QVERIFY(mainWindow()->control(Form1Controls::info)->isVisible());
        clickPicture(Form1Controls::info);
        QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QString::number(click));
        QVERIFY(about());
        QVERIFY(about()->isVisible());
        if (click == 1)
            firstAbout = about();
        QCOMPARE(about(), firstAbout); // still open: the one instance
        QVERIFY(!menuShown());
        QVERIFY(!panel());
        QVERIFY(m_box->calls().isEmpty());
    }
    closeAbout();

    MainState expected = mainState();
    QCOMPARE(expected.texts, (QStringList{QString(), QString(), QString(), QStringLiteral("4")}));
    QCOMPARE(expected.pages, startup.pages);

    clickPicture(Form1Controls::set);
    m_box->enqueue(answer);
    clickPicture(Form1Controls::info);
    QCOMPARE(m_box->calls().size(), 1);
    QCOMPARE(m_box->calls().at(0).prompt, debugPrompt);
    QCOMPARE(m_box->calls().at(0).style, int(MsgBox::YesNo));
    QCOMPARE(m_box->calls().at(0).title, QStringLiteral("warning!!!"));
    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QStringLiteral("4"));
    if (answer == MsgBox::Yes) {
        expected = debugModeOf(expected);
        // Yes leaves the menu open, No closes it. The snapshot was taken with the menu closed and
        // has to match in both cases, so the menu needs these checks of its own.
        QVERIFY(menuShown());
        QVERIFY(!about());
        QVERIFY(panel());
        QVERIFY(panel()->isVisible());
    } else {
        QVERIFY(!menuShown());
        QVERIFY(about());
        QVERIFY(about()->isVisible());
        QVERIFY(!panel());
    }
    QCOMPARE(mainState(), expected);

    closeAbout();
    // set toggles the menu, so clicking it without this condition would close the menu that Yes
    // has left open.
    if (!menuShown())
        clickPicture(Form1Controls::set);
    // Drops the recorded call, so a size of 1 below means that the sixth click asked again. No
    // answer is queued, so only the question and the unchanged mem4 are checked.
    m_box->clear();
    clickPicture(Form1Controls::info);
    QCOMPARE(m_box->calls().size(), 1);
    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QStringLiteral("4"));
}

// The text is read as a number, rounded with halves going to the even neighbour, and increased by
// one. A result below 5 is written back; otherwise the prompt comes and the text stays as it was.
// So "2.5" gives 2 and "3" is written, while "3.5" gives 4, and the resulting 5 asks.
void TestSettingsMenu::aboutEntry_data()
{
    QTest::addColumn<QString>("mem4");
    QTest::addColumn<int>("answer"); // 0: no prompt expected
    QTest::addColumn<QString>("written");

    const int no = MsgBox::No;
    const int yes = MsgBox::Yes;
    QTest::newRow("empty") << QString() << 0 << QStringLiteral("1");
    QTest::newRow("3") << QStringLiteral("3") << 0 << QStringLiteral("4");
    QTest::newRow("4, Yes") << QStringLiteral("4") << yes << QStringLiteral("4");
    QTest::newRow("4, No") << QStringLiteral("4") << no << QStringLiteral("4");
    QTest::newRow("4.5 rounds to 4") << QStringLiteral("4.5") << no << QStringLiteral("4.5");
    QTest::newRow("3.5 rounds to 4") << QStringLiteral("3.5") << yes << QStringLiteral("3.5");
    QTest::newRow("2.5 rounds to 2") << QStringLiteral("2.5") << 0 << QStringLiteral("3");
    QTest::newRow("3.4999 rounds to 3") << QStringLiteral("3.4999") << 0 << QStringLiteral("4");
    QTest::newRow("-2.5 rounds to -2") << QStringLiteral("-2.5") << 0 << QStringLiteral("-1");
    QTest::newRow("-0.4 rounds to 0") << QStringLiteral("-0.4") << 0 << QStringLiteral("1");
    QTest::newRow("-7") << QStringLiteral("-7") << 0 << QStringLiteral("-6");
    QTest::newRow("abc") << QStringLiteral("abc") << 0 << QStringLiteral("1");
    QTest::newRow("one blank") << QStringLiteral(" ") << 0 << QStringLiteral("1");
    // Reading skips blanks and stops at the first character that cannot belong to a number: 12 is
    // read, 13 asks, and the text is kept as typed.
    QTest::newRow("blank, 12abc") << QStringLiteral(" 12abc") << no << QStringLiteral(" 12abc");
    QTest::newRow("1 2 reads 12") << QStringLiteral("1 2") << no << QStringLiteral("1 2");
    // Read as a signed 16-bit value, FFFF is -1, and adding one writes "0".
    QTest::newRow("&HFFFF is -1") << QStringLiteral("&HFFFF") << 0 << QStringLiteral("0");
    QTest::newRow("&O3") << QStringLiteral("&O3") << 0 << QStringLiteral("4");
    QTest::newRow("+2 loses its sign") << QStringLiteral("+2") << 0 << QStringLiteral("3");
    QTest::newRow("exponent") << QStringLiteral("3e-1") << 0 << QStringLiteral("1");
    // From here on the rows sit at the limits of a signed 16-bit integer: 32766 plus one just
    // fits, and larger values must still reach the prompt.
    QTest::newRow("32766, the last that advances")
        << QStringLiteral("32766") << no << QStringLiteral("32766");
    QTest::newRow("32767") << QStringLiteral("32767") << yes << QStringLiteral("32767");
    QTest::newRow("huge") << QStringLiteral("99999999999") << no << QStringLiteral("99999999999");
    QTest::newRow("beyond double") << QStringLiteral("1e999") << yes << QStringLiteral("1e999");
    QTest::newRow("-32768") << QStringLiteral("-32768") << 0 << QStringLiteral("-32767");
    // Held at the lower limit: -99999 becomes -32768, and one more is -32767.
    QTest::newRow("very negative counts as -32768")
        << QStringLiteral("-99999") << 0 << QStringLiteral("-32767");
    QTest::newRow("below double") << QStringLiteral("-1e999") << 0 << QStringLiteral("-32767");
}

// The decision table: below 5 the About window, otherwise the prompt, and on
// Yes debug mode; mem4 only changes without a prompt.
void TestSettingsMenu::aboutEntry()
{
    QFETCH(QString, mem4);
    QFETCH(int, answer);
    QFETCH(QString, written);

    mainWindow()->control(Form1Controls::mem4)->setText(mem4);
    clickPicture(Form1Controls::set);
    MainState expected = mainState();
    // texts[3] is mem4. On prompted rows written equals the starting text, so the prompt must
    // leave the field alone.
    expected.texts[3] = written;
    // 0 marks a row without a prompt, so the MsgBox answers must be non-zero.
    if (answer)
        m_box->enqueue(answer);

    clickPicture(Form1Controls::info);

    QCOMPARE(m_box->calls().size(), answer ? 1 : 0);
    if (answer == MsgBox::Yes) {
        expected = debugModeOf(expected);
        QVERIFY(!about());
        QVERIFY(panel() && panel()->isVisible());
        QVERIFY(menuShown());
    } else {
        QVERIFY(about() && about()->isVisible());
        QVERIFY(!panel());
        QVERIFY(!menuShown());
    }
    QCOMPARE(mainState(), expected);
}

// Enter has to count as Yes because 是 is the default button; Escape and closing the box have to
// count as No.
void TestSettingsMenu::realPrompt_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");

    using P = MessageBoxProbe;
    QTest::newRow("click 是") << int(P::Click) << QStringLiteral("是") << 0 << true;
    QTest::newRow("Enter") << int(P::Key) << QString() << int(Qt::Key_Return) << true;
    QTest::newRow("click 否") << int(P::Click) << QStringLiteral("否") << 0 << false;
    QTest::newRow("Escape") << int(P::Key) << QString() << int(Qt::Key_Escape) << false;
    QTest::newRow("close box") << int(P::Close) << QString() << 0 << false;
}

// The prompt on the real message box, answered as a person would.
void TestSettingsMenu::realPrompt()
{
    QFETCH(int, action);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, yes);

    // The scripted box has to go before the click, or it would answer in place of the real one.
    // The null keeps cleanup() from deleting it twice.
    delete m_box;
    m_box = nullptr;
    mainWindow()->control(Form1Controls::mem4)->setText(QStringLiteral("4"));
    clickPicture(Form1Controls::set);
    // Set up before the click, since the click does not return until the box has been answered.
    MessageBoxProbe probe(MessageBoxProbe::Action(action), button, Qt::Key(key));
    clickPicture(Form1Controls::info);

    QVERIFY(probe.seen().found);
    QVERIFY(!probe.seen().forcedClose);
    QCOMPARE(probe.seen().text, debugPrompt);
    QCOMPARE(probe.seen().text.size(), 67);
    QCOMPARE(probe.seen().title, QStringLiteral("warning!!!"));
    QCOMPARE(probe.seen().buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    QCOMPARE(probe.seen().defaultButton, QStringLiteral("是"));
    QCOMPARE(probe.seen().icon, QMessageBox::NoIcon);
    QCOMPARE(probe.seen().modality, Qt::ApplicationModal);

    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QStringLiteral("4"));
    QCOMPARE(bool(panel()), yes);
    QCOMPARE(bool(about()), !yes);
    QCOMPARE(menuShown(), yes);
}

// Starts from a mixed state: pages 0, 3 and so on are shown, the others hidden, and the strip as a
// whole is hidden. Debug mode must turn the pages on without showing the strip.
void TestSettingsMenu::yesShowsEveryPageButNotTheStrip()
{
    TabStrip *strip = mainWindow()->SSTab1();
    for (qint16 i = 0; i < TabStrip::tabCount; ++i)
        strip->setTabVisible(i, i % 3 == 0);
    strip->setVisible(false);
    mainWindow()->control(Form1Controls::mem4)->setText(QStringLiteral("4"));
    const MainState before = mainState();

    enterDebugMode();

    MainState expected = debugModeOf(before);
    QCOMPARE(mainState(), expected);
    QVERIFY(strip->isHidden());
    QVERIFY(panel());
}

// A locked field must ignore the key: mem4 keeps "4" and does not become "47". This is the typing
// side of fieldsLocked[0] in debugModeOf().
void TestSettingsMenu::onlyMem1TakesTyping()
{
    enterDebugMode();
    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QStringLiteral("4"));
    for (const QString &name : statusFields) {
        QVERIFY(field(name)->isVisible());
        const QString before = field(name)->text();
        QTest::keyClicks(field(name), QStringLiteral("7"));
        const QString expected =
            name == Form1Controls::mem1.string() ? before + QStringLiteral("7") : before;
        QCOMPARE(field(name)->text(), expected);
    }
}

QUORVIL_TEST_MAIN(TestSettingsMenu)
#include "tst_settingsmenu.moc"
