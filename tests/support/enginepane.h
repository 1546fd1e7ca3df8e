#pragma once

#include "browser/browserpane.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QDialog;
class QWebEnginePage;
class QWebEngineView;

// What the engine tests look at in a pane: its engine view, page and title.
QWebEngineView *viewOf(const QWidget &pane);
QWebEnginePage *pageOf(const QWidget &pane);
QString titleOf(const QWidget &pane);

// The page dialogs the engine shows now.
QList<QDialog *> openDialogs();
// The shown dialogs that match.
QList<QDialog *> openDialogs(const std::function<bool(QDialog *dialog)> &match);

// A pane in a window of its own, shown.
struct PaneWindow
{
    PaneWindow();
    // Points Home at home and clicks it.
    void goHome(const QString &home);
    // Clicks into the page, as a user does before a page may ask to stay;
    // the page's title shows clicked when its click handler has run.
    bool clickPage();

    QWidget window;
    BrowserPane *pane;
};

// Answers the engine's dialogs while they are open. A dialog runs a loop of
// its own, so the answers come from a timer inside that loop; a wait of the
// test below that loop cannot end while it runs, so a dialog that outstays
// its answer by grace ms is closed here and counted in forced, which the
// test checks.
class DialogDriver : public QObject
{
public:
    using Answer = std::function<void(QDialog *dialog, int index)>;
    using Match = std::function<bool(QDialog *dialog)>;
    static constexpr int grace = 5000;

    // Answers the page dialogs.
    explicit DialogDriver(Answer answer);
    // Answers the dialogs that match (a save or print dialog).
    DialogDriver(Match match, Answer answer);
    static Match named(const QString &objectName);

    int seen() const { return m_seen; }
    // The most dialogs that were open together.
    int mostAtOnce() const { return m_mostAtOnce; }

    static inline int forced = 0;

private:
    Match m_match;
    Answer m_answer;
    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_seen = 0;
    int m_mostAtOnce = 0;
};
