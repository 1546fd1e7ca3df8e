/*
 * Checks that ErrorGuard::runHandler turns a C++ exception thrown by an event handler into a false
 * result and one recorded message box, whether it is a RuntimeError or a standard exception.
 */
#include "core/appidentity.h"
#include "core/runtimeerror.h"
#include "forms/errorguard.h"
#include "platform/msgbox.h"
#include "scriptedmsgbox.h"
#include "testmain.h"

#include <QTest>

class TestErrorGuard : public QObject
{
    Q_OBJECT

private slots:
    void failingHandlerStopsAtTheFailingStepAndIsShown()
    {
        ScriptedMsgBox box;
        QStringList steps;
        const bool ok = ErrorGuard::runHandler(QStringLiteral("Home_Click"), [&steps] {
            steps << QStringLiteral("first") << QStringLiteral("second");
            throw RuntimeError(QStringLiteral("标签页不可用"));
            // This line comes after the throw, so a third entry in steps would mean the handler
            // had gone on.
            steps << QStringLiteral("never");
        });
        QVERIFY(!ok);
        QCOMPARE(steps, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(box.calls().size(), 1);
        const ScriptedMsgBox::Call &call = box.calls().first();
        QCOMPARE(call.title, AppIdentity::title());
        QVERIFY(call.prompt.contains(QStringLiteral("Home_Click")));
        QVERIFY(call.prompt.contains(QStringLiteral("标签页不可用")));
        // The mask keeps the low three bits, so flags set in higher bits of the style do not
        // affect the comparison.
        QCOMPARE(call.style & 7, int(MsgBox::OkOnly));

        // The program goes on: the next handler runs normally.
        bool ran = false;
        QVERIFY(ErrorGuard::runHandler(QStringLiteral("set_Click"), [&ran] { ran = true; }));
        QVERIFY(ran);
        // Still one, so the handler that succeeded added no message.
        QCOMPARE(box.calls().size(), 1);
    }

    void standardExceptionsAreCaughtToo()
    {
        ScriptedMsgBox box;
        QVERIFY(!ErrorGuard::runHandler(QStringLiteral("x"),
                                        [] { throw std::out_of_range("index 12"); }));
        QCOMPARE(box.calls().size(), 1);
        QVERIFY(box.calls().first().prompt.contains(QStringLiteral("index 12")));
    }
};

QUORVIL_TEST_MAIN(TestErrorGuard)
#include "tst_errorguard.moc"
