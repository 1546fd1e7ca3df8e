/*
 * Plays walk actions on the real windows through simulated mouse and keyboard input and reads the
 * outcome back as a flat map of strings. One step is a call to apply, which queues the message box
 * answer, carries out the action, sorts the boxes that came up and shows the main window again if
 * no window is left. snapshot then reports the windows together with what that step recorded.
 * Signal handlers fill part of the step records while the action runs, so these are cleared before
 * it and have to be read before the next one.
 */
#include "walkdriver.h"

#include "about/frmabout.h"
#include "app/windows.h"
#include "browser/browserpane.h"
#include "controls/framecontrol.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/runtimeerror.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"
#include "scriptedmsgbox.h"
#include "walkmodel.h"
#include "windowreset.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Serves as a marker: the handler in handleMainWindowLoaded throws it, and apply looks for it
// inside prompts to tell this deliberate stop from other errors.
const QString stoppedHome = QStringLiteral("the walk keeps the browser engine off");

const QString debugPrompt =
    QStringLiteral("是否确定开启调试模式？注意：更改调试模式中任何数值皆可能令程序崩溃，"
                   "点击“是”表示您愿意承担调试模式带来的不稳定，如拒绝，请点击“否”");

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Names other than the first two mean the about window. Callers take a null result as a window
// that isn't loaded and drop the action.
Form *loadedWindow(const QString &name)
{
    Windows &windows = Windows::instance();
    if (name == QLatin1String("Form1"))
        return windows.Form1.ifLoaded();
    if (name == QLatin1String("Form2"))
        return windows.Form2.ifLoaded();
    return windows.frmAbout.ifLoaded();
}

// Short texts arrive key by key, each with its text and no key code of its
// own, as a keyboard layout or an input method sends them; long ones are
// pasted.
void sendText(QWidget *box, const QString &text)
{
    if (text.size() > 64) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        // A character outside the 16-bit range takes two units and has to arrive in one event,
        // since half a pair is no character: "a" plus one emoji has size 3 but gives two events.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            length = 2;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

} // namespace

WalkDriver::WalkDriver(ScriptedMsgBox *messageBoxes)
    : m_messageBoxes(messageBoxes)
{
    Windows &windows = Windows::instance();
    connect(&windows, &Windows::lastWindowUnloaded, this, [this] { ++m_programEnds; });
    // Panes are hooked from the loaded signal, so a main window that is unloaded and loaded again
    // gets its new panes hooked too. One loaded before this driver exists would be missed.
    connect(&windows.Form1, &WindowSlotBase::loaded, this, &WalkDriver::handleMainWindowLoaded);
}

// A pane cannot be sent home without starting the browser engine, so the
// walk ends the Home click the moment the pane announces the request. The
// error guard then reports that stop; every other effect of the click is
// already done, since going home is its last step.
void WalkDriver::handleMainWindowLoaded()
{
    Form1 *main = Windows::instance().Form1.ifLoaded();
    const auto panes = main->findChildren<BrowserPane *>();
    for (BrowserPane *pane : panes) {
        connect(pane, &BrowserPane::homeRequested, this, [this, pane] {
            // The name is noted first, because nothing after the throw runs.
            m_panesSentHome << pane->objectName();
            throw RuntimeError(stoppedHome);
        });
    }
}

void WalkDriver::restart()
{
    unloadAllWindows();
    Windows::instance().Form1.show();
    // The records are cleared last, since unloading the old windows can itself count as a program
    // end.
    m_panesSentHome.clear();
    m_unexpectedBoxes.clear();
    m_boxesForStoppedHome = 0;
    m_programEnds = 0;
}

void WalkDriver::apply(const WalkAction &action)
{
    m_panesSentHome.clear();
    m_unexpectedBoxes.clear();
    m_boxesForStoppedHome = 0;
    m_programEnds = 0;
    m_messageBoxes->clear();
    // The answer is queued ahead of the input, because a box raised during the action needs it at
    // once.
    m_messageBoxes->enqueue(action.answer);

    perform(action);
    // Deferred deletions normally wait for the event loop; running them here lets widgets given to
    // deleteLater go before the state is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (const ScriptedMsgBox::Call &call : m_messageBoxes->calls()) {
        // A box caused by the stopped Home click is just counted, the debug prompt is shortened to
        // the words the model uses, and any other box is kept in full, which can't match the
        // model's list.
        if (call.prompt.contains(stoppedHome))
            ++m_boxesForStoppedHome;
        else if (call.prompt == debugPrompt && call.title == QLatin1String("warning!!!")
                 && call.style == MsgBox::YesNo)
            m_unexpectedBoxes << QStringLiteral("debug prompt");
        else
            m_unexpectedBoxes
                << QStringLiteral("[%1|%2] %3").arg(call.title).arg(call.style).arg(call.prompt);
    }
    m_messageBoxes->clear();

    // The program has ended: the next user starts it again.
    if (!Windows::instance().anyLoaded())
        Windows::instance().Form1.show();
}

void WalkDriver::perform(const WalkAction &action)
{
    switch (action.kind) {
    case WalkAction::Click:
        click(action);
        break;
    case WalkAction::Type:
        type(action);
        break;
    case WalkAction::SelectTab:
        if (Form1 *main = Windows::instance().Form1.ifLoaded()) {
            QTabBar *bar = main->SSTab1()->tabBar();
            // A hidden tab or an index outside the strip has nowhere to click, so the action is
            // dropped; the model applies the same test.
            if (bar->isVisible() && bar->isTabVisible(action.index))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(action.index).center());
        }
        break;
    case WalkAction::PressKey:
        if (Form *window = loadedWindow(action.window)) {
            // Keys go to the widget that holds the focus, as from a keyboard, and to the window
            // itself if none does.
            QWidget *target = window->focusWidget() ? window->focusWidget() : window;
            QTest::keyClick(target, action.index == 0 ? Qt::Key_Return : Qt::Key_Escape);
        }
        break;
    case WalkAction::Close:
        if (Form *window = loadedWindow(action.window))
            window->close();
        break;
    case WalkAction::ShowMain:
        Windows::instance().Form1.show();
        break;
    case WalkAction::SetCaption:
        if (Form1 *main = Windows::instance().Form1.ifLoaded())
            main->SSTab1()->setTabCaption(qint16(action.index), action.text);
        break;
    }
}

void WalkDriver::click(const WalkAction &action)
{
    Form *window = loadedWindow(action.window);
    if (!window)
        return;
    QWidget *target = window->findChild<QWidget *>(action.control);
    // isVisible is also false when a parent is hidden, which rules out controls on a page that
    // isn't in view.
    if (!target || !target->isVisible())
        return;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

void WalkDriver::type(const WalkAction &action)
{
    Form *window = loadedWindow(action.window);
    if (!window)
        return;
    auto *box = window->findChild<TextBox *>(action.control);
    if (!box || !box->isVisible())
        return;
    // The click gives the box the focus but can also move the caret, so the caret or selection is
    // set after it and before any text is sent.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    if (action.replace)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(box, Qt::Key_End);
    sendText(box, action.text);
}

int WalkDriver::selectedTab() const
{
    Form1 *main = Windows::instance().Form1.ifLoaded();
    // Without a main window the result is -1, a value the model's adoptSelectedTab ignores.
    return main ? main->SSTab1()->currentIndex() : -1;
}

// Windows are tested with isVisible but their parts with isHidden, which ignores parents: with
// page 0 in view, a box on page 3 still reads as visible unless it was hidden itself. A window
// that isn't loaded yields just its loaded and shown entries.
WalkDriver::Snapshot WalkDriver::snapshot() const
{
    Snapshot s;
    Windows &windows = Windows::instance();

    Form1 *main = windows.Form1.ifLoaded();
    s.insert(QStringLiteral("Form1.loaded"), flag(main));
    s.insert(QStringLiteral("Form1.shown"), flag(main && main->isVisible()));
    if (main) {
        s.insert(QStringLiteral("Form1.Caption"), main->windowTitle());
        QStringList boxes = WalkModel::mainWindowBoxes();
        boxes << WalkModel::statusFields();
        for (const QString &name : boxes) {
            const TextBox *box = main->control<TextBox>(name);
            const QString key = QStringLiteral("Form1.") + name;
            s.insert(key + QStringLiteral(".Text"), box->text());
            s.insert(key + QStringLiteral(".Locked"), flag(box->isLocked()));
            s.insert(key + QStringLiteral(".Visible"), flag(!box->isHidden()));
        }
        s.insert(QStringLiteral("Form1.settings.Visible"), flag(!main->settings()->isHidden()));
        const TabStrip *strip = main->SSTab1();
        s.insert(QStringLiteral("Form1.SSTab1.Visible"), flag(!strip->isHidden()));
        // Pages are listed rather than assumed: two left in view at once would give "0,3", which
        // differs from the single number of the selected tab.
        QStringList inView;
        for (int i = 0; i < TabStrip::tabCount; ++i) {
            s.insert(QStringLiteral("Form1.SSTab1.TabVisible(%1)").arg(i),
                     flag(strip->TabVisible(qint16(i))));
            s.insert(QStringLiteral("Form1.SSTab1.TabCaption(%1)").arg(i),
                     strip->TabCaption(qint16(i)));
            if (!strip->page(i)->isHidden())
                inView << QString::number(i);
        }
        s.insert(QStringLiteral("Form1.SSTab1.selected"), QString::number(strip->currentIndex()));
        s.insert(QStringLiteral("Form1.SSTab1.pageInView"), inView.join(u','));
    }

    FrmAbout *about = windows.frmAbout.ifLoaded();
    s.insert(QStringLiteral("frmAbout.loaded"), flag(about));
    s.insert(QStringLiteral("frmAbout.shown"), flag(about && about->isVisible()));
    if (about) {
        s.insert(QStringLiteral("frmAbout.Caption"), about->windowTitle());
        for (const char *name :
             {FrmAboutControls::lblTitle.name, FrmAboutControls::lblVersion.name,
              FrmAboutControls::lblDescription.name, FrmAboutControls::cmdOK.name}) {
            s.insert(QStringLiteral("frmAbout.") + QLatin1String(name),
                     about->control<QLabel>(QString::fromLatin1(name))->text());
        }
    }

    Form2 *panel = windows.Form2.ifLoaded();
    s.insert(QStringLiteral("Form2.loaded"), flag(panel));
    s.insert(QStringLiteral("Form2.shown"), flag(panel && panel->isVisible()));
    if (panel) {
        s.insert(QStringLiteral("Form2.Caption"), panel->windowTitle());
        for (const char *name : {Form2Controls::Command1.name, Form2Controls::Command2.name,
                                 Form2Controls::Command3.name, Form2Controls::Command5.name,
                                 Form2Controls::Command6.name, Form2Controls::Command7.name}) {
            const QPushButton *button = panel->control<QPushButton>(QString::fromLatin1(name));
            const QString key = QStringLiteral("Form2.") + QLatin1String(name);
            s.insert(key + QStringLiteral(".Caption"), button->text());
            s.insert(key + QStringLiteral(".Visible"), flag(!button->isHidden()));
            s.insert(key + QStringLiteral(".Enabled"), flag(button->isEnabled()));
        }
        s.insert(QStringLiteral("Form2.Text1.Text"), panel->Text1()->text());
        s.insert(QStringLiteral("Form2.Text1.Locked"), flag(panel->Text1()->isLocked()));
        s.insert(QStringLiteral("Form2.Text1.Visible"), flag(!panel->Text1()->isHidden()));
    }

    // Every pane sent home leaves exactly one report of the stopped engine.
    QStringList home = m_panesSentHome;
    // One pane sent home with one report leaves the list at "Web1"; with no report it becomes
    // "Web1,(0 reports of a stopped Home)".
    if (m_boxesForStoppedHome != home.size())
        home << QStringLiteral("(%1 reports of a stopped Home)").arg(m_boxesForStoppedHome);
    s.insert(QStringLiteral("step.panesSentHome"), home.join(u','));
    s.insert(QStringLiteral("step.messageBoxes"), m_unexpectedBoxes.join(u','));
    // Closing the last window gives 1 here next to a loaded Form1, because apply has already shown
    // it again.
    s.insert(QStringLiteral("step.programEnds"), QString::number(m_programEnds));
    return s;
}
