#pragma once

#include <QObject>

class QWidget;

// The question before a window closes while downloads saved from its pages
// are on their way: "有 1 个下载正在进行。仍要退出吗？", with 取消 the
// default. 取消 keeps the window open and the downloads going; 退出 cancels
// them and the window closes as it would have. A pop-up's downloads go on in
// its opener's strip instead, where the opener stays, and ask nothing.
class DownloadCloseGuard : public QObject
{
    Q_OBJECT

public:
    // Watches window, once, from the first download saved in it.
    static void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DownloadCloseGuard(QWidget *window);

    // Whether the window may close.
    bool mayClose();

    QWidget *m_window;
};
