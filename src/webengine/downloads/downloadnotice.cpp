#include "downloadnotice.h"

#include <QEvent>

namespace {

constexpr int noticeMs = 6000;

} // namespace

DownloadNotice::DownloadNotice(QWidget *view)
    : QLabel(view)
{
    setObjectName(QStringLiteral("downloadNotice"));
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("background: #ffffe1; color: #000; "
                                 "border: 1px solid #888; padding: 4px 8px;"));
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    view->installEventFilter(this);
}

DownloadNotice *DownloadNotice::of(QWidget *view)
{
    auto *notice = view->findChild<DownloadNotice *>(QString(), Qt::FindDirectChildrenOnly);
    return notice ? notice : new DownloadNotice(view);
}

void DownloadNotice::showDeclined(const QString &fileName)
{
    showMessage(QStringLiteral("此浏览器不保存文件：%1").arg(fileName));
}

void DownloadNotice::showMessage(const QString &text)
{
    setText(text);
    place();
    show();
    raise();
    m_timer.start(noticeMs);
}

bool DownloadNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void DownloadNotice::place()
{
    const QWidget *view = parentWidget();
    setMaximumWidth(qMax(0, view->width() - 16));
    adjustSize();
    move(8, qMax(0, view->height() - height() - 8));
}
