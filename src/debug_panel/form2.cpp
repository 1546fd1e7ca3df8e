/*
 * A panel of buttons that changes controls of the main window: its tab strip, the locks on its
 * text boxes and its status fields. The toggle buttons keep their state in their own captions: a
 * click compares the caption with a known text, acts, then sets the opposite caption, so Load must
 * put the starting captions in place. Writes to the main window go through onMainWindow, which
 * looks the window up each time, and the slot's loaded and unloaded signals enable or disable the
 * buttons.
 */
#include "form2.h"

#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/twips.h"
#include "form2layout.h"
#include "forms/errorguard.h"
#include "forms/form1controls.h"
#include "forms/formbuilder.h"
#include "forms/programwindows.h"
#include "forms/windowslot.h"

#include <QPushButton>

namespace {

namespace Caption = Form2Layout::Caption;

// Captions are set and compared through this same conversion, so a caption that was set here
// matches its constant later.
QString text(const char *caption)
{
    return QString::fromUtf8(caption);
}

namespace C = Form2Controls;
namespace Main = Form1Controls;

// The buttons that updateCommandsEnabled switches. Enabled and visible are separate: Command5 is
// switched here even while it is hidden.
const ControlName<QPushButton> commands[] = {C::Command1, C::Command2, C::Command3,
                                             C::Command5, C::Command6, C::Command7};

// The main window's text boxes that the lock commands act on, in their order;
// the panel's own Text1 follows them.
const ControlName<TextBox> mainWindowLockList[] = {
    Main::box0,         Main::box1,         Main::box2,         Main::box3,
    Main::box4,         Main::box5,         Main::box6,         Main::box7,
    Main::box8,         Main::box9,         Main::url_tab0_box, Main::url_tab1_box,
    Main::url_tab2_box, Main::url_tab3_box, Main::url_tab4_box, Main::url_tab5_box,
    Main::url_tab6_box, Main::url_tab7_box, Main::url_tab8_box, Main::url_tab9_box,
    Main::search_box,
};

const ControlName<TextBox> statusFields[] = {Main::mem1, Main::mem2, Main::mem3, Main::mem4};

// Never null: control() throws a RuntimeError when the window has no such control.
TabStrip *strip(Form &main)
{
    return main.control(Main::SSTab1);
}

} // namespace

Form2::Form2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("调试模式"));
    setBackground(Qt::black);
    // Creates the controls, so it must come before the control() calls below, which throw for a
    // name that is not found.
    FormBuilder::build(this, Form2Layout::rows());

    // The size is designed in twips, 15 to a pixel, so a width of 1500 becomes 100 pixels.
    // KeptOnScreen then corrects the position at first show if the window would reach past the
    // screen.
    setGeometry(QRect(Form2Layout::storedPosition,
                      Twips::size(Form2Layout::clientWidth, Form2Layout::clientHeight)));
    setPlacement(Placement::KeptOnScreen);

    // Each call places its second control right after its first, so the calls have to run in chain
    // order: Command1, 3, 5, 6, 7, 2, then Text1.
    setTabOrder(control(C::Command1), control(C::Command3));
    setTabOrder(control(C::Command3), control(C::Command5));
    setTabOrder(control(C::Command5), control(C::Command6));
    setTabOrder(control(C::Command6), control(C::Command7));
    setTabOrder(control(C::Command7), control(C::Command2));
    setTabOrder(control(C::Command2), Text1());
    control(C::Command1)->setFocus();

    ErrorGuard::connectClick(this, C::Command1, &Form2::Command1_Click);
    ErrorGuard::connectClick(this, C::Command2, &Form2::Command2_Click);
    ErrorGuard::connectClick(this, C::Command3, &Form2::Command3_Click);
    ErrorGuard::connectClick(this, C::Command5, &Form2::Command5_Click);
    ErrorGuard::connectClick(this, C::Command6, &Form2::Command6_Click);
    ErrorGuard::connectClick(this, C::Command7, &Form2::Command7_Click);

    // While no main window is loaded the commands have nothing to act on, and
    // they must not bring a hidden one into being.
    WindowSlotBase &mainSlot = ProgramWindows::instance().mainWindow();
    connect(&mainSlot, &WindowSlotBase::loaded, this, &Form2::updateCommandsEnabled);
    connect(&mainSlot, &WindowSlotBase::unloaded, this, &Form2::updateCommandsEnabled);
    // The signals report only later changes; this call sets the state for a main window that is
    // already loaded or not yet there.
    updateCommandsEnabled();
}

TextBox *Form2::Text1() const
{
    return control(C::Text1);
}

// Sets the starting point of the toggles. Command5 begins hidden and appears with the first click
// on Command3.
void Form2::Load()
{
    control(C::Command1)->setVisible(true);
    control(C::Command2)->setVisible(true);
    control(C::Command3)->setVisible(true);
    control(C::Command5)->setVisible(false);
    control(C::Command6)->setVisible(true);
    control(C::Command7)->setVisible(true);
    Text1()->setVisible(true);
    control(C::Command1)->setText(text(Caption::hideStrip));
    control(C::Command2)->setText(text(Caption::onlyPageZero));
    control(C::Command3)->setText(text(Caption::unlockBoxes));
    control(C::Command6)->setText(text(Caption::unlockStatus));
    Text1()->setLocked(true);
}

void Form2::Command1_Click()
{
    if (control(C::Command1)->text() == text(Caption::hideStrip)) {
        onMainWindow([](Form &main) { strip(main)->setVisible(false); });
        // The caption changes after the write: if the write throws, this line is not reached and
        // the next click tries the same action again.
        control(C::Command1)->setText(text(Caption::showStrip));
    } else {
        onMainWindow([](Form &main) { strip(main)->setVisible(true); });
        control(C::Command1)->setText(text(Caption::hideStrip));
    }
}

void Form2::Command2_Click()
{
    // Read once, before anything changes, because the loop and the final caption both depend on
    // it.
    const bool onlyPageZero = control(C::Command2)->text() == text(Caption::onlyPageZero);
    // Page 0 is shown before the others are hidden, so the strip has a visible tab to move its
    // selection to.
    onMainWindow([](Form &main) { strip(main)->setTabVisible(0, true); });
    for (qint16 i = 1; i < TabStrip::tabCount; ++i)
        onMainWindow(
            [i, onlyPageZero](Form &main) { strip(main)->setTabVisible(i, !onlyPageZero); });
    // The strip itself may have been hidden by Command1. It is shown again here, and Command1's
    // caption is set to match.
    onMainWindow([](Form &main) { strip(main)->setVisible(true); });
    control(C::Command1)->setText(text(Caption::hideStrip));
    control(C::Command2)->setText(text(onlyPageZero ? Caption::allPages : Caption::onlyPageZero));
}

void Form2::Command3_Click()
{
    const bool unlock = control(C::Command3)->text() == text(Caption::unlockBoxes);
    // While the caption reads unlockBoxes, unlock is true and the boxes get locked = false; with
    // the other caption they are locked.
    setLockList(!unlock);
    control(C::Command3)->setText(text(unlock ? Caption::lockBoxes : Caption::unlockBoxes));
    control(C::Command5)->setVisible(true);
}

void Form2::Command5_Click()
{
    setLockList(true);
    control(C::Command5)->setVisible(false);
}

void Form2::Command6_Click()
{
    const bool unlock = control(C::Command6)->text() == text(Caption::unlockStatus);
    // The lambda copies the field name and the flag, and each field is a separate write with its
    // own lookup of the main window.
    for (const ControlName<TextBox> &field : statusFields)
        onMainWindow([field, unlock](Form &main) { main.control(field)->setLocked(!unlock); });
    control(C::Command6)->setText(text(unlock ? Caption::lockStatus : Caption::unlockStatus));
}

void Form2::Command7_Click()
{
    // Setting text from the program works on a locked box too, since read-only stops only the
    // user's editing. The first field is emptied, the other three go to "0".
    onMainWindow([](Form &main) { main.control(Main::mem1)->setText(QString()); });
    onMainWindow([](Form &main) { main.control(Main::mem2)->setText(QStringLiteral("0")); });
    onMainWindow([](Form &main) { main.control(Main::mem3)->setText(QStringLiteral("0")); });
    onMainWindow([](Form &main) { main.control(Main::mem4)->setText(QStringLiteral("0")); });
}

void Form2::setLockList(bool locked)
{
    for (const ControlName<TextBox> &box : mainWindowLockList)
        onMainWindow([box, locked](Form &main) { main.control(box)->setLocked(locked); });
    // Text1 belongs to this panel, so it is set directly and follows the lock even when no main
    // window is loaded.
    Text1()->setLocked(locked);
}

void Form2::onMainWindow(const std::function<void(Form &)> &write) const
{
    // With no main window loaded the write is skipped without an error, and none is created for
    // it.
    if (Form *main = ProgramWindows::instance().mainWindow().ifLoaded())
        write(*main);
}

void Form2::updateCommandsEnabled()
{
    // Asks the slot for its present state, so one handler serves both signals and the first call
    // from the constructor.
    const bool mainLoaded = ProgramWindows::instance().mainWindow().isLoaded();
    for (const ControlName<QPushButton> &command : commands)
        control(command)->setEnabled(mainLoaded);
}
