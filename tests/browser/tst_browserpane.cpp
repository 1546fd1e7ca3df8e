/*
 * Runs BrowserPane against the real browser engine and checks when the engine starts, which page
 * GoHome loads, and how a pane copes with bad settings, new windows and a killed renderer. Tests
 * write the home page setting first and then call GoHome, which returns before the page has
 * loaded, so results are awaited with a timeout. The helpers find engine objects by class name and
 * property, which keeps the test free of engine types. The first test needs a process without the
 * engine, so the order of the slots matters.
 */
#include "browser/browserpane.h"
#include "browser/homepage.h"
#include "core/chineselocale.h"
#include "homesetting.h"
#include "shownpane.h"

#include "testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <unistd.h>

namespace {

// In milliseconds. It is an upper limit for waiting, so a quick page does not take longer because
// of it.
constexpr int engineTimeout = 30000;

// Matches the class by name, so this code needs no engine header or symbol;
// startsEngineOnFirstHomeOnly requires that the engine library is not yet mapped. Returns null
// while the pane has not started the engine.
QWidget *engineView(const BrowserPane &pane)
{
    const auto widgets = pane.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->inherits("QWebEngineView"))
            return widget;
    }
    return nullptr;
}

// Looks at all widgets of the process, so the views of other panes that are still alive count too.
int engineViewCount()
{
    int count = 0;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        count += widget->inherits("QWebEngineView") ? 1 : 0;
    return count;
}

// Finds the page among the objects below the view, and returns null if the pane has no view yet.
QObject *enginePage(const BrowserPane &pane)
{
    QWidget *view = engineView(pane);
    if (!view)
        return nullptr;
    const auto children = view->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->inherits("QWebEnginePage"))
            return child;
    }
    return nullptr;
}

// The title is read as a property, and is empty as long as there is no view.
QString pageTitle(const BrowserPane &pane)
{
    QWidget *view = engineView(pane);
    return view ? view->property("title").toString() : QString();
}

// Counts only direct children of this process. The engine may start further processes from its own
// helpers, so the tests ask just whether the number is zero.
int engineProcessCount()
{
    const QByteArray self = QByteArray::number(::getpid());
    int count = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        // Many entries of /proc are not processes, and a process can end between listing and
        // opening, so a file that cannot be opened is skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...; the kernel cuts comm to 15 characters.
        const QByteArray line = stat.readAll();
        // The name may itself contain spaces or brackets, so the fields are split after the last
        // bracket. For "812 (QtWebEngineProc) S 700 1" they are "S", "700" and "1", and field 1 is
        // the parent.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.contains("(QtWebEngineProc") && fields.size() > 1 && fields.at(1) == self)
            ++count;
    }
    return count;
}

bool engineLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Gives the source text "Back" until a translator that knows the engine's menu is installed.
QString engineBackText()
{
    return QCoreApplication::translate("RenderViewContextMenuQt", "Back");
}

} // namespace

class TestBrowserPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: it needs a process in which no pane has started the engine yet.
    void startsEngineOnFirstHomeOnly();
    void loadsHomePage_data();
    void loadsHomePage();
    void showsErrorPageForUnusableValue_data();
    void showsErrorPageForUnusableValue();
    void homeAgainWhileLoading();
    void newWindowWithoutClickOpensNothing_data();
    void newWindowWithoutClickOpensNothing();
    void survivesKilledRenderer();
    void keepsProfileInDataDirectory();

private:
    QString writePage(const QString &name, const QByteArray &html);

    // The directory and its pages are removed when the test object goes, so the pages last for all
    // tests.
    QTemporaryDir m_pages;
    QString m_home;
    QString m_second;
};

// Returns an empty string if the file cannot be opened. An existing file is overwritten, and the
// contents are flushed when the QFile goes out of scope on return, before the caller loads the
// page.
QString TestBrowserPane::writePage(const QString &name, const QByteArray &html)
{
    QFile file(m_pages.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(html);
    return file.fileName();
}

void TestBrowserPane::initTestCase()
{
    QVERIFY(m_pages.isValid());
    m_home = writePage(QStringLiteral("home.html"),
                       "<html><head><title>Home</title></head><body>home</body></html>");
    m_second = writePage(QStringLiteral("second.html"),
                         "<html><head><title>Second</title></head><body>second</body></html>");
    QVERIFY(!m_home.isEmpty() && !m_second.isEmpty());
}

void TestBrowserPane::startsEngineOnFirstHomeOnly()
{
    // The setting is written before any pane exists, so the checks show that a configured home
    // page alone does not start the engine.
    setHomePage(m_home);
    QWidget window;
    std::vector<BrowserPane *> panes;
    for (int i = 0; i < 10; ++i) {
        // The window owns the panes and deletes them; the vector only points at them.
        panes.push_back(new BrowserPane(&window));
        panes.back()->setGeometry(0, 0, 640, 480);
    }
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Leaves time for work the panes may have queued, which could start the engine late.
    QTest::qWait(200);

    QCOMPARE(engineViewCount(), 0);
    QCOMPARE(engineProcessCount(), 0);
    QVERIFY(!engineLibraryMapped());
    // The engine's own texts (its context menu) come with the engine.
    installChineseLocale(*qApp);
    // Still English although the Chinese locale is now installed; the text changes once GoHome has
    // started the engine.
    QCOMPARE(engineBackText(), QStringLiteral("Back"));
    QVERIFY(!panes.front()->engineStarted());
    QCOMPARE(panes.front()->url(), QUrl());

    BrowserPane &pane = *panes.front();
    QSignalSpy loaded(&pane, &BrowserPane::loadFinished);
    QElapsedTimer timer;
    timer.start();
    pane.GoHome();
    const qint64 callMs = timer.elapsed();
    QVERIFY(pane.engineStarted());
    // No event loop has run since the call, so a signal here would mean that GoHome had waited for
    // the page.
    QCOMPARE(loaded.count(), 0); // returned before the page loaded

    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), engineTimeout);
    qInfo("first GoHome: call %lld ms, loaded after %lld ms", callMs, timer.elapsed());
    QCOMPARE(loaded.last().at(0).toBool(), true);
    QCOMPARE(pane.url(), QUrl::fromLocalFile(m_home));
    QCOMPARE(pageTitle(pane), QStringLiteral("Home"));

    QCOMPARE(engineViewCount(), 1);
    QVERIFY(engineLibraryMapped());
    QCOMPARE(engineBackText(), QStringLiteral("后退"));
    QVERIFY(engineProcessCount() > 0);
    // Starting the engine in one pane must leave the other nine without it.
    for (size_t i = 1; i < panes.size(); ++i)
        QVERIFY(!panes[i]->engineStarted());

    QWidget *view = engineView(pane);
    QVERIFY(view);
    QCOMPARE(view->geometry(), pane.rect());
    pane.setGeometry(10, 20, 300, 200);
    // The view fills the pane in the pane's own coordinates, so its origin is (0, 0) although the
    // pane moved to (10, 20).
    QTRY_COMPARE(view->geometry(), QRect(0, 0, 300, 200));

    // Without clearing, the wait below would end at once on the signal from the first load.
    loaded.clear();
    timer.restart();
    pane.GoHome();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), engineTimeout);
    qInfo("second GoHome: loaded after %lld ms", timer.elapsed());
    QCOMPARE(loaded.last().at(0).toBool(), true);
    // The second call must reuse the existing view; a new one would make this 2.
    QCOMPARE(engineViewCount(), 1);
}

// hasSetting tells a missing setting from one that is present but empty. Both have to lead to the
// start page.
void TestBrowserPane::loadsHomePage_data()
{
    QTest::addColumn<bool>("hasSetting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("title");

    const QString startTitle = QStringLiteral("起始页 - Quorvil浏览器");
    QTest::newRow("absolute path")
        << true << m_home << QUrl::fromLocalFile(m_home) << QStringLiteral("Home");
    QTest::newRow("file url") << true << QUrl::fromLocalFile(m_second).toString()
                              << QUrl::fromLocalFile(m_second) << QStringLiteral("Second");
    QTest::newRow("no setting") << false << QString() << HomePage::startPage() << startTitle;
    QTest::newRow("empty setting") << true << QString() << HomePage::startPage() << startTitle;
}

void TestBrowserPane::loadsHomePage()
{
    QFETCH(bool, hasSetting);
    QFETCH(QString, value);
    QFETCH(QUrl, url);
    QFETCH(QString, title);

    // A null pointer stands for no setting at all, as opposed to a pointer to an empty string.
    setHomePage(hasSetting ? &value : nullptr);
    ShownPane shown;
    QVERIFY(shown.goHomeAndWait());
    QCOMPARE(shown.pane().url(), url);
    // The title can arrive after loadFinished, so it is awaited, while the address is already
    // settled.
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(shown.pane()), title, engineTimeout);
}

void TestBrowserPane::showsErrorPageForUnusableValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("words") << QStringLiteral("not a url");
    // This file is never written, so the path is well formed but leads nowhere.
    QTest::newRow("missing file") << m_pages.filePath(QStringLiteral("missing.html"));
    // The title has to show these characters exactly as they are, so the error page must treat the
    // value as text and not as HTML.
    QTest::newRow("markup") << QStringLiteral("<b>x</b>&");
}

void TestBrowserPane::showsErrorPageForUnusableValue()
{
    QFETCH(QString, value);

    setHomePage(value);
    ShownPane shown;
    BrowserPane &pane = shown.pane();
    // The error page is a page of its own that loads successfully, so the wait succeeds here as
    // well.
    QVERIFY(shown.goHomeAndWait());
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(pane), QStringLiteral("无法打开主页：") + value,
                              engineTimeout);

    // The same pane goes home normally once the setting is fixed.
    setHomePage(m_home);
    pane.GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(pane.url(), QUrl::fromLocalFile(m_home), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(pane), QStringLiteral("Home"), engineTimeout);
}

void TestBrowserPane::homeAgainWhileLoading()
{
    setHomePage(m_home);
    ShownPane shown;
    BrowserPane &pane = shown.pane();
    QSignalSpy &loaded = shown.loaded();
    pane.GoHome();
    // The setting changes between two calls with no event loop in between, so the second GoHome
    // has to read it again and overtake the first load.
    setHomePage(m_second);
    pane.GoHome();
    QCOMPARE(loaded.count(), 0);

    // Waits for a successful result in last place, because the abandoned first load may report a
    // failure before it.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().at(0).toBool(), engineTimeout);
    QCOMPARE(pane.url(), QUrl::fromLocalFile(m_second));
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(pane), QStringLiteral("Second"), engineTimeout);
    QCOMPARE(engineViewCount(), 1);
}

void TestBrowserPane::newWindowWithoutClickOpensNothing_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::newRow("window.open") << QByteArrayLiteral(
        "<html><body><script>window.open('second.html');</script></body></html>");
    // The script clicks the link itself, which the engine does not count as a click by the user.
    QTest::newRow("target _blank link") << QByteArrayLiteral(
        "<html><body><a id='a' href='second.html' target='_blank'>next</a>"
        "<script>document.getElementById('a').click();</script></body></html>");
}

void TestBrowserPane::newWindowWithoutClickOpensNothing()
{
    QFETCH(QByteArray, html);

    // The page lies beside second.html, so the relative address leads to a real file and a missing
    // target cannot be why nothing opens.
    const QString opener = writePage(QStringLiteral("opener.html"), html);
    setHomePage(opener);
    ShownPane shown;
    BrowserPane &pane = shown.pane();
    // Taken after the pane is shown but before it goes home. The pane's own view is created later,
    // which explains the one extra view expected below.
    const int viewsBefore = engineViewCount();
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QVERIFY(shown.goHomeAndWait());

    // A page opens windows only from the user's click, and never in place
    // of itself.
    QTest::qWait(1000);
    // The opener must still be the current page, so the request was not redirected into the same
    // pane either.
    QCOMPARE(pane.url(), QUrl::fromLocalFile(opener));
    QCOMPARE(engineViewCount(), viewsBefore + 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

void TestBrowserPane::survivesKilledRenderer()
{
    setHomePage(m_home);
    ShownPane shown;
    BrowserPane &pane = shown.pane();
    QVERIFY(shown.goHomeAndWait());
    // The same page object is asked again after the kill, so the page has to outlive its renderer.
    QObject *page = enginePage(pane);
    QVERIFY(page);
    const qint64 renderer = page->property("renderProcessPid").toLongLong();
    QVERIFY(renderer > 0);

    // The signal is named as a string because the engine's types are not included. A wrong
    // signature would only be noticed at run time, hence the validity check.
    QSignalSpy terminated(page,
                          SIGNAL(renderProcessTerminated(RenderProcessTerminationStatus, int)));
    QVERIFY(terminated.isValid());
    QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!terminated.isEmpty(), engineTimeout);
    // Gives the pane time to react to the loss before its visibility is checked.
    QTest::qWait(200);
    QVERIFY(pane.isVisible());

    QVERIFY(shown.goHomeAndWait());
    QCOMPARE(pane.url(), QUrl::fromLocalFile(m_home));
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(pane), QStringLiteral("Home"), engineTimeout);
    const qint64 next = page->property("renderProcessPid").toLongLong();
    QVERIFY(next > 0);
    // A different process number shows that going home started a new renderer for the old page.
    QVERIFY(next != renderer);
}

void TestBrowserPane::keepsProfileInDataDirectory()
{
    const QString storage = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvil");
    // Setting one localStorage entry makes the engine create its storage directory in the profile.
    const QString page =
        writePage(QStringLiteral("cookie.html"),
                  "<html><body><script>localStorage.setItem('k', 'v');</script></body></html>");
    setHomePage(page);
    ShownPane shown;
    QVERIFY(shown.goHomeAndWait());
    // The engine writes to disk in the background, so the directory may appear only after the page
    // has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(storage + QStringLiteral("/Local Storage")).exists(),
                             engineTimeout);
}

QUORVIL_TEST_MAIN(TestBrowserPane)
#include "tst_browserpane.moc"
