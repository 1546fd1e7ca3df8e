#pragma once

#include "walkaction.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class ScriptedMsgBox;

// Drives the real windows, offscreen, with the walk's actions and reads back
// what they show, under the same keys as the model's snapshot.
class WalkDriver : public QObject
{
    Q_OBJECT

public:
    using Snapshot = QMap<QString, QString>;

    explicit WalkDriver(ScriptedMsgBox *messageBoxes);

    // A fresh program start: no window loaded, then the main window shown.
    void restart();
    void apply(const WalkAction &action);
    Snapshot snapshot() const;

    int selectedTab() const;

private:
    void perform(const WalkAction &action);
    void click(const WalkAction &action);
    void type(const WalkAction &action);
    void handleMainWindowLoaded();

    ScriptedMsgBox *m_messageBoxes;
    QStringList m_panesSentHome;
    QStringList m_unexpectedBoxes;
    int m_boxesForStoppedHome = 0;
    int m_programEnds = 0;
};
