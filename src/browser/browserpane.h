#pragma once

#include <QUrl>
#include <QWidget>

class EngineView;
class QLabel;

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

    bool engineStarted() const { return m_view != nullptr; }
    QUrl url() const;

    // Sets the engine's environment for this process: its sandbox cannot
    // start as root, so a root process turns it off; everyone else keeps it.
    // The first GoHome() does this before the engine starts; the program may
    // do it earlier.
    static void prepareProcess();

signals:
    void homeRequested();
    void loadFinished(bool ok);

private:
    bool startEngine();

    EngineView *m_view = nullptr;
    QLabel *m_engineError = nullptr;
};
