#include "browser/browserpane.h"
#include "testmain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

// The pane without its engine module: it says why and the program goes on.
class TestNoEngine : public QObject
{
    Q_OBJECT

private slots:
    // The program prepares the process at start; a pane alone, as in a test,
    // still switches the sandbox off for root before its engine starts.
    void firstHomeSwitchesTheSandboxOffOnlyForRoot()
    {
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        BrowserPane pane;
        pane.GoHome();
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"), ::geteuid() == 0);
    }

    void missingEngineModuleLeavesAnExplainedBlankPane()
    {
        QVERIFY(
            qEnvironmentVariable("QUORVIL_ENGINE_PLUGIN").endsWith(QStringLiteral("missing.so")));
        BrowserPane pane;
        pane.resize(400, 300);
        pane.show();
        QSignalSpy requested(&pane, &BrowserPane::homeRequested);
        pane.GoHome();
        pane.GoHome();
        QCOMPARE(requested.count(), 2);
        QVERIFY(!pane.engineStarted());
        QCOMPARE(pane.url(), QUrl());
        const QList<QLabel *> labels = pane.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 1);
        QVERIFY(labels.first()->text().startsWith(QStringLiteral("无法启动浏览器引擎")));
        QVERIFY(labels.first()->text().contains(QStringLiteral("missing.so")));
    }
};

QUORVIL_TEST_MAIN(TestNoEngine)
#include "tst_noengine.moc"
