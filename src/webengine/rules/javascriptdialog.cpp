/*
 * Builds the window for one script dialog and holds what the user enters until the caller reads
 * it. The kind decides whether there is an input line and a Cancel button. The caller may offer
 * the silencing box and set the default text before showing the dialog, and reads both back after
 * it has finished.
 */
#include "javascriptdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

JavaScriptDialog::JavaScriptDialog(Kind kind, const QUrl &origin, const QString &message,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("JavaScriptDialog"));
    // Scheme, host and port remain, so the title tells who is asking without showing a login or a
    // long path.
    const QString site = origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                         | QUrl::RemoveFragment);
    setWindowTitle(site.isEmpty() ? QStringLiteral("网页消息")
                                  : QStringLiteral("网页消息 - %1").arg(site));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("message"));
    // The page's words are shown as they are, never as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    if (kind == Prompt) {
        // Stays null for the other kinds, which the text accessors below check.
        m_input = new QLineEdit(this);
        layout->addWidget(m_input);
    }
    m_silence = new QCheckBox(QStringLiteral("禁止此网页再显示对话框"), this);
    // Hidden explicitly, since silenceChosen() takes this state to mean that the box was not
    // offered.
    m_silence->hide();
    layout->addWidget(m_silence);

    // The toolkit's own, translated captions for the standard buttons.
    auto *buttons = new QDialogButtonBox(
        kind == Alert ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
        this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void JavaScriptDialog::offerSilence()
{
    m_silence->show();
}

bool JavaScriptDialog::silenceChosen() const
{
    // Asks isHidden() and not isVisible(): this is read once the dialog has closed, when no child
    // is visible any more, yet a box that was offered still does not count as hidden.
    return !m_silence->isHidden() && m_silence->isChecked();
}

void JavaScriptDialog::setPromptText(const QString &text)
{
    if (m_input) {
        m_input->setText(text);
        // With the default selected, typing replaces it.
        m_input->selectAll();
    }
}

QString JavaScriptDialog::promptText() const
{
    return m_input ? m_input->text() : QString();
}
