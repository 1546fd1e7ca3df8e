/*
 * Takes a comparable snapshot of the main window, renders it as text for test output and brings
 * the window into debug mode. The lists in a MainState follow the order of the tabs and of
 * statusFields, so an index means the same control in each snapshot.
 */
#include "mainstate.h"

#include "app/windows.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "main_window/form1.h"
#include "scriptedmsgbox.h"

#include <QTest>

namespace {
const ControlName<TextBox> statusFields[] = {Form1Controls::mem1, Form1Controls::mem2,
                                             Form1Controls::mem3, Form1Controls::mem4};
} // namespace

// The text is allocated by QTest::toString, and the caller must free it with delete[].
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
    Form1 *main = Windows::instance().Form1.get();
    MainState state;
    for (qint16 i = 0; i < TabStrip::tabCount; ++i)
        state.pages.append(main->SSTab1()->TabVisible(i));
    for (const ControlName<TextBox> &name : statusFields) {
        // isHidden() reads the field's own flag, so a field can count as shown even while the
        // window is not.
        state.fieldsShown.append(!main->control(name)->isHidden());
        state.fieldsLocked.append(main->control(name)->isLocked());
        state.texts.append(main->control(name)->text());
    }
    state.stripShown = !main->SSTab1()->isHidden();
    return state;
}

void enterDebugModeAnsweringYes(ScriptedMsgBox &box)
{
    Form1 *main = Windows::instance().Form1.get();
    main->control(Form1Controls::mem4)->setText(QStringLiteral("4"));
    // The answer must be queued before the click, which asks at once.
    box.enqueue(MsgBox::Yes);
    main->info_Click();
    box.clear();
}
