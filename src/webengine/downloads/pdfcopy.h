#pragma once

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

class QWebEngineDownloadRequest;
class QWebEnginePage;

// A copy of the PDF document a page shows, for printing: fetched by the
// engine like a download of the page's address, so the profile's cookies
// and sign-ins apply, into a folder of its own that goes with the copy. It
// is the program's, not a download the user is asked about. A copy larger
// than 200 MiB, or not there within two minutes, is given up.
class PdfCopy : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 largestBytes = 200 * 1024 * 1024;
    static constexpr int longestMs = 120000;

    explicit PdfCopy(QWebEnginePage *page, QObject *parent = nullptr);
    ~PdfCopy() override;

    // Takes a download that a copy asked for; the download policy offers
    // the others to the user.
    static bool take(QWebEngineDownloadRequest *download);

    bool isFinished() const { return m_finished; }
    // The copy, once finished without a problem.
    QString filePath() const;
    // Why there is no copy, in words for the user.
    QString problem() const { return m_problem; }

signals:
    void finished();

private:
    void start(QWebEngineDownloadRequest *download);
    // The request the engine fetches the copy with, or carries on with
    // where it resumes a copy cut off.
    void follow(QWebEngineDownloadRequest *download);
    void handleDownloadStateChanged();
    void finish(const QString &problem);

    QPointer<QWebEnginePage> m_page;
    QUrl m_url;
    QString m_name;
    QTemporaryDir m_folder;
    QPointer<QWebEngineDownloadRequest> m_download;
    QTimer m_deadline;
    bool m_finished = false;
    QString m_problem;

    static inline QList<PdfCopy *> s_asked;
};
