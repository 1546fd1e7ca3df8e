#pragma once

#include <QWidget>

// A browser pane of the main window. It is a blank white widget until its
// first GoHome(); only then does it start the browser engine behind it.
class BrowserPane : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserPane(QWidget *parent = nullptr);
    ~BrowserPane() override;

    // Sends the pane to the browser component's home page and returns at once.
    void GoHome();

signals:
    void homeRequested();
};
