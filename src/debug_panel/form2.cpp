#include "form2.h"

#include "app/appidentity.h"
#include "app/errorguard.h"
#include "app/formbuilder.h"
#include "app/tabstrip.h"
#include "app/twips.h"
#include "app/windows.h"
#include "controls/textbox.h"
#include "form2layout.h"
#include "main_window/form1.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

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

} // namespace

Form2::Form2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("调试模式"));
    setBackground(Qt::black);
    FormBuilder::build(this, Form2Layout::rows());

    setGeometry(QRect(Form2Layout::storedPosition,
                      Twips::size(Form2Layout::clientWidth, Form2Layout::clientHeight)));

    setTabOrder(button(QStringLiteral("Command1")), button(QStringLiteral("Command3")));
    setTabOrder(button(QStringLiteral("Command3")), button(QStringLiteral("Command5")));
    setTabOrder(button(QStringLiteral("Command5")), button(QStringLiteral("Command6")));
    setTabOrder(button(QStringLiteral("Command6")), button(QStringLiteral("Command7")));
    setTabOrder(button(QStringLiteral("Command7")), button(QStringLiteral("Command2")));
    setTabOrder(button(QStringLiteral("Command2")), Text1());
    button(QStringLiteral("Command1"))->setFocus();

    connectClick("Command1", &Form2::Command1_Click);
    connectClick("Command2", &Form2::Command2_Click);
    connectClick("Command3", &Form2::Command3_Click);
    connectClick("Command5", &Form2::Command5_Click);
    connectClick("Command6", &Form2::Command6_Click);
    connectClick("Command7", &Form2::Command7_Click);

    // While no main window is loaded the commands have nothing to act on, and
    // they must not bring a hidden one into being.
    WindowSlotBase &mainSlot = Windows::instance().Form1;
    connect(&mainSlot, &WindowSlotBase::loaded, this, &Form2::updateCommandsEnabled);
    connect(&mainSlot, &WindowSlotBase::unloaded, this, &Form2::updateCommandsEnabled);
    updateCommandsEnabled();
}

// Brought on-screen once, when first shown: only then does the platform know
// the frame around the client area.
void Form2::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        const QRect client = geometry();
        const QRect frame = frameGeometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QScreen *screen = QGuiApplication::screenAt(client.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect placed = placeOnScreen(client, margins, screen->availableGeometry());
            if (placed != client)
                setGeometry(placed);
        }
    }
    Form::showEvent(event);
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
    button(QStringLiteral("Command1"))->setText(QStringLiteral("隐藏整个sstab"));
    button(QStringLiteral("Command2"))->setText(QStringLiteral("仅显示tab0"));
    button(QStringLiteral("Command3"))->setText(QStringLiteral("解锁所有文本框"));
    button(QStringLiteral("Command6"))->setText(QStringLiteral("解锁所有状态栏"));
    Text1()->setLocked(true);
}

void Form2::Command1_Click()
{
    if (button(QStringLiteral("Command1"))->text() == QStringLiteral("隐藏整个sstab")) {
        onMainWindow([](Form1 &main) { main.SSTab1()->setVisible(false); });
        button(QStringLiteral("Command1"))->setText(QStringLiteral("显示整个sstab"));
    } else {
        onMainWindow([](Form1 &main) { main.SSTab1()->setVisible(true); });
        button(QStringLiteral("Command1"))->setText(QStringLiteral("隐藏整个sstab"));
    }
}

void Form2::Command2_Click()
{
    const bool onlyPageZero =
        button(QStringLiteral("Command2"))->text() == QStringLiteral("仅显示tab0");
    onMainWindow([](Form1 &main) { main.SSTab1()->setTabVisible(0, true); });
    for (qint16 i = 1; i < TabStrip::tabCount; ++i)
        onMainWindow(
            [i, onlyPageZero](Form1 &main) { main.SSTab1()->setTabVisible(i, !onlyPageZero); });
    onMainWindow([](Form1 &main) { main.SSTab1()->setVisible(true); });
    button(QStringLiteral("Command1"))->setText(QStringLiteral("隐藏整个sstab"));
    button(QStringLiteral("Command2"))
        ->setText(onlyPageZero ? QStringLiteral("显示所有标签页") : QStringLiteral("仅显示tab0"));
}

void Form2::Command3_Click()
{
    const bool unlock =
        button(QStringLiteral("Command3"))->text() == QStringLiteral("解锁所有文本框");
    setLockList(!unlock);
    button(QStringLiteral("Command3"))
        ->setText(unlock ? QStringLiteral("锁定所有文本框") : QStringLiteral("解锁所有文本框"));
    button(QStringLiteral("Command5"))->setVisible(true);
}

void Form2::Command5_Click()
{
    setLockList(true);
    button(QStringLiteral("Command5"))->setVisible(false);
}

void Form2::Command6_Click()
{
    const bool unlock =
        button(QStringLiteral("Command6"))->text() == QStringLiteral("解锁所有状态栏");
    for (const char *field : statusFields) {
        onMainWindow([field, unlock](Form1 &main) {
            main.textBox(QString::fromLatin1(field))->setLocked(!unlock);
        });
    }
    button(QStringLiteral("Command6"))
        ->setText(unlock ? QStringLiteral("锁定所有状态栏") : QStringLiteral("解锁所有状态栏"));
}

void Form2::Command7_Click()
{
    onMainWindow([](Form1 &main) { main.textBox(QStringLiteral("mem1"))->setText(QString()); });
    onMainWindow(
        [](Form1 &main) { main.textBox(QStringLiteral("mem2"))->setText(QStringLiteral("0")); });
    onMainWindow(
        [](Form1 &main) { main.textBox(QStringLiteral("mem3"))->setText(QStringLiteral("0")); });
    onMainWindow(
        [](Form1 &main) { main.textBox(QStringLiteral("mem4"))->setText(QStringLiteral("0")); });
}

void Form2::setLockList(bool locked)
{
    for (const char *name : mainWindowLockList) {
        onMainWindow([name, locked](Form1 &main) {
            main.textBox(QString::fromLatin1(name))->setLocked(locked);
        });
    }
    Text1()->setLocked(locked);
}

void Form2::onMainWindow(const std::function<void(Form1 &)> &write) const
{
    if (Form1 *main = Windows::instance().Form1.ifLoaded())
        write(*main);
}

void Form2::updateCommandsEnabled()
{
    const bool mainLoaded = Windows::instance().Form1.isLoaded();
    for (const char *name : commandNames)
        button(QString::fromLatin1(name))->setEnabled(mainLoaded);
}

void Form2::connectClick(const char *buttonName, void (Form2::*handler)())
{
    const QString handlerName = QString::fromLatin1(buttonName) + QStringLiteral("_Click");
    connect(button(QString::fromLatin1(buttonName)), &QPushButton::clicked, this,
            [this, handler, handlerName] {
                if (!Windows::instance().Form1.isLoaded())
                    return;
                ErrorGuard::runHandler(handlerName, [this, handler] { (this->*handler)(); });
            });
}

QRect Form2::placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available)
{
    const QRect whole = client.marginsAdded(frame);
    int dx = 0;
    int dy = 0;
    if (whole.right() > available.right())
        dx = available.right() - whole.right();
    if (whole.left() + dx < available.left())
        dx = available.left() - whole.left();
    if (whole.bottom() > available.bottom())
        dy = available.bottom() - whole.bottom();
    if (whole.top() + dy < available.top())
        dy = available.top() - whole.top();
    return client.translated(dx, dy);
}
