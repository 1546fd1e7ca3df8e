/*
 * Tests a click on Home: which of the first two pages it uses, and that this page's browser pane
 * is asked to go home. HomeRecorder listens to homeRequested on Web1 and Web2, while the data
 * table feeds combinations of mem1, visibility and captions through the real form. The last test
 * goes further and lets the engine load a local file set as the home page.
 */
#include "app/windows.h"
#include "browser/browserpane.h"
#include "controls/clicklabel.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "homesetting.h"
#include "main_window/form1.h"
#include "testmain.h"
#include "windowreset.h"
#include "writefile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Which panes were sent home by a click, in order.
class HomeRecorder
{
public:
    explicit HomeRecorder(Form1 *form)
    {
        for (const char *name : {Form1Controls::Web1.name, Form1Controls::Web2.name}) {
            BrowserPane *pane = form->control<BrowserPane>(QString::fromLatin1(name));
            // m_context is the receiver, so Qt drops the connections when the recorder is
            // destroyed and the lambda cannot run with a dangling this.
            QObject::connect(pane, &BrowserPane::homeRequested, &m_context,
                             [this, name] { m_panes << QString::fromLatin1(name); });
        }
    }
    QStringList panes() const { return m_panes; }

private:
    QObject m_context;
    QStringList m_panes;
};

class TestHome : public QObject
{
    Q_OBJECT

    Form1 *m_form = nullptr;

    void clickHome() { QTest::mouseClick(m_form->control(Form1Controls::Home), Qt::LeftButton); }

private slots:
    void init()
    {
        unloadAllWindows();
        Windows::instance().Form1.show();
        m_form = Windows::instance().Form1.ifLoaded();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup() { unloadAllWindows(); }

    // Each row gives the strip's state before the click and what the click
    // must do; the captions other than "Tab 0"/"Tab 1" come from the strip.
    void decisionTable_data()
    {
        QTest::addColumn<QString>("mem1");
        QTest::addColumn<bool>("visible0");
        QTest::addColumn<QString>("caption0");
        QTest::addColumn<bool>("visible1");
        QTest::addColumn<QString>("caption1");
        QTest::addColumn<QStringList>("panes");
        QTest::addColumn<bool>("visible0After");
        QTest::addColumn<bool>("visible1After");

        // What counts is whether mem1 is empty, not whether it looks blank: one space already
        // stops the click from doing anything.
        QTest::newRow("a blank in mem1 blocks")
            << " " << false << "Tab 0" << false << "Tab 1" << QStringList{} << false << false;
        QTest::newRow("any text in mem1 blocks")
            << "x" << true << "Tab 0" << true << "Tab 1" << QStringList{} << true << true;
        // Being hidden decides before the caption does: page 0 is called "other" here, yet it is
        // shown and Web1 goes home.
        QTest::newRow("page 0 hidden")
            << "" << false << "other" << false << "other"
            << QStringList{Form1Controls::Web1.string()} << true << false;
        QTest::newRow("page 0 as designed")
            << "" << true << "Tab 0" << true << "Tab 1" << QStringList{Form1Controls::Web1.string()}
            << true << true;
        // The caption must match exactly. "tab 0" differs from "Tab 0" in case, so page 0 is
        // passed over; page 1 is hidden, so it is shown and Web2 goes home.
        QTest::newRow("page 0 renamed, page 1 hidden")
            << "" << true << "tab 0" << false << "other"
            << QStringList{Form1Controls::Web2.string()} << true << true;
        QTest::newRow("page 0 renamed, page 1 as designed")
            << "" << true << "Tab 0 " << true << "Tab 1"
            << QStringList{Form1Controls::Web2.string()} << true << true;
        // With both pages visible and neither caption matching, no pane is asked and nothing
        // changes.
        QTest::newRow("both renamed")
            << "" << true << "Tab0" << true << "Tab 1 " << QStringList{} << true << true;
    }
    void decisionTable()
    {
        QFETCH(QString, mem1);
        QFETCH(bool, visible0);
        QFETCH(QString, caption0);
        QFETCH(bool, visible1);
        QFETCH(QString, caption1);
        QFETCH(QStringList, panes);
        QFETCH(bool, visible0After);
        QFETCH(bool, visible1After);

        TabStrip *strip = m_form->SSTab1();
        m_form->control(Form1Controls::mem1)->setText(mem1);
        strip->setTabCaption(0, caption0);
        strip->setTabCaption(1, caption1);
        strip->setTabVisible(1, visible1);
        strip->setTabVisible(0, visible0);
        // A page other than 0 and 1 is selected, so the comparison after the click would notice
        // Home switching to the page it uses.
        strip->setCurrentIndex(strip->TabVisible(5) ? 5 : 2);
        const int selected = strip->currentIndex();

        // Made after the strip is set up, so it holds requests from the click alone.
        HomeRecorder recorder(m_form);
        clickHome();
        QCOMPARE(recorder.panes(), panes);
        QCOMPARE(strip->TabVisible(0), visible0After);
        QCOMPARE(strip->TabVisible(1), visible1After);
        QCOMPARE(strip->currentIndex(), selected);
        for (int i = 2; i < 10; ++i)
            QVERIFY(strip->TabVisible(qint16(i)));
    }

    void hiddenStripStaysHidden()
    {
        m_form->SSTab1()->setVisible(false);
        HomeRecorder recorder(m_form);
        clickHome();
        QCOMPARE(recorder.panes(), QStringList{Form1Controls::Web1.string()});
        // Home works on pages inside the strip and must not show the strip itself.
        QVERIFY(m_form->SSTab1()->isHidden());
    }

    void clickingAgainStartsAgain()
    {
        HomeRecorder recorder(m_form);
        clickHome();
        // The first click leaves page 0 visible with its caption unchanged, so the second takes
        // the same path and repeats the request.
        clickHome();
        QCOMPARE(recorder.panes(),
                 (QStringList{Form1Controls::Web1.string(), Form1Controls::Web1.string()}));
    }

    // The real engine behind Web1 loads the home page of the browser's own
    // setting.
    void homeLoadsTheConfiguredPageInWeb1()
    {
        // dir deletes its files when it goes out of scope, so it must outlive the load.
        QTemporaryDir dir;
        const QString pagePath = dir.filePath(QStringLiteral("home.html"));
        QVERIFY(writeFile(pagePath,
                          "<html><head><title>quorvil home test</title></head>"
                          "<body>home</body></html>"));
        setHomePage(pagePath);

        BrowserPane *web1 = m_form->control(Form1Controls::Web1);
        // Connected before the click so that the signal cannot be missed.
        QSignalSpy loaded(web1, &BrowserPane::loadFinished);
        clickHome();
        QVERIFY(web1->engineStarted());
        QVERIFY(!m_form->control(Form1Controls::Web2)->engineStarted());
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 60000);
        QCOMPARE(loaded.last().first().toBool(), true);
        QCOMPARE(web1->url(), QUrl::fromLocalFile(pagePath));
        setHomePage(nullptr);
    }
};

QUORVIL_TEST_MAIN(TestHome)
#include "tst_home.moc"
