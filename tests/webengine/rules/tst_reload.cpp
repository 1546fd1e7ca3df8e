/*
 * Loads pages from a local HTTP server into a browser pane, asks for a reload by key or by menu,
 * and judges the outcome mainly by how many requests the server has counted. One test brings the
 * pane to the reply to a form's POST and expects a question before a second POST; the other loads
 * a page by GET and expects a second request without one. The server and its pages are set up once
 * and shared, so each test compares against a count it takes itself.
 */
#include "app/application.h"
#include "enginepane.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "testmain.h"
#include "windowreset.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Gives null when the question is not open, so the tests can poll for it as well as check that it
// is absent. With several open, only the first is looked at.
QMessageBox *repostQuestion()
{
    const auto shown = openDialogs(DialogDriver::named(QStringLiteral("confirmRepost")));
    return shown.isEmpty() ? nullptr : qobject_cast<QMessageBox *>(shown.constFirst());
}

// The key pressed in the pane's page, as a user does; false when the focus
// could not go there.
bool press(PaneWindow &w, QKeyCombination key)
{
    // The view hands keyboard focus to its proxy, the engine's own input widget; a key sent to the
    // view itself would not take the path of a real key press.
    QWidget *target = viewOf(*w.pane)->focusProxy();
    if (!focusForKeys(&w.window, target))
        return false;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    return true;
}

} // namespace

// The user's reload: a page a form sent asks before the form goes again.
class TestReload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void repostAsksFirst_data();
    void repostAsksFirst();
    void plainPageReloadsAtOnce();

private:
    LocalHttpServer m_server;
};

void TestReload::initTestCase()
{
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    // The form posts itself 100 ms after its script runs, so loading this page ends on the reply
    // to a POST, titled "已提交", without a click.
    m_server.addPage("/form.html",
                     "<html><head><title>报销单</title></head><body>"
                     "<form method='post' action='/submit'><input name='amount' value='100'>"
                     "</form><script>setTimeout(() => document.forms[0].submit(), 100);</script>"
                     "</body></html>");
    m_server.addPage("/submit", "<html><head><title>已提交</title></head><body>ok</body></html>");
    m_server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");
}

void TestReload::cleanup()
{
    unloadAllWindows();
}

void TestReload::repostAsksFirst_data()
{
    QTest::addColumn<QString>("by");
    QTest::addColumn<bool>("resend");
    QTest::newRow("F5, cancelled") << "F5" << false;
    QTest::newRow("Ctrl+R, sent again") << "Ctrl+R" << true;
    QTest::newRow("the menu's reload, cancelled") << "menu" << false;
}

// F5, Ctrl+R or the menu's "重新加载" on a page a POST form brought asks, in
// Chinese and modal to the window, with "取消" the default; only "继续" sends
// the form again.
void TestReload::repostAsksFirst()
{
    QFETCH(QString, by);
    QFETCH(bool, resend);
    // The server keeps counting across the data rows, so each row starts from its own figure. With
    // before at 1, the first submission makes it 2; sending again then makes it 3, while
    // cancelling leaves it at 2.
    const int before = m_server.requestsFor("/submit");
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/form.html")).toString(),
                             QStringLiteral("已提交")));
    QCOMPARE(m_server.requestsFor("/submit"), before + 1);
    QWebEngineView *view = viewOf(*w.pane);
    if (by == QLatin1String("menu")) {
        QVERIFY(clickAt(view, QPoint(300, 300), Qt::RightButton));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), 5000);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *reload = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("重新加载"))
                reload = action;
        }
        QVERIFY(reload);
        menu->close();
        reload->trigger();
    } else {
        QVERIFY(press(w,
                      by == QLatin1String("F5") ? QKeyCombination(Qt::Key_F5)
                                                : QKeyCombination(Qt::CTRL, Qt::Key_R)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(repostQuestion(), 5000);
    QMessageBox *box = repostQuestion();
    QCOMPARE(box->windowTitle(), QStringLiteral("确认重新提交表单"));
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->parentWidget()->window(), &w.window);
    QVERIFY(box->defaultButton());
    QCOMPARE(box->defaultButton()->text(), QStringLiteral("取消"));
    // Nothing should happen here, so there is no condition to poll for: the pause gives a form
    // sent too early the time to reach the server before the count is compared.
    QTest::qWait(500);
    QCOMPARE(m_server.requestsFor("/submit"), before + 1);
    if (resend)
        box->findChild<QPushButton *>(QStringLiteral("resend"))->click();
    else
        box->defaultButton()->click();
    QTest::qWait(1500);
    QCOMPARE(m_server.requestsFor("/submit"), before + (resend ? 2 : 1));
    QCOMPARE(view->title(), QStringLiteral("已提交"));
}

// A page that came by GET reloads at once, with no question.
void TestReload::plainPageReloadsAtOnce()
{
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/plain.html")).toString(),
                             QStringLiteral("Plain")));
    // Taken after the title has appeared, so the first load is already counted and the reload
    // alone accounts for the next request.
    const int before = m_server.requestsFor("/plain.html");
    QVERIFY(press(w, QKeyCombination(Qt::Key_F5)));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsFor("/plain.html"), before + 1, 5000);
    QVERIFY(!repostQuestion());
}

QUORVIL_TEST_MAIN(TestReload)
#include "tst_reload.moc"
