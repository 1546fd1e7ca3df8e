#pragma once

#include <QWidget>

#include <array>

class QTabBar;

// The main window's tab strip: ten tabs in one row, each with a page whose
// controls are in view only while its tab is selected. Callers use exactly
// TabVisible(i), TabCaption(i) and the strip's own Visible.
class TabStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tabCount = 10;

    TabStrip(const QSize &size, int tabHeight, QWidget *parent = nullptr);

    bool TabVisible(qint16 index) const;
    void setTabVisible(qint16 index, bool visible);
    QString TabCaption(qint16 index) const;

    // The program never sets a caption; tests give the strip other captions
    // through this.
    void setTabCaption(qint16 index, const QString &caption);

    // The page of tab index: its controls' container, covering the strip.
    QWidget *page(int index) const;
    QTabBar *tabBar() const { return m_bar; }

    int currentIndex() const;
    void setCurrentIndex(int index);

private:
    int checkedIndex(qint16 index) const;
    void handleCurrentChanged(int index);

    QTabBar *m_bar;
    std::array<QWidget *, tabCount> m_pages{};
};
