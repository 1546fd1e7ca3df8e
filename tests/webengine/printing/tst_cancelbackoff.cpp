#include "testmain.h"
#include "webengine/shared/cancelbackoff.h"

#include <QtTest>

// How long a page waits after the user said no to its dialog again and
// again: a second, then twice as long each time, 32 s at most.
class TestCancelBackoff : public QObject
{
    Q_OBJECT

private slots:
    void doublesUpToHalfAMinute();
    void freeCancelsCostNothing();
};

void TestCancelBackoff::doublesUpToHalfAMinute()
{
    CancelBackoff backoff;
    QVERIFY(!backoff.quiet());
    const qint64 expected[] = {1000, 2000, 4000, 8000, 16000, 32000, 32000, 32000};
    for (const qint64 ms : expected) {
        backoff.cancelled();
        QVERIFY(backoff.quiet());
        const qint64 remaining = backoff.remainingMs();
        QVERIFY2(remaining <= ms && remaining > ms - 500,
                 qPrintable(QStringLiteral("%1 ms left of %2").arg(remaining).arg(ms)));
    }
    backoff.reset();
    QVERIFY(!backoff.quiet());
    backoff.cancelled();
    QVERIFY(backoff.remainingMs() <= 1000);
}

void TestCancelBackoff::freeCancelsCostNothing()
{
    CancelBackoff backoff(1);
    backoff.cancelled();
    QVERIFY(!backoff.quiet());
    backoff.cancelled();
    QVERIFY(backoff.quiet());
    QVERIFY(backoff.remainingMs() <= 1000 && backoff.remainingMs() > 500);
}

QUORVIL_TEST_MAIN(TestCancelBackoff)
#include "tst_cancelbackoff.moc"
