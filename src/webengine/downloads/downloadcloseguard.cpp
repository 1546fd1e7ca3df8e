#include "downloadcloseguard.h"

#include "downloadrow.h"
#include "downloadsaver.h"
#include "windowmodal.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

DownloadCloseGuard::DownloadCloseGuard(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void DownloadCloseGuard::watch(QWidget *window)
{
    if (!window->findChild<DownloadCloseGuard *>(QString(), Qt::FindDirectChildrenOnly))
        new DownloadCloseGuard(window);
}

bool DownloadCloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !mayClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DownloadCloseGuard::mayClose()
{
    QList<DownloadRow *> running;
    for (DownloadSaver *saver : m_window->findChildren<DownloadSaver *>()) {
        saver->handRunningToOpener();
        running += saver->runningRows();
    }
    if (running.isEmpty())
        return true;

    auto *question =
        new QMessageBox(QMessageBox::Question, m_window->windowTitle(),
                        QStringLiteral("有 %1 个下载正在进行。仍要退出吗？").arg(running.size()),
                        QMessageBox::NoButton, m_window);
    question->setObjectName(QStringLiteral("downloadsRunningQuestion"));
    QPushButton *quit = question->addButton(QStringLiteral("退出"), QMessageBox::AcceptRole);
    QPushButton *stay = question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    question->setDefaultButton(stay);
    question->setEscapeButton(stay);
    bool quitChosen = false;
    connect(question, &QMessageBox::buttonClicked, question,
            [&quitChosen, quit](QAbstractButton *button) { quitChosen = button == quit; });
    WindowModal::answerOf(question);
    if (!quitChosen)
        return false;
    // Rows of downloads that ended meanwhile are left as they are.
    for (DownloadSaver *saver : m_window->findChildren<DownloadSaver *>())
        saver->cancelRunning();
    return true;
}
