#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class JavaScriptDialog;
class QDialog;
class QUrl;
class QWebEnginePage;

// A page's alert(), confirm(), prompt() and leave-page dialogs. Each stands
// over the pane's window but blocks only its page; a page cannot trap the
// user in them: from its second dialog of a load on it may be silenced, the
// program may close them all, and a window that closes takes them with it.
// A leave-page prompt that is closed, or that a silenced page asks, is
// answered "leave": the page never keeps the user on it unasked.
class DialogPolicy : public QObject
{
    Q_OBJECT

public:
    DialogPolicy(QWebEnginePage *page, QWidget *view);

    // Runs one dialog to its answer; kind is a JavaScriptDialog::Kind.
    bool run(int kind, const QUrl &origin, const QString &message, const QString &defaultValue,
             QString *result);
    // The engine asks its leave-page prompt as a confirm() with its own text.
    static bool isLeavePrompt(const QString &message);

    // Runs one of the program's own prompts for the page (sign-in, client
    // certificates) the same way, over the pane's window and blocking only
    // the page, to its result; Rejected when the prompt goes with its
    // window, is refused or closed (Home). Takes the prompt. While it is
    // open the page's own dialogs answer at once: one prompt at a time.
    int runPrompt(QDialog *prompt);

    bool open() const { return m_depth > 0; }
    // The page's dialogs answer at once until its next load starts: "no",
    // or "leave" for a leave-page prompt.
    void silence() { m_silenced = true; }
    // From now on every dialog answers at once, for good.
    void refuse() { m_refusing = true; }
    void closeAll();

signals:
    // The last open dialog has returned to the engine.
    void ended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int exec(QDialog *dialog, bool leave);

    QPointer<QWidget> m_view;
    struct Open
    {
        QPointer<QDialog> dialog;
        bool leave;
    };
    QList<Open> m_dialogs;
    int m_depth = 0;
    int m_prompts = 0;
    int m_thisLoad = 0;
    bool m_silenced = false;
    // The page was told "leave": it is on its way out until another page
    // shows, and a navigation that takes over from that one leaves too.
    bool m_leaving = false;
    bool m_refusing = false;
};
