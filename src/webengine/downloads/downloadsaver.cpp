#include "downloadsaver.h"

#include "downloadname.h"
#include "downloadstrip.h"
#include "webengine/rules/browserpage.h"
#include "webengine/view/viewframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>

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
}

void DownloadSaver::setOpener(DownloadSaver *opener)
{
    m_opener = opener;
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

namespace {

// Runs a dialog, modal to its window only, in a loop of its own: the engine
// waits for the answer. The view may go meanwhile and take the dialog with
// it; that is no answer (-1).
int answerOf(QDialog *shown)
{
    const QPointer<QDialog> dialog(shown);
    dialog->setWindowModality(Qt::WindowModal);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    loop.exec();
    return dialog ? dialog->result() : -1;
}

} // namespace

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
        const QPointer<QFileDialog> guard(dialog);
        if (answerOf(dialog) != QDialog::Accepted)
            return QString();
        path = guard->selectedFiles().value(0);
        delete guard;
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;

        auto *question =
            new QMessageBox(QMessageBox::Warning, QStringLiteral("保存文件"),
                            QCoreApplication::translate(
                                "QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                .arg(QFileInfo(path).fileName()),
                            QMessageBox::Yes | QMessageBox::No, m_view);
        question->setDefaultButton(QMessageBox::No);
        const QPointer<QMessageBox> asked(question);
        const int answer = answerOf(question);
        delete asked;
        if (answer == QMessageBox::Yes)
            return path;
        if (answer != QMessageBox::No)
            return QString();
    }
}

// A download not accepted here is cancelled by the download policy.
void DownloadSaver::handleDownloadOffered(QWebEngineDownloadRequest *download)
{
    if (DownloadSaver *opener = emptyWindowsOpener()) {
        opener->handleDownloadOffered(download);
        return;
    }
    if (m_backoff.quiet())
        return;
    QString name = download->suggestedFileName();
    if (name.isEmpty())
        name = download->downloadFileName();
    const QPointer<DownloadSaver> self(this);
    const QString path = askWhere(QDir(proposedFolder()).filePath(DownloadName::safe(name)));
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
    if (!m_strip) {
        m_strip = new DownloadStrip(m_frame);
        m_frame->addBar(m_strip);
    }
    m_strip->add(download);
}
