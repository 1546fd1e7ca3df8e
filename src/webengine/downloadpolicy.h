#pragma once

#include <QObject>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

// What happens to the files pages offer, once for the whole profile. The
// page a download came from asks the user where to save it; where the
// administrator's policy forbids downloads, or no page is left to ask, the
// download is declined, and the page says so.
class DownloadPolicy : public QObject
{
    Q_OBJECT

public:
    explicit DownloadPolicy(QWebEngineProfile *profile);

private:
    void handleDownloadRequested(QWebEngineDownloadRequest *download);
};
