#include "downloadsaver.h"

#include "downloadcloseguard.h"
#include "downloadname.h"
#include "downloadnotice.h"
#include "downloadrow.h"
#include "downloadstrip.h"
#include "webengine/rules/browserpage.h"
#include "webengine/shared/legacytext.h"
#include "webengine/view/viewframe.h"
#include "windowmodal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>

namespace {

// The engine counts a page's downloads from the first of a burst, and
// starts a new burst once this long has gone by.
constexpr int burstMs = 1000;

} // namespace

DownloadSaver::DownloadSaver(BrowserPage *page, QWidget *view, ViewFrame *frame)
    : QObject(view)
    , m_page(page)
    , m_view(view)
    , m_frame(frame)
{
    connect(page, &BrowserPage::downloadOffered, this, &DownloadSaver::handleDownloadOffered);
    connect(page, &BrowserPage::downloadDeclined, this, [this](const QString &fileName) {
        if (DownloadSaver *opener = emptyWindowsOpener())
            emit opener->m_page->downloadDeclined(fileName);
    });
    // A link to a file starts a load too, which ends when the file is offered.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok) {
            m_backoff.reset();
            m_opener.clear();
        }
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this] { m_burstTold = false; });
}

void DownloadSaver::setOpener(DownloadSaver *opener)
{
    m_opener = opener;
    m_rowsOpener = opener;
}

QList<DownloadRow *> DownloadSaver::runningRows() const
{
    return m_strip ? m_strip->runningRows() : QList<DownloadRow *>();
}

void DownloadSaver::handRunningToOpener()
{
    if (!m_rowsOpener || !m_rowsOpener->m_view || !m_view
        || m_rowsOpener->m_view->window() == m_view->window())
        return;
    for (DownloadRow *row : runningRows())
        m_rowsOpener->show(row->release());
}

void DownloadSaver::cancelRunning()
{
    for (DownloadRow *row : runningRows())
        delete row;
}

DownloadSaver *DownloadSaver::emptyWindowsOpener()
{
    if (!m_opener || !m_view)
        return nullptr;
    // Deleted once the engine's request has returned.
    m_view->window()->close();
    return m_opener;
}

QString DownloadSaver::proposedFolder() const
{
    const QString chosen = m_page->settings().downloadFolder;
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString DownloadSaver::proposedName(QWebEngineDownloadRequest *download) const
{
    // A saved page is named after its title; the engine's name for it is
    // "_html" where the title is not in plain ASCII. A page without a title
    // has its address for one, and keeps the engine's name.
    const QString title = m_page->title().trimmed();
    const QUrl url = m_page->url();
    const bool titled = !title.isEmpty() && title != url.toString()
        && title != url.toString(QUrl::RemoveScheme).mid(2);
    if (download->isSavePageDownload() && titled) {
        const bool mhtml =
            download->savePageFormat() == QWebEngineDownloadRequest::MimeHtmlSaveFormat;
        return DownloadName::safe(title
                                  + (mhtml ? QStringLiteral(".mhtml") : QStringLiteral(".html")));
    }
    // Older servers send a name in GBK, which the engine reads as Latin-1.
    QString name = LegacyText::fromHeaderBytes(download->suggestedFileName());
    if (name.isEmpty())
        name = download->downloadFileName();
    return DownloadName::safe(name);
}

QString DownloadSaver::askWhere(const QString &proposed)
{
    QString path = proposed;
    for (;;) {
        auto *dialog = new QFileDialog(m_view, QStringLiteral("保存文件"), path);
        dialog->setObjectName(QStringLiteral("downloadSaveDialog"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt's own dialog, in Chinese with the program's translations. Its
        // question before it replaces a file is modal to the whole program,
        // so the same question is asked here, modal to the window.
        dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        QString chosen;
        connect(dialog, &QDialog::accepted, dialog,
                [dialog, &chosen] { chosen = dialog->selectedFiles().value(0); });
        if (WindowModal::answerOf(dialog) != QDialog::Accepted)
            return QString();
        path = chosen;
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;

        auto *question =
            new QMessageBox(QMessageBox::Warning, QStringLiteral("保存文件"),
                            QCoreApplication::translate(
                                "QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                .arg(QFileInfo(path).fileName()),
                            QMessageBox::Yes | QMessageBox::No, m_view);
        question->setDefaultButton(QMessageBox::No);
        const int answer = WindowModal::answerOf(question);
        if (answer == QMessageBox::Yes)
            return path;
        if (answer != QMessageBox::No)
            return QString();
    }
}

void DownloadSaver::show(QWebEngineDownloadRequest *download)
{
    if (!m_strip) {
        m_strip = new DownloadStrip(m_frame);
        m_frame->addBar(m_strip);
        DownloadCloseGuard::watch(m_view->window());
    }
    m_strip->add(download);
}

void DownloadSaver::countOffered()
{
    if (m_inBurst == 0 || m_burst.hasExpired(burstMs)) {
        m_inBurst = 0;
        m_burst.start();
    }
    if (++m_inBurst < burstLimit || m_burstTold)
        return;
    m_burstTold = true;
    DownloadNotice::of(m_view)->showMessage(
        QStringLiteral("此网页试图一次下载多个文件：每秒最多接受 %1 个，其余的未下载。")
            .arg(burstLimit));
}

// A download not accepted here is cancelled by the download policy.
void DownloadSaver::handleDownloadOffered(QWebEngineDownloadRequest *download)
{
    if (DownloadSaver *opener = emptyWindowsOpener()) {
        opener->handleDownloadOffered(download);
        return;
    }
    countOffered();
    if (m_backoff.quiet())
        return;
    const QDir folder(proposedFolder());
    QString name = proposedName(download);
    // The name is a plain name in the folder, never a way out of it: the
    // file dialog would take "../" in it as a path.
    if (QFileInfo(folder.filePath(name)).absoluteDir() != folder || name == QLatin1String(".")
        || name == QLatin1String(".."))
        name = DownloadName::safe(QString());
    const QPointer<DownloadSaver> self(this);
    const QString path = askWhere(folder.filePath(name));
    if (!self)
        return;
    if (path.isEmpty()) {
        m_backoff.cancelled();
        return;
    }
    m_backoff.reset();

    const QFileInfo target(path);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    show(download);
}
