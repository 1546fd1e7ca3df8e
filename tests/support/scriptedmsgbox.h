#pragma once

#include "platform/msgbox.h"

#include <QList>
#include <QString>

// A message box that answers from a queue instead of asking anyone, and
// remembers what it was asked. Installed for its lifetime.
class ScriptedMsgBox : public MsgBox
{
public:
    struct Call
    {
        QString prompt;
        int style;
        QString title;
    };

    ScriptedMsgBox();
    ~ScriptedMsgBox() override;

    void enqueue(int answer) { m_answers.append(answer); }
    const QList<Call> &calls() const { return m_calls; }
    void clear()
    {
        m_calls.clear();
        m_answers.clear();
    }

protected:
    int ask(const QString &prompt, int style, const QString &title) override;

private:
    QList<int> m_answers;
    QList<Call> m_calls;
    MsgBox *m_previous;
};
