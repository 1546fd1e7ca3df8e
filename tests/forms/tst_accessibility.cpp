#include "testmain.h"
#include "windowreset.h"

#include "about/frmabout.h"
#include "app/windows.h"
#include "controls/clicklabel.h"
#include "main_window/form1.h"

#include <QAccessible>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void everyPictureIsNamed_data();
    void everyPictureIsNamed();
    void freshWindowIsNamedAgain();

private:
    static QWidget *window(const QString &name);
};

void TestAccessibility::init()
{
    unloadAllWindows();
}

void TestAccessibility::cleanup()
{
    unloadAllWindows();
}

QWidget *TestAccessibility::window(const QString &name)
{
    if (name == QStringLiteral("Form1"))
        return Windows::instance().Form1.get();
    return Windows::instance().frmAbout.get();
}

void TestAccessibility::namesAndDescriptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    QTest::newRow("Home") << "Form1"
                          << "Home"
                          << "主页";
    QTest::newRow("Image1") << "Form1"
                            << "Image1"
                            << "刷新";
    QTest::newRow("Image2") << "Form1"
                            << "Image2"
                            << "后退";
    QTest::newRow("Image3") << "Form1"
                            << "Image3"
                            << "前进";
    QTest::newRow("set") << "Form1"
                         << "set"
                         << "设置";
    QTest::newRow("homeset") << "Form1"
                             << "homeset"
                             << "主页";
    QTest::newRow("info") << "Form1"
                          << "info"
                          << "关于";
    QTest::newRow("cmdOK") << "frmAbout"
                           << "cmdOK"
                           << "确定";
    QTest::newRow("picIcon") << "frmAbout"
                             << "picIcon"
                             << "应用程序图标";
}

// What a screen reader asks for: the widget's accessible interface, not the
// widget's properties, so a label's own text or a missing interface shows.
void TestAccessibility::namesAndDescriptions()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);

    auto *widget = this->window(window)->findChild<QLabel *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QVERIFY(iface->isValid());
    QCOMPARE(iface->object(), widget);
    QCOMPARE(iface->text(QAccessible::Name), name);

    const QString description = iface->text(QAccessible::Description);
    QVERIFY(!description.isEmpty());
    QVERIFY(description != name);
    for (const QChar c : description)
        QVERIFY2(c.script() == QChar::Script_Han || c.isPunct(), qPrintable(description));

    // Naming a control gives it no focus and so no keyboard action.
    QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
}

void TestAccessibility::everyPictureIsNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pictures");

    QTest::newRow("Form1") << "Form1" << 7;
    QTest::newRow("frmAbout") << "frmAbout" << 1;
}

// A picture added to a layout without a name would be read out as nothing.
void TestAccessibility::everyPictureIsNamed()
{
    QFETCH(QString, window);
    QFETCH(int, pictures);

    int seen = 0;
    const auto labels = this->window(window)->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->pixmap().isNull())
            continue;
        ++seen;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(label->objectName()));
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(label->objectName()));
    }
    QCOMPARE(seen, pictures);
}

void TestAccessibility::freshWindowIsNamedAgain()
{
    Windows::instance().frmAbout.show();
    auto *ok = Windows::instance().frmAbout.get()->findChild<ClickLabel *>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Windows::instance().frmAbout.isLoaded());

    auto *again =
        Windows::instance().frmAbout.get()->findChild<ClickLabel *>(QStringLiteral("cmdOK"));
    QVERIFY(again);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(again);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("确定"));
    QVERIFY(!iface->text(QAccessible::Description).isEmpty());
}

QUORVIL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
