#pragma once

#include "walkaction.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

// What the program should show after each user action, worked out from the
// described behaviour alone: it shares no code with the windows. Its
// snapshot() uses the same keys as the real program's snapshot in the walk.
class WalkModel
{
public:
    using Snapshot = QMap<QString, QString>;

    static constexpr int tabCount = 10;
    static const QStringList &mainWindowBoxes();
    static const QStringList &statusFields();

    WalkModel();

    // The state of a fresh program start.
    void reset();
    void apply(const WalkAction &action);

    // The tab strip's choice when the selected tab is hidden is its own; the
    // walk takes it from the real strip when it is a visible tab.
    bool selectedTabKnown() const { return m_selectedTab >= 0; }
    void adoptSelectedTab(int index);

    Snapshot snapshot() const;

    // A coarse picture of the state, without texts, for counting the distinct
    // states the walk reached.
    QString abstractState() const;

    // The reading of the About counter: the nearest whole number of the text,
    // a half going to the even neighbour.
    static double counterValue(const QString &text);

private:
    struct Box
    {
        QString text;
        bool locked = true;
        bool visible = true;
    };

    struct MainWindow
    {
        bool loaded = false;
        QMap<QString, Box> boxes;
        bool settingsVisible = false;
        bool stripVisible = true;
        std::array<bool, tabCount> tabVisible{};
        std::array<QString, tabCount> tabCaption;
    };

    struct Panel
    {
        bool loaded = false;
        QString command1, command2, command3, command6;
        bool command5Visible = false;
        QString text1;
        bool text1Locked = true;
    };

    void loadMain();
    void loadPanel();
    void showAbout() { m_aboutLoaded = true; }
    void unload(const QString &window);
    void endProgramIfNoWindow();
    void hideSettings() { m_main.settingsVisible = false; }
    void selectTabIfHidden();

    void clickMain(const QString &control, int answer);
    void clickPanel(const QString &control);
    void clickAbout(const QString &control);
    void type(const WalkAction &action);

    void homeClick();
    void infoClick(int answer);

    bool reachable(const QString &window, const QString &control) const;
    Box *box(const QString &window, const QString &control);

    MainWindow m_main;
    Panel m_panel;
    bool m_aboutLoaded = false;
    int m_selectedTab = 0;

    // Effects of the last action.
    QStringList m_panesSentHome;
    QStringList m_messageBoxes;
    int m_programEnds = 0;
};
