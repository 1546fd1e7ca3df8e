/*
 * Ten pages lie over one another in the strip's whole rectangle, with a tab bar in front. The bar
 * holds the selection; its currentChanged signal runs handleCurrentChanged, which shows the
 * selected page and hides the others. Calls that take a qint16 index go through checkedIndex,
 * which throws before the bar is touched.
 */
#include "tabstrip.h"

#include "core/runtimeerror.h"

#include <QApplication>
#include <QTabBar>

namespace {

// Ten tabs share the row equally, as many as the row has room for.
class StripTabBar : public QTabBar
{
public:
    StripTabBar(int tabWidth, int tabHeight, QWidget *parent)
        : QTabBar(parent)
        , m_tabSize(tabWidth, tabHeight)
    { }

protected:
    QSize tabSizeHint(int) const override { return m_tabSize; }
    QSize minimumTabSizeHint(int) const override { return m_tabSize; }

private:
    QSize m_tabSize;
};

} // namespace

// The tab width is an integer division: a strip 1003 pixels wide gets tabs of 100 and leaves 3
// pixels unused.
TabStrip::TabStrip(const QSize &size, int tabHeight, QWidget *parent)
    : QWidget(parent)
    , m_bar(new StripTabBar(size.width() / tabCount, tabHeight, this))
{
    resize(size);
    // The strip draws in the system's button colours, whatever its window's.
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
    setPalette(pal);
    setAutoFillBackground(true);
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(false);
    m_bar->setElideMode(Qt::ElideNone);
    for (int i = 0; i < tabCount; ++i) {
        m_bar->addTab(QStringLiteral("Tab %1").arg(i));
        auto *page = new QWidget(this);
        page->setGeometry(0, 0, size.width(), size.height());
        // A child hidden by its own call stays hidden when the strip is shown, so only page 0
        // appears at first.
        page->setVisible(i == 0);
        m_pages[i] = page;
    }
    m_bar->setGeometry(0, 0, size.width(), tabHeight);
    m_bar->setCurrentIndex(0);
    // The tab row stays in front of the pages so every tab can be clicked.
    m_bar->raise();
    // Connected last, because the first addTab already selects a tab and emits currentChanged
    // while m_pages still holds null pointers.
    connect(m_bar, &QTabBar::currentChanged, this, &TabStrip::handleCurrentChanged);
}

int TabStrip::checkedIndex(qint16 index) const
{
    // With ten tabs, 0 to 9 pass; -1 and 10 throw.
    if (index < 0 || index >= tabCount)
        throw RuntimeError(QStringLiteral("无效的属性数组索引：%1").arg(index));
    return index;
}

bool TabStrip::TabVisible(qint16 index) const
{
    return m_bar->isTabVisible(checkedIndex(index));
}

void TabStrip::setTabVisible(qint16 index, bool visible)
{
    const int i = checkedIndex(index);
    if (m_bar->isTabVisible(i) == visible)
        return;
    // Hiding the selected tab makes QTabBar select another visible one, and the page follows
    // through handleCurrentChanged.
    m_bar->setTabVisible(i, visible);
    m_bar->raise();
}

QString TabStrip::TabCaption(qint16 index) const
{
    return m_bar->tabText(checkedIndex(index));
}

void TabStrip::setTabCaption(qint16 index, const QString &caption)
{
    m_bar->setTabText(checkedIndex(index), caption);
}

QWidget *TabStrip::page(int index) const
{
    return m_pages.at(index);
}

int TabStrip::currentIndex() const
{
    return m_bar->currentIndex();
}

void TabStrip::setCurrentIndex(int index)
{
    // The page changes by way of the signal; selecting the current tab again emits nothing.
    m_bar->setCurrentIndex(index);
}

void TabStrip::handleCurrentChanged(int index)
{
    for (int i = 0; i < tabCount; ++i)
        m_pages[i]->setVisible(i == index);
    m_bar->raise();
}
