#include "scriptedmsgbox.h"

ScriptedMsgBox::ScriptedMsgBox()
    : m_previous(MsgBox::install(this))
{ }

ScriptedMsgBox::~ScriptedMsgBox()
{
    MsgBox::install(m_previous);
}

int ScriptedMsgBox::ask(const QString &prompt, int style, const QString &title)
{
    m_calls.append({prompt, style, title});
    // An unscripted box is answered as its close box would be: with the last
    // button, so a test that forgot to script it sees the "No" path.
    if (m_answers.isEmpty())
        return (style & 7) == YesNo ? No : Ok;
    return m_answers.takeFirst();
}
