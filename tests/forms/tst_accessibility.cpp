/*
 * Checks what the main, About and debug windows offer through Qt's accessibility layer: names,
 * descriptions, roles and the press action. The data-driven tests find a control by object name in
 * a window held by the Windows singleton and query its interface. The behaviour tests go through
 * press() and then look at the menu, the mem4 text, the loaded windows or the recorded message
 * boxes. The windows are shared by the whole process, so they are unloaded before and after each
 * test; Accessibility::install() runs once ahead of them all.
 */
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "windowreset.h"

#include "about/frmabout.h"
#include "app/windows.h"
#include "browser/browserpane.h"
#include "controls/clicklabel.h"
#include "controls/framecontrol.h"
#include "controls/textbox.h"
#include "debug_panel/form2.h"
#include "forms/accessibility.h"
#include "main_window/form1.h"

#include <QAccessible>
#include <QDialog>
#include <QSignalSpy>

namespace {

// An interface that exists but is no longer valid comes back as null too, so callers need a single
// check. Qt's accessibility cache owns the result; callers must not delete it.
QAccessibleInterface *accessible(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface && iface->isValid() ? iface : nullptr;
}

// What assistive technology does to press a control, and the event loop
// turn after which the press has taken effect.
void press(QWidget *widget)
{
    QAccessibleInterface *iface = accessible(widget);
    // QVERIFY returns from press() alone. A control that cannot be pressed marks the test as
    // failed, but the calling test runs on to its next line.
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    // processEvents() does not deliver DeferredDelete events posted at this loop level, so they
    // are sent by hand. Tests check isLoaded() right after pressing cmdOK and depend on this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// get() creates the window when it is not loaded, so the first call after init() yields a fresh
// one. Don't keep the pointer across an unload.
Form1 *mainWindow()
{
    return Windows::instance().Form1.get();
}

ClickLabel *picture(const ControlName<ClickLabel> &name)
{
    return mainWindow()->control(name);
}

bool menuShown()
{
    // isHidden() reports the panel's own hidden state. isVisible() would also be false whenever
    // the main window itself is not shown.
    return !mainWindow()->settings()->isHidden();
}

bool aboutShown()
{
    // Uses ifLoaded() rather than get(), because get() would load the About window and spoil a
    // later check that it is not loaded.
    return Windows::instance().frmAbout.ifLoaded()
        && Windows::instance().frmAbout.ifLoaded()->isVisible();
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs each test with the slot of the
// same name ending in _data. init() and cleanup() run around each data row, not just around each
// function.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void everyPictureIsNamed_data();
    void everyPictureIsNamed();
    void freshWindowIsNamedAgain();
    void pressAction_data();
    void pressAction();
    void windowsAreFrames();
    void pressOpensAndClosesTheMenu();
    void pressCountsAboutAndPrompts();
    void pressHomeKeepsTheLock();
    void noPressWhereTheMouseCannotClick();
    void pressFailsThroughTheErrorGuard();

private:
    static QWidget *window(const QString &name);
};

void TestAccessibility::initTestCase()
{
    Accessibility::install();
}

void TestAccessibility::init()
{
    unloadAllWindows();
}

// Runs after a failed test as well, so a test that returns early leaves no window open for the
// next one.
void TestAccessibility::cleanup()
{
    unloadAllWindows();
}

// Any name other than "Form1" gives the About window, so a new window needs its own branch here
// before a data row can use it.
QWidget *TestAccessibility::window(const QString &name)
{
    if (name == QStringLiteral("Form1"))
        return Windows::instance().Form1.get();
    return Windows::instance().frmAbout.get();
}

void TestAccessibility::namesAndDescriptions_data()
{
    // The control column holds the object name that findChild() searches for; the name column
    // holds the exact text expected from the interface.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("Home") << "Form1" << Form1Controls::Home.string() << "主页";
    QTest::newRow("Image1") << "Form1" << Form1Controls::Image1.string() << "刷新";
    QTest::newRow("Image2") << "Form1" << Form1Controls::Image2.string() << "后退";
    QTest::newRow("Image3") << "Form1" << Form1Controls::Image3.string() << "前进";
    QTest::newRow("set") << "Form1" << Form1Controls::set.string() << "设置";
    QTest::newRow("homeset") << "Form1" << Form1Controls::homeset.string() << "主页";
    QTest::newRow("info") << "Form1" << Form1Controls::info.string() << "关于";
    QTest::newRow("cmdOK") << "frmAbout" << FrmAboutControls::cmdOK.string() << "确定";
    QTest::newRow("picIcon") << "frmAbout" << FrmAboutControls::picIcon.string() << "应用程序图标";
    // The mem labels are named as well as the pictures. Their text is working state: mem1 holds
    // the home lock and mem4 the About count, so the accessible name must not simply be that text.
    QTest::newRow("mem1") << "Form1" << Form1Controls::mem1.string() << "主页锁";
    QTest::newRow("mem2") << "Form1" << Form1Controls::mem2.string() << "状态栏二";
    QTest::newRow("mem3") << "Form1" << Form1Controls::mem3.string() << "状态栏三";
    QTest::newRow("mem4") << "Form1" << Form1Controls::mem4.string() << "关于计数器";
    // clang-format on
}

// What a screen reader asks for: the widget's accessible interface, not the
// widget's properties, so a label's own text or a missing interface shows.
void TestAccessibility::namesAndDescriptions()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);

    // The fetched variable hides the method of the same name, hence the explicit this->.
    auto *widget = this->window(window)->findChild<QWidget *>(control);
    QVERIFY(widget);
    // Read before the interface is requested, so the comparison at the end notices a policy
    // changed by that request.
    const Qt::FocusPolicy focus = widget->focusPolicy();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QVERIFY(iface->isValid());
    QCOMPARE(iface->object(), widget);
    QCOMPARE(iface->text(QAccessible::Name), name);

    const QString description = iface->text(QAccessible::Description);
    QVERIFY(!description.isEmpty());
    QVERIFY(description != name);
    // Each character must be Han or punctuation. A Latin letter, a digit or a space fails the row,
    // and the message shows the whole description.
    for (const QChar c : description)
        QVERIFY2(c.script() == QChar::Script_Han || c.isPunct(), qPrintable(description));

    // Naming a control changes nothing for the keyboard: the pictures and
    // labels still take no focus.
    QCOMPARE(widget->focusPolicy(), focus);
    if (qobject_cast<ClickLabel *>(widget))
        QCOMPARE(focus, Qt::NoFocus);
}

void TestAccessibility::everyPictureIsNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pictures");

    // These are exact totals of labels with a pixmap, nested ones included. Adding or removing a
    // picture means changing the number here.
    QTest::newRow("Form1") << "Form1" << 7;
    QTest::newRow("frmAbout") << "frmAbout" << 1;
}

// A picture added to a layout without a name would be read out as nothing.
void TestAccessibility::everyPictureIsNamed()
{
    QFETCH(QString, window);
    QFETCH(int, pictures);

    int seen = 0;
    const auto labels = this->window(window)->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->pixmap().isNull())
            continue;
        ++seen;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(label->objectName()));
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(label->objectName()));
    }
    // Without the count, a window whose pictures failed to load would pass, since the loop would
    // have skipped every label.
    QCOMPARE(seen, pictures);
}

void TestAccessibility::freshWindowIsNamedAgain()
{
    Windows::instance().frmAbout.show();
    auto *ok = Windows::instance().frmAbout.get()->control(FrmAboutControls::cmdOK);
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The click only schedules the deletion; delivering it here is what lets the next check see
    // the window as unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Windows::instance().frmAbout.isLoaded());

    // get() now builds a second About window, which shows that naming is not limited to the first
    // instance.
    auto *again = Windows::instance().frmAbout.get()->control(FrmAboutControls::cmdOK);
    QVERIFY(again);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(again);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("确定"));
    QVERIFY(!iface->text(QAccessible::Description).isEmpty());
}

void TestAccessibility::pressAction_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("pressable");

    for (const char *name :
         {Form1Controls::Home.name, Form1Controls::set.name, Form1Controls::info.name})
        QTest::newRow(name) << "Form1" << name << true;
    // Having a name does not make a control pressable: homeset is named 主页 in the table above, yet
    // offers no press.
    for (const char *name :
         {Form1Controls::Image1.name, Form1Controls::Image2.name, Form1Controls::Image3.name,
          Form1Controls::homeset.name, Form1Controls::bg0.name, Form1Controls::GO.name,
          Form1Controls::info_box.name})
        QTest::newRow(name) << "Form1" << name << false;
    QTest::newRow("cmdOK") << "frmAbout" << FrmAboutControls::cmdOK.string() << true;
    QTest::newRow("lblTitle") << "frmAbout" << FrmAboutControls::lblTitle.string() << false;
}

// Only the controls with a click handler can be pressed; none of them gains
// focus or a keyboard action by it, and each keeps its role.
void TestAccessibility::pressAction()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(bool, pressable);

    auto *widget = this->window(window)->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    // A missing action interface counts as an empty list, so a control without one satisfies a row
    // that expects no press.
    const QStringList actions =
        iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
    QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), pressable);
    QVERIFY(!actions.contains(QAccessibleActionInterface::setFocusAction()));
    QVERIFY(!iface->state().focusable);
    QCOMPARE(widget->focusPolicy(), Qt::NoFocus);

    const auto *label = qobject_cast<QLabel *>(widget);
    QVERIFY(label);
    // The role follows the content, a picture being Graphic and anything else StaticText. A
    // pressable control is not reported as a button.
    QCOMPARE(iface->role(),
             label->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic);
    // A label with text and no accessible name of its own must still be read out by that text.
    if (!label->text().isEmpty() && label->accessibleName().isEmpty())
        QCOMPARE(iface->text(QAccessible::Name), label->text());
}

// Every window is a frame named with its title as on screen.
void TestAccessibility::windowsAreFrames()
{
    Windows::instance().frmAbout.show();
    Windows::instance().Form2.show();
    const QList<QWidget *> windows{Windows::instance().Form1.get(),
                                   Windows::instance().frmAbout.get(),
                                   Windows::instance().Form2.get()};
    // Matched to the windows by position, so both lists must keep the same order and length.
    const QStringList titles{"Quorvil浏览器", "关于 Quorvil浏览器", "调试模式"};
    for (int i = 0; i < windows.size(); ++i) {
        QAccessibleInterface *iface = accessible(windows[i]);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(windows[i]->windowTitle(), titles[i]);
        QCOMPARE(iface->text(QAccessible::Name), titles[i]);
    }
}

void TestAccessibility::pressOpensAndClosesTheMenu()
{
    mainWindow()->show();
    QVERIFY(!menuShown());
    press(picture(Form1Controls::set));
    QVERIFY(menuShown());
    press(picture(Form1Controls::set));
    QVERIFY(!menuShown());
}

// The About entry pressed counts in mem4 and opens the About window, whose
// OK closes it again; the fifth press asks, as the fifth click does.
void TestAccessibility::pressCountsAboutAndPrompts()
{
    ScriptedMsgBox box;
    mainWindow()->show();
    // The menu has to be opened in each round because pressing info closes it, and info does
    // nothing while the menu is closed. mem4 reads 1, 2, 3, 4 over the rounds.
    for (int round = 1; round <= 4; ++round) {
        press(picture(Form1Controls::set));
        press(picture(Form1Controls::info));
        QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QString::number(round));
        QVERIFY(aboutShown());
        QVERIFY(!menuShown());
        press(Windows::instance().frmAbout.ifLoaded()->control(FrmAboutControls::cmdOK));
        QVERIFY(!Windows::instance().frmAbout.isLoaded());
    }
    QVERIFY(box.calls().isEmpty());

    // The answer is queued before the press, since the prompt comes up while the press is being
    // handled.
    box.enqueue(MsgBox::Yes);
    press(picture(Form1Controls::set));
    press(picture(Form1Controls::info));
    QCOMPARE(box.calls().size(), 1);
    QCOMPARE(box.calls().first().title, QStringLiteral("warning!!!"));
    QVERIFY(box.calls().first().prompt.startsWith(QStringLiteral("是否确定开启调试模式？")));
    // The fifth press does not count: mem4 stays at 4, the About window stays away, the debug
    // window is loaded and the menu remains open.
    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QStringLiteral("4"));
    QVERIFY(!aboutShown());
    QVERIFY(Windows::instance().Form2.isLoaded());
    QVERIFY(menuShown());
}

// Home pressed runs its decision table behind the same lock as a click.
void TestAccessibility::pressHomeKeepsTheLock()
{
    mainWindow()->show();
    QSignalSpy home(mainWindow()->control(Form1Controls::Web1), &BrowserPane::homeRequested);
    // Text in mem1 holds the lock and an empty string releases it. The same spy therefore goes
    // from 0 signals to 1 across the two presses.
    mainWindow()->control(Form1Controls::mem1)->setText(QStringLiteral("x"));
    press(picture(Form1Controls::Home));
    QCOMPARE(home.size(), 0);
    mainWindow()->control(Form1Controls::mem1)->setText(QString());
    press(picture(Form1Controls::Home));
    QCOMPARE(home.size(), 1);
}

// Where the mouse cannot click, a press does nothing: the About entry in the
// closed menu, a disabled gear, the gear behind a modal window.
void TestAccessibility::noPressWhereTheMouseCannotClick()
{
    mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    press(picture(Form1Controls::info));
    // mem4 is still empty rather than "0", so the handler never reached its counting.
    QCOMPARE(mainWindow()->control(Form1Controls::mem4)->text(), QString());
    QVERIFY(!Windows::instance().frmAbout.isLoaded());

    picture(Form1Controls::set)->setEnabled(false);
    press(picture(Form1Controls::set));
    QVERIFY(!menuShown());
    // Enabled again so that the modal dialog is the only thing left that can block the next press.
    picture(Form1Controls::set)->setEnabled(true);

    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    // The press must wait until Qt reports the dialog as the active modal widget; earlier, the
    // gear might not be blocked yet.
    QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
    press(picture(Form1Controls::set));
    QVERIFY(!menuShown());
    modal.close();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The same press now opens the menu, which shows that the dialog alone had stopped it.
    press(picture(Form1Controls::set));
    QVERIFY(menuShown());
}

// A failing handler ends in the error guard's message, word for word the
// one a mouse click gives.
void TestAccessibility::pressFailsThroughTheErrorGuard()
{
    ScriptedMsgBox box;
    mainWindow()->show();
    // Renaming the label is what makes the info handler fail, for the click and the press alike.
    mainWindow()->control(Form1Controls::mem4)->setObjectName(QStringLiteral("renamed"));
    // The menu is opened directly, so the gear's handler plays no part and info can be reached by
    // the mouse.
    mainWindow()->settings()->setVisible(true);

    // The real click comes first and supplies the reference message. The press must then add a
    // second call with the same prompt and style.
    QTest::mouseClick(picture(Form1Controls::info), Qt::LeftButton);
    QCOMPARE(box.calls().size(), 1);
    QVERIFY(box.calls().first().prompt.contains(QStringLiteral("info_Click")));
    press(picture(Form1Controls::info));
    QCOMPARE(box.calls().size(), 2);
    QCOMPARE(box.calls().last().prompt, box.calls().first().prompt);
    QCOMPARE(box.calls().last().style, box.calls().first().style);
    // Both attempts failed before the About window was loaded.
    QVERIFY(!Windows::instance().frmAbout.isLoaded());
}

QUORVIL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
