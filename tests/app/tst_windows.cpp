/*
 * Checks when window slots load, show and unload their windows, and when Windows reports that the
 * last one has gone. The first tests put a small counting form into a local WindowSlot; the later
 * ones use the real forms in the shared Windows instance. A slot loads its window on the first get
 * or show and gives it up at once on unload or close, while the object itself is destroyed later,
 * so tests call processDeletes before they expect it to be gone.
 */
#include "about/frmabout.h"
#include "app/windows.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "windowreset.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window of the test's own, to see exactly when Load runs.
class CountingForm : public Form
{
public:
    // Static because the slot creates the form itself and a test has no object to ask beforehand.
    // It counts over all instances, so init must reset it.
    static inline int loads = 0;
    // Set this before the first get or show, since Load runs inside that call.
    static inline bool failLoad = false;

    CountingForm()
    {
        auto *label = new QLabel(QStringLiteral("design"), this);
        label->setObjectName(QStringLiteral("label"));
    }

    // The label text records how far Load came: "design" before it runs, "loaded" up to the
    // possible failure, and "after failure" once it has run to its end.
    void Load() override
    {
        ++loads;
        control<QLabel>(QStringLiteral("label"))->setText(QStringLiteral("loaded"));
        if (failLoad)
            throw RuntimeError(QStringLiteral("load failed on purpose"));
        control<QLabel>(QStringLiteral("label"))->setText(QStringLiteral("after failure"));
    }
};

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        unloadAllWindows();
        CountingForm::loads = 0;
        CountingForm::failLoad = false;
    }
    void cleanup() { unloadAllWindows(); }

    void referenceLoadsHiddenAndRunsLoadOnce()
    {
        WindowSlot<CountingForm> slot;
        QVERIFY(!slot.isLoaded());
        CountingForm *form = slot.get();
        QVERIFY(slot.isLoaded());
        QVERIFY(form->isHidden());
        QCOMPARE(CountingForm::loads, 1);
        QCOMPARE(form->control<QLabel>(QStringLiteral("label"))->text(),
                 QStringLiteral("after failure"));
        // A second reference returns the same object, and the count below stays at 1.
        QCOMPARE(slot.get(), form);
        QCOMPARE(CountingForm::loads, 1);
        // The form is unloaded and its deferred delete delivered while the local slot still
        // exists.
        slot.unload();
        processDeletes();
    }

    void showLoadsOnceAndLeavesAShownWindowAlone()
    {
        WindowSlot<CountingForm> slot;
        slot.show();
        CountingForm *form = slot.ifLoaded();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        // A second show that placed the window anew would undo this move.
        form->move(123, 45);
        slot.show();
        QCOMPARE(slot.ifLoaded(), form);
        QCOMPARE(CountingForm::loads, 1);
        QCOMPARE(form->pos(), QPoint(123, 45));
        slot.unload();
        processDeletes();
    }

    void unloadDestroysAndTheNextReferenceLoadsAfresh()
    {
        WindowSlot<CountingForm> slot;
        QPointer<CountingForm> first = slot.get();
        first->control<QLabel>(QStringLiteral("label"))->setText(QStringLiteral("changed"));
        // The spy starts after loading, so it sees just the signal from unload, which arrives
        // before the object is destroyed.
        QSignalSpy unloaded(&slot, &WindowSlotBase::unloaded);
        slot.unload();
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(!slot.isLoaded());
        QCOMPARE(slot.ifLoaded(), nullptr);
        processDeletes();
        QVERIFY(first.isNull());

        CountingForm *second = slot.get();
        QCOMPARE(CountingForm::loads, 2);
        QCOMPARE(second->control<QLabel>(QStringLiteral("label"))->text(),
                 QStringLiteral("after failure"));
        slot.unload();
        processDeletes();
    }

    void closeBoxUnloadsLikeUnload()
    {
        WindowSlot<CountingForm> slot;
        slot.show();
        QPointer<CountingForm> form = slot.ifLoaded();
        // close returns true only if the window accepted it; a refused close would leave the slot
        // loaded.
        QVERIFY(form->close());
        QVERIFY(!slot.isLoaded());
        processDeletes();
        QVERIFY(form.isNull());
    }

    void failingLoadIsReportedAndTheWindowStaysLoaded()
    {
        // The scripted box has to exist before the failing Load, so that it receives the error
        // message and the test can read it.
        ScriptedMsgBox box;
        CountingForm::failLoad = true;
        WindowSlot<CountingForm> slot;
        // The error thrown in Load does not reach the caller: get still returns the form, and the
        // slot keeps it.
        CountingForm *form = slot.get();
        QVERIFY(slot.isLoaded());
        QCOMPARE(box.calls().size(), 1);
        QVERIFY(box.calls().first().prompt.contains(QStringLiteral("load failed on purpose")));
        // The step before the failure stays done, the step after it never runs.
        QCOMPARE(form->control<QLabel>(QStringLiteral("label"))->text(), QStringLiteral("loaded"));
        slot.unload();
        processDeletes();
    }

    void startupShowsOnlyTheMainWindow()
    {
        Windows &windows = Windows::instance();
        windows.Form1.show();
        QVERIFY(windows.Form1.isLoaded());
        QVERIFY(windows.Form1.ifLoaded()->isVisible());
        QVERIFY(!windows.frmAbout.isLoaded());
        QVERIFY(!windows.Form2.isLoaded());
    }

    void mainWindowReloadsWithItsDesignValues()
    {
        Windows &windows = Windows::instance();
        Form1 *form = windows.Form1.get();
        QVERIFY(form->isHidden());
        // Both changes differ from the design state, so either would show if the second get
        // returned the old form or kept its values.
        form->control(Form1Controls::mem4)->setText(QStringLiteral("3"));
        form->SSTab1()->setTabVisible(4, false);
        windows.Form1.unload();
        processDeletes();
        form = windows.Form1.get();
        QCOMPARE(form->control(Form1Controls::mem4)->text(), QString());
        QVERIFY(form->SSTab1()->TabVisible(4));
    }

    // The program ends when the last loaded window goes, whichever it is.
    void programEndsWithTheLastLoadedWindow_data()
    {
        QTest::addColumn<QStringList>("closeOrder");
        QTest::newRow("main window last") << QStringList{"frmAbout", "Form2", "Form1"};
        QTest::newRow("about window last") << QStringList{"Form1", "Form2", "frmAbout"};
        QTest::newRow("debug panel last") << QStringList{"frmAbout", "Form1", "Form2"};
    }
    void programEndsWithTheLastLoadedWindow()
    {
        QFETCH(QStringList, closeOrder);
        Windows &windows = Windows::instance();
        // One spy watches all three closings, so its count is the total so far: 0, 0 and then 1.
        QSignalSpy ended(&windows, &Windows::lastWindowUnloaded);
        windows.Form1.show();
        windows.frmAbout.show();
        windows.Form2.show();
        for (qsizetype i = 0; i < closeOrder.size(); ++i) {
            // ifLoaded is used because get would load a closed window again. The casts give the
            // branches of the conditional a common type.
            QWidget *window = closeOrder[i] == u"Form1"
                ? static_cast<QWidget *>(windows.Form1.ifLoaded())
                : closeOrder[i] == u"Form2" ? static_cast<QWidget *>(windows.Form2.ifLoaded())
                                            : static_cast<QWidget *>(windows.frmAbout.ifLoaded());
            QVERIFY(window);
            window->close();
            QCOMPARE(ended.count(), i + 1 == closeOrder.size() ? 1 : 0);
        }
        QVERIFY(!windows.anyLoaded());
    }

    void hiddenLoadedWindowKeepsTheProgramRunning()
    {
        Windows &windows = Windows::instance();
        QSignalSpy ended(&windows, &Windows::lastWindowUnloaded);
        windows.frmAbout.show();
        // get loads the main window without showing it. A rule that counted visible windows would
        // end the program when the about window goes.
        windows.Form1.get();
        windows.frmAbout.unload();
        QCOMPARE(ended.count(), 0);
        // A window that was never shown still counts when it is unloaded, so this ends the
        // program.
        windows.Form1.unload();
        QCOMPARE(ended.count(), 1);
    }
};

QUORVIL_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
