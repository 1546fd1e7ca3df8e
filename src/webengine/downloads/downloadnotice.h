#pragma once

#include <QLabel>
#include <QTimer>

// The short notice at the foot of a view that a file was not saved.
class DownloadNotice : public QLabel
{
    Q_OBJECT

public:
    // The view's notice, made at its first use.
    static DownloadNotice *of(QWidget *view);

    void showDeclined(const QString &fileName);
    void showMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DownloadNotice(QWidget *view);
    void place();

    QTimer m_timer;
};
