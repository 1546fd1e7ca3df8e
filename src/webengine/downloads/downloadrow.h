#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class ElidedLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;

// One download in the strip: its name, how far it is (bytes, percent,
// rate) and a button to cancel it; then that it is done, with a button to
// open its folder, or why it failed. A download that fails, is cancelled or
// loses its row before it is done leaves no part of itself in the folder.
class DownloadRow : public QWidget
{
    Q_OBJECT

public:
    DownloadRow(QWebEngineDownloadRequest *download, QWidget *parent);
    ~DownloadRow() override;

    // Whether the download is still on its way.
    bool isRunning() const;
    // Lets go of a running download, which another row follows from now on.
    QWebEngineDownloadRequest *release();

signals:
    void closed();

private:
    // Follows download from now on, in place of the request it followed.
    void follow(QWebEngineDownloadRequest *download);
    void showProgress();
    void handleStateChanged();
    void finish(const QString &status);
    // Cancels the download, and removes what the engine left of it.
    void discard();

    QPointer<QWebEngineDownloadRequest> m_download;
    QString m_path;
    ElidedLabel *m_name;
    QProgressBar *m_progress;
    ElidedLabel *m_status;
    QPushButton *m_cancel;
    QPushButton *m_openFolder;
    QPushButton *m_close;
    QElapsedTimer m_started;
    bool m_finished = false;
};
