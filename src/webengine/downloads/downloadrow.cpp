/*
 * Shows one download as a row of widgets and drives them from the engine's signals. follow()
 * attaches the row to a request; from then on byte counts lead to showProgress() and state changes
 * to handleStateChanged(), which ends the row through finish(). Setting m_finished there stops
 * further progress text and makes isRunning() false. A download that fails, is cancelled or still
 * runs when its row is destroyed goes through discard(), while release() detaches it first, so
 * that the destructor leaves it alone.
 */
#include "downloadrow.h"

#include "downloadpolicy.h"
#include "elidedlabel.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineDownloadRequest>

namespace {

using Reason = QWebEngineDownloadRequest::DownloadInterruptReason;

// The engine's reason 38, a body shorter than the server announced, has no
// name in this version's enumeration.
constexpr int contentLengthMismatch = 38;

QString reasonText(Reason reason)
{
    // Compared as a number, since the switch below has no enumerator to match it by.
    if (int(reason) == contentLengthMismatch)
        return QStringLiteral("服务器发来的文件不完整");
    switch (reason) {
    case Reason::FileAccessDenied:
        return QStringLiteral("没有写入该位置的权限");
    case Reason::FileNoSpace:
        return QStringLiteral("磁盘空间不足");
    case Reason::FileNameTooLong:
        return QStringLiteral("文件名太长");
    case Reason::FileTooLarge:
        return QStringLiteral("文件太大");
    case Reason::FileVirusInfected:
    case Reason::FileBlocked:
    case Reason::FileSecurityCheckFailed:
        return QStringLiteral("文件被阻止");
    case Reason::FileFailed:
    case Reason::FileTransientError:
    case Reason::FileHashMismatch:
        return QStringLiteral("无法写入文件");
    case Reason::NetworkTimeout:
        return QStringLiteral("网络超时");
    case Reason::NetworkDisconnected:
        return QStringLiteral("网络已断开");
    case Reason::NetworkServerDown:
        return QStringLiteral("服务器无响应");
    case Reason::NetworkFailed:
    case Reason::NetworkInvalidRequest:
        return QStringLiteral("网络错误");
    case Reason::ServerFailed:
        return QStringLiteral("服务器出错");
    case Reason::ServerBadContent:
        return QStringLiteral("服务器上没有此文件");
    case Reason::ServerUnauthorized:
        return QStringLiteral("需要登录");
    case Reason::ServerCertProblem:
        return QStringLiteral("服务器证书有问题");
    case Reason::ServerForbidden:
        return QStringLiteral("服务器拒绝访问");
    case Reason::ServerUnreachable:
        return QStringLiteral("无法连接服务器");
    case Reason::FileTooShort:
        return QStringLiteral("文件不完整");
    case Reason::UserCanceled:
        return QStringLiteral("已取消");
    case Reason::NoReason:
        break;
    }
    // Reached for NoReason, and for a number from the engine that has no case above.
    return QStringLiteral("未知错误");
}

QString dataSize(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// The path is worked out once, here, so the request must already carry its final folder and file
// name. Requests followed later do not change it, and both discard() and the folder button rely on
// it.
DownloadRow::DownloadRow(QWebEngineDownloadRequest *download, QWidget *parent)
    : QWidget(parent)
    , m_download(download)
    , m_path(QDir(download->downloadDirectory()).filePath(download->downloadFileName()))
    , m_name(new ElidedLabel(Qt::ElideMiddle, this))
    , m_progress(new QProgressBar(this))
    , m_status(new ElidedLabel(Qt::ElideRight, this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
    , m_openFolder(new QPushButton(QStringLiteral("打开文件夹"), this))
    , m_close(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("downloadRow"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setFullText(download->downloadFileName());
    m_status->setObjectName(QStringLiteral("status"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_openFolder->setObjectName(QStringLiteral("openFolder"));
    m_close->setObjectName(QStringLiteral("close"));
    m_progress->setMaximumWidth(160);
    m_progress->setMinimumWidth(40);
    m_progress->setTextVisible(false);
    m_openFolder->hide();
    m_close->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A long name is cut in its middle, so its start and its extension
    // show; the buttons keep their room whatever the name.
    layout->addWidget(m_name, 3);
    layout->addWidget(m_progress, 1);
    layout->addWidget(m_status, 2);
    layout->addWidget(m_cancel);
    layout->addWidget(m_openFolder);
    layout->addWidget(m_close);

    // This only asks the engine to cancel; the row changes when stateChanged reports it. The
    // request may be gone by then, hence the check.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_download)
            m_download->cancel();
    });
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_path).absolutePath()));
    });
    connect(m_close, &QPushButton::clicked, this, &DownloadRow::closed);
    // The policy announces the resumed downloads of its whole profile, so a row picks out the one
    // whose previous request is its own.
    connect(DownloadPolicy::of(download), &DownloadPolicy::resumed, this,
            [this](QWebEngineDownloadRequest *previous, QWebEngineDownloadRequest *next) {
                if (previous == m_download)
                    follow(next);
            });
    // The clock must run before follow(), which works out a rate from it at once.
    m_started.start();
    follow(download);
}

DownloadRow::~DownloadRow()
{
    // False after release() and after finish(), so a download that was handed over or is complete
    // is not cancelled here.
    if (isRunning())
        discard();
}

bool DownloadRow::isRunning() const
{
    return m_download && !m_finished
        && (m_download->state() == QWebEngineDownloadRequest::DownloadRequested
            || m_download->state() == QWebEngineDownloadRequest::DownloadInProgress);
}

QWebEngineDownloadRequest *DownloadRow::release()
{
    QWebEngineDownloadRequest *download = m_download;
    if (download)
        disconnect(download, nullptr, this, nullptr);
    // With no request and m_finished set, the cancel button does nothing and the destructor does
    // not discard what another row now follows.
    m_download.clear();
    m_finished = true;
    return download;
}

void DownloadRow::follow(QWebEngineDownloadRequest *download)
{
    // On the first call this is the new request itself, with nothing connected yet; later it
    // silences the one being replaced.
    if (m_download)
        disconnect(m_download, nullptr, this, nullptr);
    m_download = download;
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            &DownloadRow::showProgress);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
            &DownloadRow::showProgress);
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            &DownloadRow::handleStateChanged);
    // The request may have moved on before the connections above were made, so both handlers run
    // once by hand.
    showProgress();
    handleStateChanged();
}

void DownloadRow::showProgress()
{
    if (!m_download || m_finished)
        return;
    const qint64 received = m_download->receivedBytes();
    const qint64 total = m_download->totalBytes();
    // At least 1 ms, so the rate never divides by zero. It is the average since the row was made,
    // not the speed of the moment: 5242880 bytes after 2500 ms give 2097152 a second, shown as 2.0
    // MB.
    const qint64 ms = qMax<qint64>(1, m_started.elapsed());
    const QString rate = QStringLiteral("%1/秒").arg(dataSize(received * 1000 / ms));
    if (total > 0) {
        // Rounded down, so 100 shows only once all the announced bytes are in: 5242880 of 20971520
        // gives 25.
        const int percent = int(received * 100 / total);
        m_progress->setRange(0, 100);
        m_progress->setValue(percent);
        m_status->setFullText(QStringLiteral("%1 / %2，%3%，%4")
                                  .arg(dataSize(received), dataSize(total))
                                  .arg(percent)
                                  .arg(rate));
    } else {
        // Without a known total there is no share to show; a range from 0 to 0 turns the bar into
        // a busy indicator.
        m_progress->setRange(0, 0);
        m_status->setFullText(QStringLiteral("%1，%2").arg(dataSize(received), rate));
    }
}

void DownloadRow::handleStateChanged()
{
    if (!m_download)
        return;
    switch (m_download->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        return;
    case QWebEngineDownloadRequest::DownloadCompleted:
        finish(QStringLiteral("完成"));
        m_openFolder->show();
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        finish(QStringLiteral("已取消"));
        discard();
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        // The reason is read before discard() cancels the request.
        finish(QStringLiteral("下载失败：%1").arg(reasonText(m_download->interruptReason())));
        // The engine keeps the part it has received, to resume later; this
        // browser does not resume. A file the download was to replace is
        // only replaced once it is complete.
        discard();
        return;
    }
}

// Cancelling removes the part the engine has received; where the engine
// keeps it anyway, as it was seen to after the disk ran full, it is removed
// here. The engine writes it beside the file, under the file's name and its
// own ending.
void DownloadRow::discard()
{
    if (m_download) {
        // Disconnected first, or the state change cancel() causes would come back through
        // handleStateChanged() into this method.
        disconnect(m_download, nullptr, this, nullptr);
        m_download->cancel();
    }
    // A file of that name from before the download is not the part.
    const QDateTime started = QDateTime::currentDateTime().addMSecs(-m_started.elapsed() - 2000);
    // Either ending may be there. With the two seconds of slack above, a row 30 s old removes only
    // a part changed within the last 32 s.
    for (const char *ending : {".download", ".crdownload"}) {
        const QFileInfo part(m_path + QLatin1String(ending));
        if (part.isFile() && part.lastModified() >= started)
            QFile::remove(part.filePath());
    }
}

void DownloadRow::finish(const QString &status)
{
    // From here on showProgress() returns early, so late byte counts cannot write over the final
    // status.
    m_finished = true;
    m_status->setFullText(status);
    m_progress->hide();
    m_cancel->hide();
    m_close->show();
}
