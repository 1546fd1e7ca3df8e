#pragma once

#include <QFrame>

class QVBoxLayout;
class QWebEngineDownloadRequest;

// The bar at the foot of a view with one row for each download saved from
// its page; it shows while it has a row, and each finished row can be closed.
class DownloadStrip : public QFrame
{
    Q_OBJECT

public:
    explicit DownloadStrip(QWidget *parent);

    void add(QWebEngineDownloadRequest *download);

private:
    void handleRowClosed(QWidget *row);

    QVBoxLayout *m_rows;
};
