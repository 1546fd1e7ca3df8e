/*
 * Right-clicks in a page and checks the menu that comes up: its texts, and what one chosen item
 * does. Each data row gives a position, an item's text and what must open in a pop-up window. The
 * rows share one local server and one home folder, while cleanup() clears menus and windows after
 * each of them, so that the next count of pop-ups starts from zero. A second test covers a page
 * that handles the click itself.
 */
#include "app/application.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "testmain.h"
#include "windowreset.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Both points fit the layout of /links.html: with no margin the link covers y 0 to 100 and the
// text block y 100 to 400.
const QPoint onLink(100, 50);
const QPoint offLink(100, 300);

QMenu *openMenu()
{
    // Null when no popup is open, and also when the open one is not a QMenu.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QStringList itemsOf(const QMenu *menu)
{
    QStringList items;
    const auto actions = menu->actions();
    for (const QAction *action : actions) {
        if (!action->isSeparator() && action->isVisible())
            items.append(action->text());
    }
    return items;
}

// One character from U+4E00 to U+9FFF is enough, so a text with Latin letters mixed in passes; an
// empty text does not.
bool hasChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

} // namespace

class TestContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void itemsDoWhatTheySay_data();
    void itemsDoWhatTheySay();
    void pageWithItsOwnMenu();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_home;
};

void TestContextMenu::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/probe.html", "<html><head><title>Probe</title></head><body>p</body></html>");
    m_server.addPage("/links.html",
                     "<html><head><title>Links</title></head><body style='margin:0'>"
                     "<a href='/probe.html' style='display:block; height:100px'>probe</a>"
                     "<div style='height:300px'>text</div></body></html>");
}

void TestContextMenu::cleanup()
{
    // A failed check returns from the test with the menu perhaps still open, and openMenu() could
    // then find it in the next row.
    if (QMenu *menu = openMenu())
        menu->close();
    unloadAllWindows();
    for (QWidget *popup : popupWindows())
        delete popup;
}

void TestContextMenu::itemsDoWhatTheySay_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("item");
    // What the item opens in a pop-up window; empty for a print request.
    QTest::addColumn<QString>("opens");
    QTest::newRow("open link in new window") << onLink << "在新窗口中打开链接"
                                             << "/probe.html";
    QTest::newRow("view page source") << offLink << "查看页面源代码"
                                      << "view-source";
    QTest::newRow("print") << offLink << "打印…"
                           << "";
}

// The menu speaks Chinese, offers no tabs, and each item does what it says
// without taking the pane's page away.
void TestContextMenu::itemsDoWhatTheySay()
{
    QFETCH(QPoint, position);
    QFETCH(QString, item);
    QFETCH(QString, opens);
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/links.html")).toString(),
                             QStringLiteral("Links")));
    QWebEngineView *view = viewOf(*w.pane);
    // A spy counts only what is emitted after it is made, so it has to be here before the item is
    // triggered.
    QSignalSpy printRequests(view->page(), &QWebEnginePage::printRequested);
    QVERIFY(clickAt(view, position, Qt::RightButton));
    QTRY_VERIFY_WITH_TIMEOUT(openMenu(), 5000);
    QMenu *menu = openMenu();
    const QStringList items = itemsOf(menu);
    qInfo("%s", qPrintable(items.join(QStringLiteral(" | "))));
    for (const QString &text : items)
        QVERIFY2(hasChinese(text), qPrintable(text));
    // No tabs: the engine's item for a link in a new tab is left out.
    QVERIFY(!items.contains(view->page()->action(QWebEnginePage::OpenLinkInNewTab)->text()));
    QVERIFY(items.contains(QStringLiteral("打印…")));

    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == item)
            chosen = action;
    }
    QVERIFY2(chosen, qPrintable(item));
    // The action is triggered directly, so no click position inside the menu is needed. It has to
    // outlive close() for that.
    menu->close();
    chosen->trigger();

    if (opens.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(printRequests.count(), 1, 5000);
        QCOMPARE(popupWindows().size(), 0);
    } else {
        // The window can exist before its view has the address, so each gets a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, engineTimeout);
        auto *popupView = popupWindows().constFirst()->findChild<QWebEngineView *>();
        // The source row expects the prefix followed by the address of /links.html, the page
        // clicked in; the link row expects the server's address of /probe.html.
        const QUrl expected = opens == QLatin1String("view-source")
            ? QUrl(QStringLiteral("view-source:")
                   + m_server.url(QStringLiteral("/links.html")).toString())
            : m_server.url(opens);
        QTRY_COMPARE_WITH_TIMEOUT(popupView->url(), expected, engineTimeout);
        QCOMPARE(printRequests.count(), 0);
    }
    QCOMPARE(w.pane->url(), m_server.url(QStringLiteral("/links.html")));
    QCOMPARE(titleOf(*w.pane), QStringLiteral("Links"));
}

// A page that shows a menu of its own on the right click gets no other.
void TestContextMenu::pageWithItsOwnMenu()
{
    // The script changes the title as it suppresses the menu. This proves that the click reached
    // the page; otherwise a lost click would pass as well.
    m_server.addPage("/own.html",
                     "<html><head><title>Own</title></head><body style='height:400px'><script>"
                     "document.addEventListener('contextmenu', e => { e.preventDefault();"
                     " document.title = 'own menu'; });</script></body></html>");
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/own.html")).toString(),
                             QStringLiteral("Own")));
    QVERIFY(clickAt(viewOf(*w.pane), offLink, Qt::RightButton));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("own menu"), 5000);
    // The absence of a menu cannot be waited for, so one that comes late gets half a second to
    // appear.
    QTest::qWait(500);
    QVERIFY(!openMenu());
}

QUORVIL_TEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
