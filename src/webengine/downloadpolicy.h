#pragma once

#include <QObject>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

// What happens to the files pages offer, once for the whole profile: the
// browser saves none. Every download is declined, and the page it came from
// says so.
class DownloadPolicy : public QObject
{
    Q_OBJECT

public:
    explicit DownloadPolicy(QWebEngineProfile *profile);

private:
    void decline(QWebEngineDownloadRequest *download);
};
