#pragma once

#include <QFrame>

class DownloadRow;
class QScrollArea;
class QVBoxLayout;
class QWebEngineDownloadRequest;

// The bar at the foot of a view with one row for each download saved from
// its page; it shows while it has a row, and each finished row can be closed.
// It is never taller than a few rows, so that many downloads leave the page
// its room: the others scroll, and the newest row shows.
class DownloadStrip : public QFrame
{
    Q_OBJECT

public:
    // The most rows the strip shows at once.
    static constexpr int shownRows = 3;

    explicit DownloadStrip(QWidget *parent);

    void add(QWebEngineDownloadRequest *download);
    // The rows whose downloads are still on their way.
    QList<DownloadRow *> runningRows() const;

private:
    void handleRowClosed(QWidget *row);
    // As tall as its rows, up to shownRows of them.
    void fitRows();

    QScrollArea *m_area;
    QWidget *m_content;
    QVBoxLayout *m_rows;
};
