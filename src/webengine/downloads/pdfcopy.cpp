/*
 * Downloads the page's address once more as a PDF into a temporary folder, and emits finished()
 * with either a file or a problem. The constructor lists the copy in s_asked and asks the page for
 * the download; take() must then be offered the engine's request, which it matches to its copy and
 * passes to start(). Completion, failure, excess size and the deadline all end in finish(), where
 * the first outcome counts.
 */
#include "pdfcopy.h"

#include "downloadpolicy.h"

#include <QDir>
#include <QUuid>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>

PdfCopy::PdfCopy(QWebEnginePage *page, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_url(page->url())
    , m_name(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pdf"))
    , m_folder(QDir(QDir::tempPath()).filePath(QStringLiteral("quorvil-print-XXXXXX")))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { finish(QStringLiteral("文件没有在两分钟内取到。")); });
    if (!m_folder.isValid()) {
        finish(QStringLiteral("无法创建临时文件夹：%1").arg(m_folder.errorString()));
        return;
    }
    // Listed before the download is asked for, so that take() can find the copy when the request
    // arrives. The deadline also covers a request that never comes.
    s_asked.append(this);
    m_deadline.start(longestMs);
    page->download(m_url, m_name);
}

PdfCopy::~PdfCopy()
{
    s_asked.removeOne(this);
    if (m_download) {
        // Disconnected first, so that cancelling does not call back into an object being
        // destroyed.
        m_download->disconnect(this);
        m_download->cancel();
        m_download->deleteLater();
    }
}

bool PdfCopy::take(QWebEngineDownloadRequest *download)
{
    for (PdfCopy *copy : std::as_const(s_asked)) {
        // The random name tells apart two copies of the same page and address.
        if (copy->m_page && download->page() == copy->m_page && download->url() == copy->m_url
            && download->downloadFileName() == copy->m_name) {
            // Changing the list inside the loop is all right only because the loop is left
            // straight after.
            s_asked.removeOne(copy);
            copy->start(download);
            return true;
        }
    }
    return false;
}

QString PdfCopy::filePath() const
{
    return m_finished && m_problem.isEmpty() ? m_folder.filePath(m_name) : QString();
}

// The engine drops a download that is not accepted before the request is
// answered.
void PdfCopy::start(QWebEngineDownloadRequest *download)
{
    m_download = download;
    // Checked before accept(), so an answer of another type, such as a login page, is never saved
    // as the copy.
    if (download->mimeType() != QLatin1String("application/pdf")) {
        download->cancel();
        finish(QStringLiteral("该地址现在给出的不是 PDF 文件。"));
        return;
    }
    download->setDownloadDirectory(m_folder.path());
    download->setDownloadFileName(m_name);
    connect(DownloadPolicy::of(download), &DownloadPolicy::resumed, this,
            [this](QWebEngineDownloadRequest *previous, QWebEngineDownloadRequest *next) {
                if (previous == m_download && !m_finished) {
                    previous->disconnect(this);
                    follow(next);
                }
            });
    // Connected before accept(), so no state change is missed.
    follow(download);
    download->accept();
}

void PdfCopy::follow(QWebEngineDownloadRequest *download)
{
    m_download = download;
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            &PdfCopy::handleDownloadStateChanged);
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this] {
        // Both counts are checked, since a server may announce no size, or a too large one before
        // much has arrived.
        if (m_download->receivedBytes() > largestBytes || m_download->totalBytes() > largestBytes)
            finish(QStringLiteral("文件大于 200 MiB。"));
    });
}

void PdfCopy::handleDownloadStateChanged()
{
    switch (m_download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        // An empty problem means success, and filePath() gives a path only then.
        finish(QString());
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        finish(QStringLiteral("文件的下载被取消。"));
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        finish(m_download->interruptReasonString());
        break;
    default:
        break;
    }
}

void PdfCopy::finish(const QString &problem)
{
    if (m_finished)
        return;
    m_finished = true;
    m_problem = problem;
    m_deadline.stop();
    s_asked.removeOne(this);
    if (m_download) {
        // Without this, cancel() below would report a cancelled download back to this object.
        m_download->disconnect(this);
        if (!problem.isEmpty())
            m_download->cancel();
    }
    // Emitted last, when m_problem and filePath() are settled for whoever listens.
    emit finished();
}
