/*
 * Stacks download rows in a scroll area and sizes that area to the rows it holds. add() makes a
 * row and shows the strip; a row's closed() signal leads to handleRowClosed(), which takes it out
 * and hides the strip after the last one. Both call fitRows(), as the fixed height does not follow
 * the layout by itself.
 */
#include "downloadstrip.h"

#include "downloadrow.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

DownloadStrip::DownloadStrip(QWidget *parent)
    : QFrame(parent)
    , m_area(new QScrollArea(this))
    , m_content(new QWidget(m_area))
    , m_rows(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("downloadStrip"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    // Rows and the room between them only scroll, so three rows show whole.
    layout->setContentsMargins(0, 3, 0, 3);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(true);
    m_area->setWidget(m_content);
    layout->addWidget(m_area);
    // A row added, or closed, scrolls to the newest row.
    QScrollBar *scroll = m_area->verticalScrollBar();
    // The new maximum is known only once the layout has run, so the scrolling waits for this
    // signal.
    connect(scroll, &QScrollBar::rangeChanged, scroll,
            [scroll](int, int maximum) { scroll->setValue(maximum); });
    m_rows->setContentsMargins(6, 0, 6, 0);
    m_rows->setSpacing(2);
    hide();
}

void DownloadStrip::add(QWebEngineDownloadRequest *download)
{
    // The parent matters: runningRows() finds rows as direct children of m_content.
    auto *row = new DownloadRow(download, m_content);
    connect(row, &DownloadRow::closed, this, [this, row] { handleRowClosed(row); });
    m_rows->addWidget(row);
    fitRows();
    show();
}

QList<DownloadRow *> DownloadStrip::runningRows() const
{
    QList<DownloadRow *> running;
    for (DownloadRow *row :
         m_content->findChildren<DownloadRow *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (row->isRunning())
            running.append(row);
    }
    return running;
}

void DownloadStrip::handleRowClosed(QWidget *row)
{
    m_rows->removeWidget(row);
    // Deleted later, because the row is still emitting closed() at this point.
    row->deleteLater();
    fitRows();
    if (m_rows->isEmpty())
        hide();
}

void DownloadStrip::fitRows()
{
    const int count = m_rows->count();
    if (count == 0)
        return;
    const int rowHeight = m_rows->itemAt(0)->sizeHint().height();
    const int shown = qMin(count, shownRows);
    // The first row's height stands for all: five rows of 30 pixels give 3 * 30 + 2 * 2 = 94.
    m_area->setFixedHeight(shown * rowHeight + (shown - 1) * m_rows->spacing());
}
