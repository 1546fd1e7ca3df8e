#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

// What happens to the files pages offer, once for the whole profile. The
// page a download came from asks the user where to save it; where the
// administrator's policy forbids downloads, or no page is left to ask, the
// download is declined, and the page says so. The engine resumes a download
// that was cut off, up to five times, with a new request for the same
// download: that one goes where the first went, unasked, and carries on in
// its place.
class DownloadPolicy : public QObject
{
    Q_OBJECT

public:
    explicit DownloadPolicy(QWebEngineProfile *profile);

    // The policy of the profile a download belongs to.
    static DownloadPolicy *of(QWebEngineDownloadRequest *download);

signals:
    // The engine carries on with next where previous stood, which hears no more.
    void resumed(QWebEngineDownloadRequest *previous, QWebEngineDownloadRequest *next);

private:
    void handleDownloadRequested(QWebEngineDownloadRequest *download);
    bool resume(QWebEngineDownloadRequest *download);

    // The latest request of each download accepted, by its id.
    QHash<quint32, QPointer<QWebEngineDownloadRequest>> m_accepted;
};
