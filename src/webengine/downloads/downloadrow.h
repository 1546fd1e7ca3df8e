#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;

// One download in the strip: its name, how far it is (bytes, percent,
// rate) and a button to cancel it; then that it is done, with a button to
// open its folder, or why it failed.
class DownloadRow : public QWidget
{
    Q_OBJECT

public:
    DownloadRow(QWebEngineDownloadRequest *download, QWidget *parent);

signals:
    void closed();

private:
    // Follows download from now on, in place of the request it followed.
    void follow(QWebEngineDownloadRequest *download);
    void showProgress();
    void handleStateChanged();
    void finish(const QString &status);

    QPointer<QWebEngineDownloadRequest> m_download;
    QString m_path;
    QLabel *m_name;
    QProgressBar *m_progress;
    QLabel *m_status;
    QPushButton *m_cancel;
    QPushButton *m_openFolder;
    QPushButton *m_close;
    QElapsedTimer m_started;
    bool m_finished = false;
};
