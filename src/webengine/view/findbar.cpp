/*
 * Searches the page for the text typed in a small bar and shows which match is current. Typing,
 * the buttons, the case box and Enter all end in find(), which hands the text to the engine; the
 * answer comes later to handleFindTextFinished(), which fills the label or searches again.
 * m_search numbers the searches, so that an answer or a delayed recheck with an old number is
 * dropped. m_recheck tells the handler which attempt the answer belongs to.
 */
#include "findbar.h"

#include "viewframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

namespace {

constexpr int recheckMs = 300;

QToolButton *button(const QString &text, const char *name, QWidget *bar)
{
    auto *button = new QToolButton(bar);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QWebEngineView *view, ViewFrame *frame)
    : QWidget(frame)
    , m_view(view)
    , m_text(new QLineEdit(this))
    , m_result(new QLabel(this))
    , m_matchCase(new QCheckBox(QStringLiteral("区分大小写"), this))
{
    setObjectName(QStringLiteral("findBar"));
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setPlaceholderText(QStringLiteral("在页面中查找"));
    m_text->setClearButtonEnabled(true);
    m_result->setObjectName(QStringLiteral("findResult"));
    m_result->setTextFormat(Qt::PlainText);
    m_matchCase->setObjectName(QStringLiteral("findMatchCase"));
    QToolButton *previous = button(QStringLiteral("上一个"), "findPrevious", this);
    QToolButton *next = button(QStringLiteral("下一个"), "findNext", this);
    QToolButton *closer = button(QStringLiteral("关闭"), "findClose", this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_result);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(m_matchCase);
    layout->addStretch(1);
    layout->addWidget(closer);
    frame->addBar(this);
    hide();

    connect(m_text, &QLineEdit::textEdited, this, [this] { find(false); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] {
        // The same text matched otherwise is a search of its own.
        m_view->findText(QString());
        find(false);
    });
    connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(closer, &QToolButton::clicked, this, &FindBar::close);
    // Keys go to the child that has the focus, so each child is filtered. This must come after all
    // of them are made, as a later one would be missed.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void FindBar::open()
{
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

void FindBar::findNext()
{
    // close() leaves the text in the field, so on a closed bar this searches for the last text
    // again.
    if (isHidden())
        open();
    find(false);
}

void FindBar::findPrevious()
{
    if (isHidden())
        open();
    find(true);
}

void FindBar::close()
{
    if (isHidden())
        return;
    // Asked before hide(), which takes the focus away from a hidden child. If the focus was
    // elsewhere, closing does not pull it to the page.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    // Makes answers still on their way stale, so that none writes into the cleared label.
    ++m_search;
    m_result->clear();
    m_view->findText(QString());
    if (hadFocus)
        m_view->setFocus(Qt::OtherFocusReason);
}

void FindBar::find(bool backward, Recheck recheck)
{
    m_recheck = recheck;
    if (m_text->text().isEmpty()) {
        ++m_search;
        m_result->clear();
        m_view->findText(QString());
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (m_matchCase->isChecked())
        flags |= QWebEnginePage::FindCaseSensitively;
    // Typing sends one search a letter; only the last one's answer counts.
    const int search = ++m_search;
    // The answer may come after the bar is destroyed; the QPointer is null then.
    m_view->findText(
        m_text->text(), flags,
        [bar = QPointer<FindBar>(this), search, backward](const QWebEngineFindTextResult &result) {
            if (bar && bar->m_search == search)
                bar->handleFindTextFinished(result, backward);
        });
}

void FindBar::handleFindTextFinished(const QWebEngineFindTextResult &result, bool backward)
{
    if (isHidden() || m_text->text().isEmpty())
        return;
    // While the page is laid out anew, as when the bar has just taken its
    // room, the engine goes to the first match but answers that it found
    // none. A search that finds nothing is asked once more a moment later;
    // where that one finds, it went one match on, and the bar steps back.
    if (result.numberOfMatches() == 0 && m_recheck == Recheck::None) {
        const int search = m_search;
        // Another search or a close within the 300 ms raises m_search, and the recheck is dropped.
        // Until the second answer the label keeps its former text.
        QTimer::singleShot(recheckMs, this, [this, search, backward] {
            if (search == m_search && isVisible())
                find(backward, Recheck::Asked);
        });
        return;
    }
    // With three matches, a first answer of 0 left the engine on match 1, the recheck went on to
    // 2, and one search the other way returns to 1. Done keeps that last answer from causing
    // another step. A recheck that also finds nothing falls through to the label.
    if (m_recheck == Recheck::Asked && result.numberOfMatches() > 0) {
        find(!backward, Recheck::Done);
        return;
    }
    m_result->setText(result.numberOfMatches() == 0 ? QStringLiteral("无匹配项")
                                                    : QStringLiteral("第 %1 项，共 %2 项")
                                                          .arg(result.activeMatch())
                                                          .arg(result.numberOfMatches()));
}

// Enter finds the next match and Shift+Enter the previous one; Escape
// closes the bar, before the view's keys see it.
bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter counts only in the text field; on a button or the check box it is left to that
        // widget.
        if (key->key() == Qt::Key_Escape || (enter && watched == m_text)) {
            // Qt offers a key as ShortcutOverride before it tries shortcuts. Accepting it makes
            // the key arrive as a KeyPress, so Escape closes the bar instead of firing the stop
            // shortcut set on the frame.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (!enter)
                close();
            else if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
