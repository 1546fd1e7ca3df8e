/*
 * Opens message boxes through MsgBox::show and checks what a MessageBoxProbe saw of them, along
 * with the number that show returned. Each row of styles_data gives a style, one user action and
 * the expected look and answer; styles sets up the probe for that action and then opens the box. A
 * second test leaves out the title and swaps AppIdentity's values for a moment to see where the
 * title then comes from.
 */
#include "messageboxprobe.h"
#include "testmain.h"

#include "core/appidentity.h"
#include "platform/msgbox.h"

// The real message box: the buttons, default, icon and answers that a style
// gives, seen on a QMessageBox that is really open.
class TestQtMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void styles_data();
    void styles();
    void titleDefaultsToApplicationTitle();
};

void TestQtMsgBox::styles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");

    const QStringList yesNo{QStringLiteral("是"), QStringLiteral("否")};
    const QString yes = QStringLiteral("是");
    const QString no = QStringLiteral("否");
    const QString ok = QStringLiteral("确定");
    // Fills the key column of rows that click or close instead of pressing a key; such rows leave
    // the button text empty when they don't click.
    const int none = Qt::Key_unknown;
    using P = MessageBoxProbe;

    QTest::newRow("yes/no, click 是") << int(MsgBox::YesNo) << int(P::Click) << yes << none << yesNo
                                      << yes << int(QMessageBox::NoIcon) << int(MsgBox::Yes);
    QTest::newRow("yes/no, click 否") << int(MsgBox::YesNo) << int(P::Click) << no << none << yesNo
                                      << yes << int(QMessageBox::NoIcon) << int(MsgBox::No);
    QTest::newRow("yes/no, Enter takes the default")
        << int(MsgBox::YesNo) << int(P::Key) << QString() << int(Qt::Key_Return) << yesNo << yes
        << int(QMessageBox::NoIcon) << int(MsgBox::Yes);
    QTest::newRow("yes/no, Escape is No")
        << int(MsgBox::YesNo) << int(P::Key) << QString() << int(Qt::Key_Escape) << yesNo << yes
        << int(QMessageBox::NoIcon) << int(MsgBox::No);
    QTest::newRow("yes/no, close box is No")
        << int(MsgBox::YesNo) << int(P::Close) << QString() << none << yesNo << yes
        << int(QMessageBox::NoIcon) << int(MsgBox::No);
    // Return is used here because it answers with whatever button is the default: with
    // DefaultButton2 that is 否, so the same key that gives Yes two tests earlier gives No.
    QTest::newRow("yes/no, second default")
        << int(MsgBox::YesNo | MsgBox::DefaultButton2) << int(P::Key) << QString()
        << int(Qt::Key_Return) << yesNo << no << int(QMessageBox::NoIcon) << int(MsgBox::No);
    QTest::newRow("yes/no with question icon")
        << int(MsgBox::YesNo | MsgBox::Question) << int(P::Click) << yes << none << yesNo << yes
        << int(QMessageBox::Question) << int(MsgBox::Yes);
    // With a single button there is no separate cancel answer, so the close box here and Escape in
    // the next row both have to give Ok.
    QTest::newRow("ok, critical, close box")
        << int(MsgBox::OkOnly | MsgBox::Critical) << int(P::Close) << QString() << none
        << QStringList{ok} << ok << int(QMessageBox::Critical) << int(MsgBox::Ok);
    QTest::newRow("ok, Escape") << int(MsgBox::OkOnly) << int(P::Key) << QString()
                                << int(Qt::Key_Escape) << QStringList{ok} << ok
                                << int(QMessageBox::NoIcon) << int(MsgBox::Ok);
    // Escape has to find the Cancel button even though 确定 is the default, so the expected answer
    // and the expected default differ in this row.
    QTest::newRow("ok/cancel, Escape is Cancel")
        << int(MsgBox::OkCancel | MsgBox::Exclamation) << int(P::Key) << QString()
        << int(Qt::Key_Escape) << QStringList{ok, QStringLiteral("取消")} << ok
        << int(QMessageBox::Warning) << int(MsgBox::Cancel);
    QTest::newRow("yes/no/cancel, close box is Cancel")
        << int(MsgBox::YesNoCancel | MsgBox::Information) << int(P::Close) << QString() << none
        << QStringList{yes, no, QStringLiteral("取消")} << yes << int(QMessageBox::Information)
        << int(MsgBox::Cancel);
}

void TestQtMsgBox::styles()
{
    QFETCH(int, style);
    QFETCH(int, action);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(int, icon);
    QFETCH(int, answer);

    // The tags and the line break must be seen again exactly as passed in, so the prompt holds
    // both.
    const QString prompt = QStringLiteral("第一行 <b>不是粗体</b>\n第二行");
    // The probe has to exist before show is called, because show returns only with the answer and
    // leaves no later moment to act on the open box.
    MessageBoxProbe probe(MessageBoxProbe::Action(action), button, Qt::Key(key));
    const int answered = MsgBox::show(prompt, style, QStringLiteral("标题"));

    // Checked first, since the other recorded values describe a box only if one was found.
    QVERIFY(probe.seen().found);
    QVERIFY(!probe.seen().forcedClose);
    QCOMPARE(probe.seen().text, prompt);
    QCOMPARE(probe.seen().title, QStringLiteral("标题"));
    QCOMPARE(probe.seen().buttons, buttons);
    QCOMPARE(probe.seen().defaultButton, defaultButton);
    QCOMPARE(int(probe.seen().icon), icon);
    QCOMPARE(probe.seen().modality, Qt::ApplicationModal);
    QCOMPARE(answered, answer);
}

void TestQtMsgBox::titleDefaultsToApplicationTitle()
{
    // replace hands back the values it displaced, and they are kept to be put back below.
    const AppIdentity::Values old = AppIdentity::replace({QStringLiteral("别的标题"), 1, 2, 3});
    MessageBoxProbe probe(MessageBoxProbe::Close);
    MsgBox::show(QStringLiteral("x"));
    // Restored before the checks: a failing QVERIFY or QCOMPARE returns from the function at once
    // and would leave the changed title in place for whatever runs next.
    AppIdentity::replace(old);
    QVERIFY(probe.seen().found);
    QCOMPARE(probe.seen().title, QStringLiteral("别的标题"));
}

QUORVIL_TEST_MAIN(TestQtMsgBox)
#include "tst_qtmsgbox.moc"
