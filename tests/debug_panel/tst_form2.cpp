/*
 * Opens the debug panel the way the unlock does and checks how it looks and behaves as a window:
 * captions, colours, focus order, layout, place on the screen, and what survives closing or a
 * second unlock. Each test starts from unloaded windows with a new message box script and a shown
 * main window, because the unlock begins there. The tests then call enterDebugMode and take the
 * open panel from Windows. Those about closing and showing again first change the panel by hand,
 * so that a reset and a kept state can be told apart.
 */
#include "mainstate.h"
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "windowreset.h"

#include "app/windows.h"
#include "controls/framecontrol.h"
#include "controls/textbox.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"

#include <QPushButton>
#include <QScreen>

namespace {

Form2 *panel()
{
    // Asked for anew at each call, because a panel that is closed and shown again is another
    // object; a pointer kept from before would dangle.
    return Windows::instance().Form2.ifLoaded();
}

} // namespace

// The debug panel as the unlock opens it.
class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panelInitialState_data();
    void panelInitialState();
    void panelWindow();
    void panelTabOrder();
    void panelLayout_data();
    void panelLayout();
    void panelReloadsAfterClosing();
    void panelShownAgainKeepsItsState();
    void panelLiesOnTheScreen();

private:
    void enterDebugMode();

    ScriptedMsgBox *m_box = nullptr;
};

void TestForm2::init()
{
    // The windows live in one shared Windows object, so a window left from elsewhere would bring
    // its state into this test. They are unloaded again in cleanup.
    unloadAllWindows();
    // A new script for each test, so that neither queued answers nor recorded calls carry over.
    m_box = new ScriptedMsgBox;
    Windows::instance().Form1.show();
}

void TestForm2::cleanup()
{
    delete m_box;
    m_box = nullptr;
    unloadAllWindows();
}

void TestForm2::enterDebugMode()
{
    enterDebugModeAnsweringYes(*m_box);
}

void TestForm2::panelInitialState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Command1") << Form2Controls::Command1.string() << true
                              << QStringLiteral("隐藏整个sstab");
    QTest::newRow("Command2") << Form2Controls::Command2.string() << true
                              << QStringLiteral("仅显示tab0");
    QTest::newRow("Command3") << Form2Controls::Command3.string() << true
                              << QStringLiteral("解锁所有文本框");
    // The one button that starts hidden; it only makes sense after Command3 has changed the locks.
    QTest::newRow("Command5") << Form2Controls::Command5.string() << false
                              << QStringLiteral("恢复默认");
    QTest::newRow("Command6") << Form2Controls::Command6.string() << true
                              << QStringLiteral("解锁所有状态栏");
    QTest::newRow("Command7") << Form2Controls::Command7.string() << true
                              << QStringLiteral("状态栏数值归零");
}

void TestForm2::panelInitialState()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QFETCH(QString, caption);

    enterDebugMode();
    QPushButton *button = panel()->control<QPushButton>(name);
    // isHidden reads the button's own flag, so the result does not depend on whether its parents
    // are on the screen.
    QCOMPARE(!button->isHidden(), shown);
    QCOMPARE(button->text(), caption);
    // The commands are enabled here because the main window is loaded; without one they are greyed
    // out.
    QVERIFY(button->isEnabled());

    TextBox *note = panel()->Text1();
    QVERIFY(note->isVisible());
    QVERIFY(note->isLocked());
    QCOMPARE(note->text(), QStringLiteral("更多功能尚未完善..."));
    // Locked has to mean that real key presses change nothing, not only that the flag is set.
    QTest::keyClicks(note, QStringLiteral("abc"));
    QCOMPARE(note->text(), QStringLiteral("更多功能尚未完善..."));
}

void TestForm2::panelWindow()
{
    enterDebugMode();
    Form2 *form = panel();
    QCOMPARE(form->windowTitle(), QStringLiteral("调试模式"));
    QCOMPARE(form->size(), QSize(251, 189));
    // Without a parent the panel is a window of its own and is not destroyed together with the
    // main window.
    QCOMPARE(form->parentWidget(), nullptr);
    // The flags also carry hint bits such as those for the title bar, so only the window type is
    // compared.
    QCOMPARE(form->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    // Equal limits would fix the size. The panel can be resized, which panelLayout depends on.
    QVERIFY(form->minimumSize() != form->maximumSize());
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
    for (const char *frame :
         {Form2Controls::Frame1.name, Form2Controls::Frame2.name, Form2Controls::Frame3.name}) {
        auto *f = form->control<FrameControl>(QString::fromLatin1(frame));
        QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(f->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Keeps the frames out of the Tab order that panelTabOrder walks.
        QCOMPARE(f->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(form->control(Form2Controls::Frame1)->caption(), QStringLiteral("标签页"));
    QCOMPARE(form->control(Form2Controls::Frame2)->caption(), QStringLiteral("文本框"));
    QCOMPARE(form->control(Form2Controls::Frame3)->caption(), QStringLiteral("状态栏"));
    TextBox *note = form->Text1();
    QVERIFY(!note->hasFrame());
    QCOMPARE(note->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(note->palette().color(QPalette::Text), QColor(Qt::white));
}

// Command1 has the focus when the panel opens; Tab walks the buttons in their
// order, with Command5 only while it is shown.
void TestForm2::panelTabOrder()
{
    enterDebugMode();
    Form2 *form = panel();
    form->activateWindow();
    // Qt reports no focus widget while none of the program's windows is active, so the checks
    // below have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->control(Form2Controls::Command1));

    auto walk = [] {
        QStringList order;
        // Each step notes the focused control and then presses Tab. Six controls take part at
        // first, so eight steps go once round and two further, which proves that the order wraps.
        // With Command5 there are seven and one step repeats.
        for (int i = 0; i < 8; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return order;
    };
    QCOMPARE(walk(),
             (QStringList{Form2Controls::Command1.string(), Form2Controls::Command3.string(),
                          Form2Controls::Command6.string(), Form2Controls::Command7.string(),
                          Form2Controls::Command2.string(), Form2Controls::Text1.string(),
                          Form2Controls::Command1.string(), Form2Controls::Command3.string()}));
    // The first walk ends with the focus on Command6, so the second has to be set back to the same
    // starting point.
    form->control(Form2Controls::Command1)->setFocus();
    form->control(Form2Controls::Command5)->setVisible(true);
    QCOMPARE(walk(),
             (QStringList{Form2Controls::Command1.string(), Form2Controls::Command3.string(),
                          Form2Controls::Command5.string(), Form2Controls::Command6.string(),
                          Form2Controls::Command7.string(), Form2Controls::Command2.string(),
                          Form2Controls::Text1.string(), Form2Controls::Command1.string()}));
}

void TestForm2::panelLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place"); // pixels in the container

    // Places are relative to the container, not to the window. Command7 at 8, 48 in Frame3, which
    // itself lies at 128, 8, therefore appears at 136, 56 on the panel.
    QTest::newRow("Frame1") << Form2Controls::Frame1.string() << QStringLiteral("Form2")
                            << QRect(8, 8, 113, 89);
    QTest::newRow("Command1") << Form2Controls::Command1.string() << Form2Controls::Frame1.string()
                              << QRect(8, 16, 97, 25);
    QTest::newRow("Command2") << Form2Controls::Command2.string() << Form2Controls::Frame1.string()
                              << QRect(8, 48, 97, 25);
    QTest::newRow("Frame2") << Form2Controls::Frame2.string() << QStringLiteral("Form2")
                            << QRect(8, 104, 113, 81);
    QTest::newRow("Command3") << Form2Controls::Command3.string() << Form2Controls::Frame2.string()
                              << QRect(8, 16, 97, 25);
    QTest::newRow("Command5") << Form2Controls::Command5.string() << Form2Controls::Frame2.string()
                              << QRect(8, 48, 97, 25);
    QTest::newRow("Frame3") << Form2Controls::Frame3.string() << QStringLiteral("Form2")
                            << QRect(128, 8, 113, 89);
    QTest::newRow("Command6") << Form2Controls::Command6.string() << Form2Controls::Frame3.string()
                              << QRect(8, 16, 97, 25);
    QTest::newRow("Command7") << Form2Controls::Command7.string() << Form2Controls::Frame3.string()
                              << QRect(8, 48, 97, 25);
    QTest::newRow("Text1") << Form2Controls::Text1.string() << QStringLiteral("Form2")
                           << QRect(128, 112, 121, 25);
}

// Every control at its place, before and after the panel is resized or
// maximised: nothing follows the window's size.
void TestForm2::panelLayout()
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
    // Makes sure the window took the new size; if it had refused, the unchanged geometry below
    // would prove nothing.
    QCOMPARE(form->size(), QSize(600, 500));
    QCOMPARE(control->geometry(), place);
    // Smaller than the controls need: they are cut off at the edge rather than moved or squeezed.
    form->resize(120, 80);
    QCOMPARE(control->geometry(), place);
    form->showMaximized();
    QCOMPARE(control->geometry(), place);
}

void TestForm2::panelReloadsAfterClosing()
{
    enterDebugMode();
    // QPointer turns null when the panel is destroyed, which is how the test sees that closing
    // deletes it and does not merely hide it.
    QPointer<Form2> first = panel();
    // Everything that the panel can change about itself is set away from its starting value, so
    // that anything kept over the reload would show below.
    first->control(Form2Controls::Command1)->setText(QStringLiteral("显示整个sstab"));
    first->control(Form2Controls::Command2)->setText(QStringLiteral("显示所有标签页"));
    first->control(Form2Controls::Command3)->setText(QStringLiteral("锁定所有文本框"));
    first->control(Form2Controls::Command6)->setText(QStringLiteral("锁定所有状态栏"));
    first->control(Form2Controls::Command5)->setVisible(true);
    first->Text1()->setLocked(false);
    Windows::instance().Form1.get()->control(Form1Controls::mem2)->setText(QStringLiteral("kept"));
    // Taken after mem2 is written, so that a reload which resets the main window's fields is
    // noticed as well.
    const MainState main = mainState();

    first->close();
    // The deletion is deferred; without this step the old panel would still exist at the next
    // check.
    processDeletes();
    QVERIFY(first.isNull());
    QVERIFY(!Windows::instance().Form2.isLoaded());

    // Shown directly and not through the unlock, which itself writes to the main window and would
    // spoil the comparison with the snapshot.
    Windows::instance().Form2.show();
    Form2 *second = panel();
    QVERIFY(second->isVisible());
    QCOMPARE(second->control(Form2Controls::Command1)->text(), QStringLiteral("隐藏整个sstab"));
    QCOMPARE(second->control(Form2Controls::Command2)->text(), QStringLiteral("仅显示tab0"));
    QCOMPARE(second->control(Form2Controls::Command3)->text(), QStringLiteral("解锁所有文本框"));
    QCOMPARE(second->control(Form2Controls::Command6)->text(), QStringLiteral("解锁所有状态栏"));
    QVERIFY(second->control(Form2Controls::Command5)->isHidden());
    QVERIFY(second->Text1()->isLocked());
    QCOMPARE(mainState(), main);
}

void TestForm2::panelShownAgainKeepsItsState()
{
    enterDebugMode();
    Form2 *form = panel();
    form->control(Form2Controls::Command1)->setText(QStringLiteral("显示整个sstab"));
    form->control(Form2Controls::Command3)->setText(QStringLiteral("锁定所有文本框"));
    form->control(Form2Controls::Command5)->setVisible(true);
    form->Text1()->setLocked(false);

    // A second unlock while the panel is open. It must bring up the same object and leave its
    // captions, Command5 and the note's lock as they are.
    enterDebugMode();

    QCOMPARE(panel(), form);
    QCOMPARE(form->control(Form2Controls::Command1)->text(), QStringLiteral("显示整个sstab"));
    QCOMPARE(form->control(Form2Controls::Command3)->text(), QStringLiteral("锁定所有文本框"));
    QVERIFY(!form->control(Form2Controls::Command5)->isHidden());
    QVERIFY(!form->Text1()->isLocked());
}

// The test screen is smaller than the stored place needs.
void TestForm2::panelLiesOnTheScreen()
{
    enterDebugMode();
    Form2 *form = panel();
    const QRect available = form->screen()->availableGeometry();
    // Checks the premise: if the stored place fitted on this screen, the next check would pass
    // even without any correction.
    QVERIFY(!available.contains(QRect(1549, 800, 251, 189)));
    // The frame geometry includes the title bar and borders, so the whole window has to be on the
    // screen and not just its contents.
    QVERIFY2(available.contains(form->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(form->frameGeometry().x())
                            .arg(form->frameGeometry().y())
                            .arg(form->frameGeometry().width())
                            .arg(form->frameGeometry().height())));
}

QUORVIL_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
