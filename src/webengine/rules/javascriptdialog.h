#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The dialog a page's alert(), confirm(), prompt() or beforeunload asks for.
// It stands over the pane's window but blocks only its page: the rest of the
// program, the window's close box included, keeps working.
class JavaScriptDialog : public QDialog
{
    Q_OBJECT

public:
    // Leave is the page's beforeunload prompt: "leave" is accepting it.
    enum Kind { Alert, Confirm, Prompt, Leave };

    JavaScriptDialog(Kind kind, const QUrl &origin, const QString &message, QWidget *parent);

    // From the second dialog of a page load on, the page may be silenced.
    void offerSilence();
    bool silenceChosen() const;

    void setPromptText(const QString &text);
    QString promptText() const;

private:
    QCheckBox *m_silence = nullptr;
    QLineEdit *m_input = nullptr;
};
