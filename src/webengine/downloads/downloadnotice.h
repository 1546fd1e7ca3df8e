#pragma once

#include <QLabel>
#include <QTimer>

// The short notice at the foot of a view that a file was not saved.
class DownloadNotice : public QLabel
{
    Q_OBJECT

public:
    explicit DownloadNotice(QWidget *view);

    void showDeclined(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QTimer m_timer;
};
