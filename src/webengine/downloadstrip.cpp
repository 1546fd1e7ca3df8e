/*
 * Stacks download rows in a vertical layout and hides itself once the last one is closed.
 */
#include "downloadstrip.h"

#include "downloadrow.h"

#include <QVBoxLayout>

DownloadStrip::DownloadStrip(QWidget *parent)
    : QFrame(parent)
    , m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("downloadStrip"));
    setFrameShape(QFrame::StyledPanel);
    m_rows->setContentsMargins(6, 3, 6, 3);
    m_rows->setSpacing(2);
    hide();
}

void DownloadStrip::add(QWebEngineDownloadRequest *download)
{
    auto *row = new DownloadRow(download, this);
    connect(row, &DownloadRow::closed, this, [this, row] { handleRowClosed(row); });
    m_rows->addWidget(row);
    show();
}

void DownloadStrip::handleRowClosed(QWidget *row)
{
    // Taken out at once: the row outlives this call and would still count in isEmpty() below.
    m_rows->removeWidget(row);
    // Deferred, because the row's own signal led here.
    row->deleteLater();
    if (m_rows->isEmpty())
        hide();
}
