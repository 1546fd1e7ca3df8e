#include "../platform/messageboxprobe.h"
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "windowreset.h"

#include "about/frmabout.h"
#include "app/tabstrip.h"
#include "app/twips.h"
#include "app/windows.h"
#include "controls/clicklabel.h"
#include "controls/framecontrol.h"
#include "controls/textbox.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"

#include <QPushButton>
#include <QScreen>

namespace {

const QString debugPrompt =
    QStringLiteral("是否确定开启调试模式？注意：更改调试模式中任何数值皆可能令程序崩溃，"
                   "点击“是”表示您愿意承担调试模式带来的不稳定，如拒绝，请点击“否”");

const QStringList statusFields{"mem1", "mem2", "mem3", "mem4"};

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
    return mainWindow()->textBox(name);
}
bool menuShown()
{
    return !mainWindow()->settings()->isHidden();
}

void clickPicture(const char *name)
{
    QTest::mouseClick(mainWindow()->picture(QString::fromLatin1(name)), Qt::LeftButton);
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAbout()
{
    if (about()) {
        about()->close();
        processDeletes();
    }
}

// What the About entry may change on the main window besides mem4 and the menu.
struct MainState
{
    QList<bool> pages;
    QList<bool> fieldsShown;
    QList<bool> fieldsLocked;
    QStringList texts;
    bool stripShown;

    bool operator==(const MainState &) const = default;
};

char *toString(const MainState &state)
{
    auto bits = [](const QList<bool> &list) {
        QString out;
        for (bool b : list)
            out += b ? u'1' : u'0';
        return out;
    };
    return QTest::toString(QStringLiteral("pages %1, shown %2, locked %3, texts [%4], strip %5")
                               .arg(bits(state.pages), bits(state.fieldsShown),
                                    bits(state.fieldsLocked), state.texts.join(u'|'))
                               .arg(state.stripShown));
}

MainState mainState()
{
    MainState state;
    for (qint16 i = 0; i < TabStrip::tabCount; ++i)
        state.pages.append(mainWindow()->SSTab1()->TabVisible(i));
    for (const QString &name : statusFields) {
        state.fieldsShown.append(!field(name)->isHidden());
        state.fieldsLocked.append(field(name)->isLocked());
        state.texts.append(field(name)->text());
    }
    state.stripShown = !mainWindow()->SSTab1()->isHidden();
    return state;
}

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

    // The debug panel as the unlock opens it
    void panelInitialState_data();
    void panelInitialState();
    void panelWindow();
    void panelTabOrder();
    void panelLayout_data();
    void panelLayout();
    void panelReloadsAfterClosing();
    void panelShownAgainKeepsItsState();
    void placeOnScreen_data();
    void placeOnScreen();
    void panelLiesOnTheScreen();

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
    field(QStringLiteral("mem4"))->setText(QStringLiteral("4"));
    m_box->enqueue(MsgBox::Yes);
    mainWindow()->info_Click();
    m_box->clear();
}

void TestSettingsMenu::gearTogglesTheMenuOnly()
{
    const MainState before = mainState();
    QVERIFY(!menuShown());
    clickPicture("set");
    QVERIFY(menuShown());
    QVERIFY(mainWindow()->picture(QStringLiteral("info"))->isVisible());
    clickPicture("set");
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
    QCOMPARE(field(QStringLiteral("mem4"))->text(), QString());

    FrmAbout *firstAbout = nullptr;
    for (int click = 1; click <= 4; ++click) {
        clickPicture("set");
        QVERIFY(mainWindow()->picture(QStringLiteral("info"))->isVisible());
        clickPicture("info");
        QCOMPARE(field(QStringLiteral("mem4"))->text(), QString::number(click));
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

    clickPicture("set");
    m_box->enqueue(answer);
    clickPicture("info");
    QCOMPARE(m_box->calls().size(), 1);
    QCOMPARE(m_box->calls().at(0).prompt, debugPrompt);
    QCOMPARE(m_box->calls().at(0).style, int(MsgBox::YesNo));
    QCOMPARE(m_box->calls().at(0).title, QStringLiteral("warning!!!"));
    QCOMPARE(field(QStringLiteral("mem4"))->text(), QStringLiteral("4"));
    if (answer == MsgBox::Yes) {
        expected = debugModeOf(expected);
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
    if (!menuShown())
        clickPicture("set");
    m_box->clear();
    clickPicture("info");
    QCOMPARE(m_box->calls().size(), 1);
    QCOMPARE(field(QStringLiteral("mem4"))->text(), QStringLiteral("4"));
}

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
    QTest::newRow("blank, 12abc") << QStringLiteral(" 12abc") << no << QStringLiteral(" 12abc");
    QTest::newRow("1 2 reads 12") << QStringLiteral("1 2") << no << QStringLiteral("1 2");
    QTest::newRow("&HFFFF is -1") << QStringLiteral("&HFFFF") << 0 << QStringLiteral("0");
    QTest::newRow("&O3") << QStringLiteral("&O3") << 0 << QStringLiteral("4");
    QTest::newRow("+2 loses its sign") << QStringLiteral("+2") << 0 << QStringLiteral("3");
    QTest::newRow("exponent") << QStringLiteral("3e-1") << 0 << QStringLiteral("1");
    QTest::newRow("32766, the last that advances")
        << QStringLiteral("32766") << no << QStringLiteral("32766");
    QTest::newRow("32767") << QStringLiteral("32767") << yes << QStringLiteral("32767");
    QTest::newRow("huge") << QStringLiteral("99999999999") << no << QStringLiteral("99999999999");
    QTest::newRow("beyond double") << QStringLiteral("1e999") << yes << QStringLiteral("1e999");
    QTest::newRow("-32768") << QStringLiteral("-32768") << 0 << QStringLiteral("-32767");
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

    field(QStringLiteral("mem4"))->setText(mem4);
    clickPicture("set");
    MainState expected = mainState();
    expected.texts[3] = written;
    if (answer)
        m_box->enqueue(answer);

    clickPicture("info");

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

    delete m_box;
    m_box = nullptr;
    field(QStringLiteral("mem4"))->setText(QStringLiteral("4"));
    clickPicture("set");
    MessageBoxProbe probe(MessageBoxProbe::Action(action), button, Qt::Key(key));
    clickPicture("info");

    QVERIFY(probe.seen().found);
    QVERIFY(!probe.seen().forcedClose);
    QCOMPARE(probe.seen().text, debugPrompt);
    QCOMPARE(probe.seen().text.size(), 67);
    QCOMPARE(probe.seen().title, QStringLiteral("warning!!!"));
    QCOMPARE(probe.seen().buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    QCOMPARE(probe.seen().defaultButton, QStringLiteral("是"));
    QCOMPARE(probe.seen().icon, QMessageBox::NoIcon);
    QCOMPARE(probe.seen().modality, Qt::ApplicationModal);

    QCOMPARE(field(QStringLiteral("mem4"))->text(), QStringLiteral("4"));
    QCOMPARE(bool(panel()), yes);
    QCOMPARE(bool(about()), !yes);
    QCOMPARE(menuShown(), yes);
}

void TestSettingsMenu::yesShowsEveryPageButNotTheStrip()
{
    TabStrip *strip = mainWindow()->SSTab1();
    for (qint16 i = 0; i < TabStrip::tabCount; ++i)
        strip->setTabVisible(i, i % 3 == 0);
    strip->setVisible(false);
    field(QStringLiteral("mem4"))->setText(QStringLiteral("4"));
    const MainState before = mainState();

    enterDebugMode();

    MainState expected = debugModeOf(before);
    QCOMPARE(mainState(), expected);
    QVERIFY(strip->isHidden());
    QVERIFY(panel());
}

void TestSettingsMenu::onlyMem1TakesTyping()
{
    enterDebugMode();
    QCOMPARE(field(QStringLiteral("mem4"))->text(), QStringLiteral("4"));
    for (const QString &name : statusFields) {
        QVERIFY(field(name)->isVisible());
        const QString before = field(name)->text();
        QTest::keyClicks(field(name), QStringLiteral("7"));
        const QString expected =
            name == QStringLiteral("mem1") ? before + QStringLiteral("7") : before;
        QCOMPARE(field(name)->text(), expected);
    }
}

void TestSettingsMenu::panelInitialState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Command1") << QStringLiteral("Command1") << true
                              << QStringLiteral("隐藏整个sstab");
    QTest::newRow("Command2") << QStringLiteral("Command2") << true << QStringLiteral("仅显示tab0");
    QTest::newRow("Command3") << QStringLiteral("Command3") << true
                              << QStringLiteral("解锁所有文本框");
    QTest::newRow("Command5") << QStringLiteral("Command5") << false << QStringLiteral("恢复默认");
    QTest::newRow("Command6") << QStringLiteral("Command6") << true
                              << QStringLiteral("解锁所有状态栏");
    QTest::newRow("Command7") << QStringLiteral("Command7") << true
                              << QStringLiteral("状态栏数值归零");
}

void TestSettingsMenu::panelInitialState()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QFETCH(QString, caption);

    enterDebugMode();
    QPushButton *button = panel()->button(name);
    QCOMPARE(!button->isHidden(), shown);
    QCOMPARE(button->text(), caption);
    QVERIFY(button->isEnabled());

    TextBox *note = panel()->Text1();
    QVERIFY(note->isVisible());
    QVERIFY(note->isLocked());
    QCOMPARE(note->text(), QStringLiteral("更多功能尚未完善..."));
    QTest::keyClicks(note, QStringLiteral("abc"));
    QCOMPARE(note->text(), QStringLiteral("更多功能尚未完善..."));
}

void TestSettingsMenu::panelWindow()
{
    enterDebugMode();
    Form2 *form = panel();
    QCOMPARE(form->windowTitle(), QStringLiteral("调试模式"));
    QCOMPARE(form->size(), QSize(251, 189));
    QCOMPARE(form->parentWidget(), nullptr);
    QCOMPARE(form->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(form->minimumSize() != form->maximumSize());
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
    for (const char *frame : {"Frame1", "Frame2", "Frame3"}) {
        auto *f = form->control<FrameControl>(QString::fromLatin1(frame));
        QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(f->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(f->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(form->control<FrameControl>(QStringLiteral("Frame1"))->caption(),
             QStringLiteral("标签页"));
    QCOMPARE(form->control<FrameControl>(QStringLiteral("Frame2"))->caption(),
             QStringLiteral("文本框"));
    QCOMPARE(form->control<FrameControl>(QStringLiteral("Frame3"))->caption(),
             QStringLiteral("状态栏"));
    TextBox *note = form->Text1();
    QVERIFY(!note->hasFrame());
    QCOMPARE(note->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(note->palette().color(QPalette::Text), QColor(Qt::white));
}

// Command1 has the focus when the panel opens; Tab walks the buttons in their
// order, with Command5 only while it is shown.
void TestSettingsMenu::panelTabOrder()
{
    enterDebugMode();
    Form2 *form = panel();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->button(QStringLiteral("Command1")));

    auto walk = [] {
        QStringList order;
        for (int i = 0; i < 8; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return order;
    };
    QCOMPARE(walk(),
             (QStringList{"Command1", "Command3", "Command6", "Command7", "Command2", "Text1",
                          "Command1", "Command3"}));
    form->button(QStringLiteral("Command1"))->setFocus();
    form->button(QStringLiteral("Command5"))->setVisible(true);
    QCOMPARE(walk(),
             (QStringList{"Command1", "Command3", "Command5", "Command6", "Command7", "Command2",
                          "Text1", "Command1"}));
}

void TestSettingsMenu::panelLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place"); // pixels in the container

    QTest::newRow("Frame1") << QStringLiteral("Frame1") << QStringLiteral("Form2")
                            << QRect(8, 8, 113, 89);
    QTest::newRow("Command1") << QStringLiteral("Command1") << QStringLiteral("Frame1")
                              << QRect(8, 16, 97, 25);
    QTest::newRow("Command2") << QStringLiteral("Command2") << QStringLiteral("Frame1")
                              << QRect(8, 48, 97, 25);
    QTest::newRow("Frame2") << QStringLiteral("Frame2") << QStringLiteral("Form2")
                            << QRect(8, 104, 113, 81);
    QTest::newRow("Command3") << QStringLiteral("Command3") << QStringLiteral("Frame2")
                              << QRect(8, 16, 97, 25);
    QTest::newRow("Command5") << QStringLiteral("Command5") << QStringLiteral("Frame2")
                              << QRect(8, 48, 97, 25);
    QTest::newRow("Frame3") << QStringLiteral("Frame3") << QStringLiteral("Form2")
                            << QRect(128, 8, 113, 89);
    QTest::newRow("Command6") << QStringLiteral("Command6") << QStringLiteral("Frame3")
                              << QRect(8, 16, 97, 25);
    QTest::newRow("Command7") << QStringLiteral("Command7") << QStringLiteral("Frame3")
                              << QRect(8, 48, 97, 25);
    QTest::newRow("Text1") << QStringLiteral("Text1") << QStringLiteral("Form2")
                           << QRect(128, 112, 121, 25);
}

// Every control at its place, before and after the panel is resized or
// maximised: nothing follows the window's size.
void TestSettingsMenu::panelLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, place);

    enterDebugMode();
    Form2 *form = panel();
    QWidget *control = form->control(name);
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), place);

    form->resize(600, 500);
    QCOMPARE(form->size(), QSize(600, 500));
    QCOMPARE(control->geometry(), place);
    form->resize(120, 80);
    QCOMPARE(control->geometry(), place);
    form->showMaximized();
    QCOMPARE(control->geometry(), place);
}

void TestSettingsMenu::panelReloadsAfterClosing()
{
    enterDebugMode();
    QPointer<Form2> first = panel();
    first->button(QStringLiteral("Command1"))->setText(QStringLiteral("显示整个sstab"));
    first->button(QStringLiteral("Command2"))->setText(QStringLiteral("显示所有标签页"));
    first->button(QStringLiteral("Command3"))->setText(QStringLiteral("锁定所有文本框"));
    first->button(QStringLiteral("Command6"))->setText(QStringLiteral("锁定所有状态栏"));
    first->button(QStringLiteral("Command5"))->setVisible(true);
    first->Text1()->setLocked(false);
    field(QStringLiteral("mem2"))->setText(QStringLiteral("kept"));
    const MainState main = mainState();

    first->close();
    processDeletes();
    QVERIFY(first.isNull());
    QVERIFY(!Windows::instance().Form2.isLoaded());

    Windows::instance().Form2.show();
    Form2 *second = panel();
    QVERIFY(second->isVisible());
    QCOMPARE(second->button(QStringLiteral("Command1"))->text(), QStringLiteral("隐藏整个sstab"));
    QCOMPARE(second->button(QStringLiteral("Command2"))->text(), QStringLiteral("仅显示tab0"));
    QCOMPARE(second->button(QStringLiteral("Command3"))->text(), QStringLiteral("解锁所有文本框"));
    QCOMPARE(second->button(QStringLiteral("Command6"))->text(), QStringLiteral("解锁所有状态栏"));
    QVERIFY(second->button(QStringLiteral("Command5"))->isHidden());
    QVERIFY(second->Text1()->isLocked());
    QCOMPARE(mainState(), main);
}

void TestSettingsMenu::panelShownAgainKeepsItsState()
{
    enterDebugMode();
    Form2 *form = panel();
    form->button(QStringLiteral("Command1"))->setText(QStringLiteral("显示整个sstab"));
    form->button(QStringLiteral("Command3"))->setText(QStringLiteral("锁定所有文本框"));
    form->button(QStringLiteral("Command5"))->setVisible(true);
    form->Text1()->setLocked(false);

    enterDebugMode();

    QCOMPARE(panel(), form);
    QCOMPARE(form->button(QStringLiteral("Command1"))->text(), QStringLiteral("显示整个sstab"));
    QCOMPARE(form->button(QStringLiteral("Command3"))->text(), QStringLiteral("锁定所有文本框"));
    QVERIFY(!form->button(QStringLiteral("Command5"))->isHidden());
    QVERIFY(!form->Text1()->isLocked());
}

void TestSettingsMenu::placeOnScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("placed");

    const QMargins none;
    const QMargins titleBar(4, 30, 4, 4);
    QTest::newRow("fits on 1920 x 1080")
        << QRect(0, 0, 1920, 1080) << titleBar << QPoint(1549, 800);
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
    QTest::newRow("screen smaller than the panel")
        << QRect(0, 0, 200, 150) << titleBar << QPoint(4, 30);
}

void TestSettingsMenu::placeOnScreen()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, placed);

    const QRect stored(QPoint(1549, 800), QSize(251, 189));
    const QRect result = Form2::placeOnScreen(stored, frame, available);
    QCOMPARE(result, QRect(placed, stored.size()));
    if (available.width() >= 251 + frame.left() + frame.right()
        && available.height() >= 189 + frame.top() + frame.bottom())
        QVERIFY(available.contains(result.marginsAdded(frame)));
}

// The test screen is smaller than the stored place needs.
void TestSettingsMenu::panelLiesOnTheScreen()
{
    enterDebugMode();
    Form2 *form = panel();
    const QRect available = form->screen()->availableGeometry();
    QVERIFY(!available.contains(QRect(1549, 800, 251, 189)));
    QVERIFY2(available.contains(form->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(form->frameGeometry().x())
                            .arg(form->frameGeometry().y())
                            .arg(form->frameGeometry().width())
                            .arg(form->frameGeometry().height())));
}

QUORVIL_TEST_MAIN(TestSettingsMenu)
#include "tst_settingsmenu.moc"
