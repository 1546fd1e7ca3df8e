#include "dialogpolicy.h"

#include "javascriptdialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWebEnginePage>

DialogPolicy::DialogPolicy(QWebEnginePage *page, QWidget *view)
    : QObject(page)
    , m_view(view)
{
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_thisLoad = 0;
        m_silenced = false;
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this] { m_leaving = false; });
}

bool DialogPolicy::isLeavePrompt(const QString &message)
{
    // The engine's words, as its translation gives them.
    return message
        == QCoreApplication::translate(
               "QWebEnginePage",
               "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

void DialogPolicy::closeAll()
{
    for (const Open &open : std::as_const(m_dialogs)) {
        if (open.dialog && open.leave)
            open.dialog->accept();
        else if (open.dialog)
            open.dialog->reject();
    }
}

// The engine waits for the answer, so the dialog runs in a loop of its own;
// the rest of the program goes on meanwhile, and may close the window, or
// delete the view, under it.
bool DialogPolicy::run(int kind, const QUrl &origin, const QString &message,
                       const QString &defaultValue, QString *result)
{
    const bool leave = kind == JavaScriptDialog::Leave;
    if (m_silenced || m_refusing || !m_view || (leave && m_leaving) || m_prompts > 0)
        return leave;
    QPointer<JavaScriptDialog> dialog(
        new JavaScriptDialog(JavaScriptDialog::Kind(kind), origin, message, m_view->window()));
    if (++m_thisLoad > 1)
        dialog->offerSilence();
    dialog->setPromptText(defaultValue);
    const bool accepted = exec(dialog, leave) == QDialog::Accepted;
    if (dialog) {
        m_leaving = m_leaving || (leave && accepted);
        if (dialog->silenceChosen())
            m_silenced = true;
        if (accepted && result)
            *result = dialog->promptText();
        delete dialog;
    }
    return accepted;
}

int DialogPolicy::runPrompt(QDialog *prompt)
{
    QPointer<QDialog> dialog(prompt);
    if (m_refusing || !m_view) {
        delete prompt;
        return QDialog::Rejected;
    }
    // Over the pane's window, blocking only the page as its own dialogs do:
    // Home, the tabs and the other windows keep working.
    prompt->setParent(m_view->window(), prompt->windowFlags() | Qt::Dialog);
    prompt->setWindowModality(Qt::NonModal);
    ++m_prompts;
    const int result = exec(prompt, false);
    --m_prompts;
    delete dialog;
    return result;
}

int DialogPolicy::exec(QDialog *prompt, bool leave)
{
    QPointer<QDialog> dialog(prompt);
    m_dialogs.append({dialog, leave});
    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_view->window()->installEventFilter(this);
    m_view->setEnabled(false);
    dialog->show();
    ++m_depth;
    loop.exec();
    --m_depth;

    const int result = dialog ? dialog->result() : int(QDialog::Rejected);
    m_dialogs.removeIf([](const Open &open) { return !open.dialog; });
    if (m_depth == 0) {
        if (m_view) {
            m_view->setEnabled(true);
            m_view->window()->removeEventFilter(this);
        }
        emit ended();
    }
    return result;
}

// A window that closes takes its page's dialogs with it.
bool DialogPolicy::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous() && m_view
        && watched == m_view->window())
        closeAll();
    return QObject::eventFilter(watched, event);
}
