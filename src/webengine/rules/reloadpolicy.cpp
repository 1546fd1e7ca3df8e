#include "reloadpolicy.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWebEnginePage>

ReloadPolicy::ReloadPolicy(QWebEnginePage *page, QWidget *view)
    : QObject(page)
    , m_page(page)
    , m_view(view)
{
    // The page shown now came by POST when its own request did; a redirect
    // after the POST ends at another address, fetched anew.
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        m_posted = m_requestedByPost && url == m_requested;
        // The stand-in is the next page shown; any other after it ends it.
        if (m_awaitingStandIn) {
            m_awaitingStandIn = false;
            m_standIn = url;
        } else if (url != m_standIn) {
            m_standsFor.clear();
            m_standIn.clear();
        }
    });
}

void ReloadPolicy::mainFrameRequested(const QUrl &url, const QByteArray &method)
{
    m_requested = url;
    m_requestedByPost = method == "POST";
}

void ReloadPolicy::standFor(const QUrl &url)
{
    m_standsFor = url;
    m_standIn.clear();
    m_awaitingStandIn = true;
}

void ReloadPolicy::reload(const std::function<void()> &reload)
{
    if (!m_standsFor.isEmpty() && !m_standIn.isEmpty() && m_page->url() == m_standIn) {
        m_page->load(m_standsFor);
        return;
    }
    if (!m_posted) {
        reload();
        return;
    }
    // A further reload while the question is open adds no second one.
    if (m_question)
        return;
    m_question = ask();
    // The action is captured by copy because open() returns before the user answers. Cancelling
    // simply drops it.
    connect(m_question, &QDialog::accepted, this, [reload] { reload(); });
    m_question->open();
}

QMessageBox *ReloadPolicy::ask()
{
    auto *box =
        new QMessageBox(QMessageBox::Question, QStringLiteral("确认重新提交表单"),
                        QStringLiteral("此网页需要使用您之前输入的信息。重新加载会再次提交这些"
                                       "信息，并重复此网页之前执行的操作（例如再次付款或再次"
                                       "提交申请）。要继续吗？"),
                        QMessageBox::NoButton, m_view);
    box->setObjectName(QStringLiteral("confirmRepost"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton *resend = box->addButton(QStringLiteral("继续"), QMessageBox::AcceptRole);
    resend->setObjectName(QStringLiteral("resend"));
    QPushButton *cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Enter and Escape both lead to cancelling, so a stray key does not submit the form twice.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}
