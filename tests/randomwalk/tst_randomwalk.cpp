/*
 * Runs random actions against the real windows and a model of them side by side, and stops at the
 * first step where their snapshots differ. ActionGenerator supplies the action, WalkDriver and
 * WalkModel both apply it, and differences compares the two. On a mismatch, SequenceShrinker
 * replays parts of the recorded actions through firstFailingStep, so the report can give a shorter
 * sequence that shows the same difference. Steps without a mismatch are tallied by effect and by
 * distinct state. Smaller tests check the model's counter reading and the shrinker by themselves.
 */
#include "actiongenerator.h"
#include "scriptedmsgbox.h"
#include "sequenceshrinker.h"
#include "testmain.h"
#include "walkdriver.h"
#include "walkmodel.h"
#include "windowreset.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <cmath>

namespace {

// Unset, empty or unreadable variables give the fallback, so a plain run uses the fixed default
// seed and is repeatable.
quint64 envNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// The keys where the real program and the model differ, with both values;
// empty when they agree.
QStringList differences(WalkModel &model, const WalkDriver &driver)
{
    // When the model can't tell which tab is selected, it takes over the real one. This has to
    // come before the snapshots, or the unknown tab would be reported as a difference.
    if (!model.selectedTabKnown())
        model.adoptSelectedTab(driver.selectedTab());
    const WalkDriver::Snapshot real = driver.snapshot();
    const WalkModel::Snapshot expected = model.snapshot();
    // The keys of both sides are joined, so a key that one side lacks shows up as "(absent)".
    // Sorting gives the differences a fixed order, which firstKey and the shrinking rely on.
    QStringList keys = real.keys() + expected.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList out;
    for (const QString &key : keys) {
        const auto r = real.constFind(key);
        const auto e = expected.constFind(key);
        const QString realValue = r == real.cend() ? QStringLiteral("(absent)") : *r;
        const QString expectedValue = e == expected.cend() ? QStringLiteral("(absent)") : *e;
        if (realValue != expectedValue) {
            // The values are compared in full and cut only for the report, because typed texts can
            // be tens of thousands of characters long.
            out << QStringLiteral("%1: real \"%2\", expected \"%3\"")
                       .arg(key, realValue.left(200), expectedValue.left(200));
        }
    }
    return out;
}

// Takes the part before the first colon, which is the key in the lines that differences builds.
QString firstKey(const QStringList &diff)
{
    return diff.isEmpty() ? QString() : diff.first().section(u':', 0, 0);
}

// Replays actions from a fresh start; the position of the first step whose
// state differs from the model, or -1.
int firstFailingStep(WalkDriver &driver, const QList<WalkAction> &actions, QStringList *diff)
{
    // A new model goes with the restarted driver, so both begin the replay from the same state.
    WalkModel model;
    driver.restart();
    for (int i = 0; i < actions.size(); ++i) {
        driver.apply(actions.at(i));
        model.apply(actions.at(i));
        const QStringList d = differences(model, driver);
        if (!d.isEmpty()) {
            if (diff)
                *diff = d;
            return i;
        }
    }
    return -1;
}

} // namespace

// Set in initTestCase; messages other than the dropped warning are passed on to it.
QtMessageHandler s_previousHandler = nullptr;

// The offscreen platform complains on every window raise; nothing to learn.
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    s_previousHandler(type, context, message);
}

class TestRandomWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { s_previousHandler = qInstallMessageHandler(dropRaiseWarnings); }
    void modelReadsTheCounter_data();
    void modelReadsTheCounter();
    void shrinkerKeepsOnlyWhatFails_data();
    void shrinkerKeepsOnlyWhatFails();
    void walk();
};

// Rows with one reading rule each: blanks, tabs and line feeds are skipped even inside a number,
// so "1 2" is 12, while a comma, a letter or a carriage return ends it.
void TestRandomWalk::modelReadsTheCounter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("blanks inside") << QStringLiteral("1 2") << 12.0;
    QTest::newRow("comma ends") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("letters end") << QStringLiteral("3abc") << 3.0;
    QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
    // The four hex digits are read as a signed 16-bit number: 65535 - 65536 = -1. The next row,
    // 7fff, is the largest value that stays positive.
    QTest::newRow("hex 16-bit") << QStringLiteral("&HFFFF") << -1.0;
    QTest::newRow("hex lower") << QStringLiteral("&h7fff") << 32767.0;
    QTest::newRow("octal") << QStringLiteral("&O17") << 15.0;
    QTest::newRow("leading blank") << QStringLiteral(" 12abc") << 12.0;
    QTest::newRow("tab and line feed") << QStringLiteral("\t-\n7") << -7.0;
    QTest::newRow("carriage return ends") << QStringLiteral("1\r2") << 1.0;
    QTest::newRow("fraction") << QStringLiteral("4.5") << 4.5;
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
    QTest::newRow("full-width digit") << QStringLiteral("４") << 0.0;
}

// The model is the walk's oracle; it has to read the counter as described.
void TestRandomWalk::modelReadsTheCounter()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(WalkModel::counterValue(text), value);
}

// The needed positions must be listed in ascending order, because the shrinker keeps the order of
// the sequence and the result is compared as a list.
void TestRandomWalk::shrinkerKeepsOnlyWhatFails_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("needed");
    // Solved by chunks alone: 0-19 fails, then 10-19, 15-19, 15-17 and at last 17 by itself.
    QTest::newRow("one of forty") << 40 << QList<int>{17};
    // Neither half holds both positions, so no half fails. The shrinker has to cut into quarters
    // and then drop chunks, which the row above never needs.
    QTest::newRow("two far apart") << 40 << QList<int>{3, 36};
    QTest::newRow("three adjacent") << 25 << QList<int>{10, 11, 12};
    QTest::newRow("first and last") << 9 << QList<int>{0, 8};
}

void TestRandomWalk::shrinkerKeepsOnlyWhatFails()
{
    QFETCH(int, length);
    QFETCH(QList<int>, needed);
    SequenceShrinker shrinker(
        [&needed](const QList<int> &positions) {
            for (int n : needed) {
                if (!positions.contains(n))
                    return false;
            }
            return true;
        },
        10000);
    QCOMPARE(shrinker.shrink(length), needed);
    // With a spent budget the result could be right by chance or merely unfinished, so the search
    // must have ended by itself.
    QVERIFY(!shrinker.budgetExhausted());
}

void TestRandomWalk::walk()
{
    const quint64 steps = envNumber("QUORVIL_WALK_STEPS", 20000);
    const quint64 seed = envNumber("QUORVIL_WALK_SEED", 20261222);
    qInfo("random walk: seed %llu, %llu steps (QUORVIL_WALK_SEED, QUORVIL_WALK_STEPS)", seed,
          steps);

    ScriptedMsgBox messageBoxes;
    WalkDriver driver(&messageBoxes);
    WalkModel model;
    ActionGenerator generator(seed);
    driver.restart();

    // The actions since the program last started. The shrinker's positions are indexes into this
    // list, and replaying it from a fresh start must lead to the current state.
    QList<WalkAction> sinceStart;
    QSet<QString> states;
    QMap<QString, quint64> effects;
    WalkModel::Snapshot previous;
    QElapsedTimer timer;
    timer.start();

    for (quint64 step = 1; step <= steps; ++step) {
        const WalkAction action = generator.next();
        sinceStart << action;
        driver.apply(action);
        model.apply(action);
        // Lets queued events run now and then without paying for it on each step.
        if (step % 16 == 0)
            QCoreApplication::processEvents();

        const QStringList diff = differences(model, driver);
        if (!diff.isEmpty()) {
            qWarning("step %llu of seed %llu: the program differs from the model after: %s", step,
                     seed, qPrintable(action.describe()));
            for (const QString &line : diff)
                qWarning("  %s", qPrintable(line));

            const QString key = firstKey(diff);
            // A subset counts as failing only if its first difference has the same key as the
            // original. Without that, shrinking could slide to some other mismatch and report a
            // sequence for the wrong one. Each trial restarts the driver, so the state reached by
            // the walk is lost from here on.
            SequenceShrinker shrinker(
                [&](const QList<int> &positions) {
                    QList<WalkAction> subset;
                    for (int p : positions)
                        subset << sinceStart.at(p);
                    QStringList d;
                    return firstFailingStep(driver, subset, &d) >= 0 && firstKey(d) == key;
                },
                2000);
            const QList<int> shortest = shrinker.shrink(int(sinceStart.size()));
            QList<WalkAction> sequence;
            for (int p : shortest)
                sequence << sinceStart.at(p);
            QStringList shortDiff;
            // Replayed once more for its differences, since the last trial may have been another
            // subset, and the shrinker returns positions only.
            firstFailingStep(driver, sequence, &shortDiff);
            qWarning("shortest sequence found (%lld of %lld actions since the program started, %d "
                     "trials%s):",
                     qlonglong(sequence.size()), qlonglong(sinceStart.size()), shrinker.trials(),
                     shrinker.budgetExhausted() ? ", trial budget used up" : "");
            for (int i = 0; i < sequence.size(); ++i)
                qWarning("  %d. %s", i + 1, qPrintable(sequence.at(i).describe()));
            for (const QString &line : shortDiff)
                qWarning("  then %s", qPrintable(line));
            // Names the difference seen in the walk itself, not the one from the shortened replay.
            // QFAIL also leaves the function, so the walk doesn't go on with a driver that the
            // trials have restarted.
            QFAIL(qPrintable(
                QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(diff.first())));
        }

        const WalkModel::Snapshot s = model.snapshot();
        // The "step." entries are left out, as otherwise their disappearance one step later would
        // be counted as another change of state.
        WalkModel::Snapshot lasting = s;
        lasting.removeIf(
            [](const auto &entry) { return entry.key().startsWith(QLatin1String("step.")); });
        const bool stepEffect = s.value(QStringLiteral("step.panesSentHome")) != QString()
            || s.value(QStringLiteral("step.messageBoxes")) != QString();
        // previous is still empty on the first step, so that step counts as a change as soon as
        // the snapshot has a lasting entry.
        if (lasting != previous || stepEffect) {
            // Clicks and typing are grouped by window and control. For the other kinds the first
            // two words of the description serve as the target, which keeps the number of groups
            // small.
            const QString target =
                action.kind == WalkAction::Click || action.kind == WalkAction::Type
                ? action.window + u'.' + action.control
                : action.describe().section(u' ', 0, 1);
            ++effects[QStringLiteral("changed the state: ") + action.describe().section(u' ', 0, 0)
                      + u' ' + target];
        }
        previous = lasting;
        if (!s.value(QStringLiteral("step.panesSentHome")).isEmpty())
            ++effects[QStringLiteral("pane sent home: ")
                      + s.value(QStringLiteral("step.panesSentHome"))];
        if (!s.value(QStringLiteral("step.messageBoxes")).isEmpty())
            ++effects[QStringLiteral("debug prompt")];
        // Once the program has ended, the earlier actions no longer lead to the current state, so
        // the recording starts over. This also keeps the sequences to be shrunk short.
        if (s.value(QStringLiteral("step.programEnds")) != QLatin1String("0")) {
            ++effects[QStringLiteral("program ended and started again")];
            sinceStart.clear();
        }
        states.insert(model.abstractState());
        // Progress appears only in runs of 200000 steps or more, at each 100000th step; the
        // default of 20000 prints none.
        if (steps >= 200000 && step % 100000 == 0)
            qInfo("  %llu steps, %lld states, %.0f s", step, qlonglong(states.size()),
                  timer.elapsed() / 1000.0);
    }

    qInfo("random walk: %llu steps in %.1f s, %lld distinct states (windows, menus, tabs, locks, "
          "counter, panel captions)",
          steps, timer.elapsed() / 1000.0, qlonglong(states.size()));
    for (auto it = effects.cbegin(); it != effects.cend(); ++it)
        qInfo("  %s: %llu", qPrintable(it.key()), it.value());
    // A walk that stays in one state would agree with the model without testing much, so at least
    // two distinct states are required. That also makes a run of zero or one step fail.
    QVERIFY(states.size() > 1);
    unloadAllWindows();
}

QUORVIL_TEST_MAIN(TestRandomWalk)

#include "tst_randomwalk.moc"
