#include "form2.h"

#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/twips.h"
#include "form2layout.h"
#include "forms/errorguard.h"
#include "forms/formbuilder.h"
#include "forms/programwindows.h"
#include "forms/windowslot.h"

#include <QPushButton>

namespace {

namespace Caption = Form2Layout::Caption;

QString text(const char *caption)
{
    return QString::fromUtf8(caption);
}

const char *const commandNames[] = {"Command1", "Command2", "Command3",
                                    "Command5", "Command6", "Command7"};

// The main window's text boxes that the lock commands act on, in their order;
// the panel's own Text1 follows them.
const char *const mainWindowLockList[] = {
    "box0",         "box1",         "box2",         "box3",         "box4",         "box5",
    "box6",         "box7",         "box8",         "box9",         "url_tab0_box", "url_tab1_box",
    "url_tab2_box", "url_tab3_box", "url_tab4_box", "url_tab5_box", "url_tab6_box", "url_tab7_box",
    "url_tab8_box", "url_tab9_box", "search_box",
};

const char *const statusFields[] = {"mem1", "mem2", "mem3", "mem4"};

TabStrip *strip(Form &main)
{
    return main.control<TabStrip>(QStringLiteral("SSTab1"));
}

TextBox *textBox(Form &main, const char *name)
{
    return main.control<TextBox>(QString::fromLatin1(name));
}

} // namespace

Form2::Form2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("调试模式"));
    setBackground(Qt::black);
    FormBuilder::build(this, Form2Layout::rows());

    setGeometry(QRect(Form2Layout::storedPosition,
                      Twips::size(Form2Layout::clientWidth, Form2Layout::clientHeight)));
    setPlacement(Placement::KeptOnScreen);

    setTabOrder(button(QStringLiteral("Command1")), button(QStringLiteral("Command3")));
    setTabOrder(button(QStringLiteral("Command3")), button(QStringLiteral("Command5")));
    setTabOrder(button(QStringLiteral("Command5")), button(QStringLiteral("Command6")));
    setTabOrder(button(QStringLiteral("Command6")), button(QStringLiteral("Command7")));
    setTabOrder(button(QStringLiteral("Command7")), button(QStringLiteral("Command2")));
    setTabOrder(button(QStringLiteral("Command2")), Text1());
    button(QStringLiteral("Command1"))->setFocus();

    ErrorGuard::connectClick(this, "Command1", &Form2::Command1_Click);
    ErrorGuard::connectClick(this, "Command2", &Form2::Command2_Click);
    ErrorGuard::connectClick(this, "Command3", &Form2::Command3_Click);
    ErrorGuard::connectClick(this, "Command5", &Form2::Command5_Click);
    ErrorGuard::connectClick(this, "Command6", &Form2::Command6_Click);
    ErrorGuard::connectClick(this, "Command7", &Form2::Command7_Click);

    // While no main window is loaded the commands have nothing to act on, and
    // they must not bring a hidden one into being.
    WindowSlotBase &mainSlot = ProgramWindows::instance().mainWindow();
    connect(&mainSlot, &WindowSlotBase::loaded, this, &Form2::updateCommandsEnabled);
    connect(&mainSlot, &WindowSlotBase::unloaded, this, &Form2::updateCommandsEnabled);
    updateCommandsEnabled();
}

QPushButton *Form2::button(const QString &name) const
{
    return control<QPushButton>(name);
}

TextBox *Form2::Text1() const
{
    return control<TextBox>(QStringLiteral("Text1"));
}

void Form2::Load()
{
    button(QStringLiteral("Command1"))->setVisible(true);
    button(QStringLiteral("Command2"))->setVisible(true);
    button(QStringLiteral("Command3"))->setVisible(true);
    button(QStringLiteral("Command5"))->setVisible(false);
    button(QStringLiteral("Command6"))->setVisible(true);
    button(QStringLiteral("Command7"))->setVisible(true);
    Text1()->setVisible(true);
    button(QStringLiteral("Command1"))->setText(text(Caption::hideStrip));
    button(QStringLiteral("Command2"))->setText(text(Caption::onlyPageZero));
    button(QStringLiteral("Command3"))->setText(text(Caption::unlockBoxes));
    button(QStringLiteral("Command6"))->setText(text(Caption::unlockStatus));
    Text1()->setLocked(true);
}

void Form2::Command1_Click()
{
    if (button(QStringLiteral("Command1"))->text() == text(Caption::hideStrip)) {
        onMainWindow([](Form &main) { strip(main)->setVisible(false); });
        button(QStringLiteral("Command1"))->setText(text(Caption::showStrip));
    } else {
        onMainWindow([](Form &main) { strip(main)->setVisible(true); });
        button(QStringLiteral("Command1"))->setText(text(Caption::hideStrip));
    }
}

void Form2::Command2_Click()
{
    const bool onlyPageZero =
        button(QStringLiteral("Command2"))->text() == text(Caption::onlyPageZero);
    onMainWindow([](Form &main) { strip(main)->setTabVisible(0, true); });
    for (qint16 i = 1; i < TabStrip::tabCount; ++i)
        onMainWindow(
            [i, onlyPageZero](Form &main) { strip(main)->setTabVisible(i, !onlyPageZero); });
    onMainWindow([](Form &main) { strip(main)->setVisible(true); });
    button(QStringLiteral("Command1"))->setText(text(Caption::hideStrip));
    button(QStringLiteral("Command2"))
        ->setText(text(onlyPageZero ? Caption::allPages : Caption::onlyPageZero));
}

void Form2::Command3_Click()
{
    const bool unlock = button(QStringLiteral("Command3"))->text() == text(Caption::unlockBoxes);
    setLockList(!unlock);
    button(QStringLiteral("Command3"))
        ->setText(text(unlock ? Caption::lockBoxes : Caption::unlockBoxes));
    button(QStringLiteral("Command5"))->setVisible(true);
}

void Form2::Command5_Click()
{
    setLockList(true);
    button(QStringLiteral("Command5"))->setVisible(false);
}

void Form2::Command6_Click()
{
    const bool unlock = button(QStringLiteral("Command6"))->text() == text(Caption::unlockStatus);
    for (const char *field : statusFields)
        onMainWindow([field, unlock](Form &main) { textBox(main, field)->setLocked(!unlock); });
    button(QStringLiteral("Command6"))
        ->setText(text(unlock ? Caption::lockStatus : Caption::unlockStatus));
}

void Form2::Command7_Click()
{
    onMainWindow([](Form &main) { textBox(main, "mem1")->setText(QString()); });
    onMainWindow([](Form &main) { textBox(main, "mem2")->setText(QStringLiteral("0")); });
    onMainWindow([](Form &main) { textBox(main, "mem3")->setText(QStringLiteral("0")); });
    onMainWindow([](Form &main) { textBox(main, "mem4")->setText(QStringLiteral("0")); });
}

void Form2::setLockList(bool locked)
{
    for (const char *name : mainWindowLockList)
        onMainWindow([name, locked](Form &main) { textBox(main, name)->setLocked(locked); });
    Text1()->setLocked(locked);
}

void Form2::onMainWindow(const std::function<void(Form &)> &write) const
{
    if (Form *main = ProgramWindows::instance().mainWindow().ifLoaded())
        write(*main);
}

void Form2::updateCommandsEnabled()
{
    const bool mainLoaded = ProgramWindows::instance().mainWindow().isLoaded();
    for (const char *name : commandNames)
        button(QString::fromLatin1(name))->setEnabled(mainLoaded);
}
