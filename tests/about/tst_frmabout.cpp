/*
 * Drives the about window through its slot in Windows and checks its texts, layout, drawing and
 * lifetime. Tests that need other texts replace the application identity before the window loads,
 * because Load copies it into the labels and a later change does not reach a loaded window. The
 * identity and the window slots are shared by the whole process, so init and cleanup reset both
 * around each test. Controls are found through the names in FrmAboutControls, as typed entries or
 * as plain strings from the data tables.
 */
#include "testmain.h"
#include "windowreset.h"

#include "about/frmabout.h"
#include "app/windows.h"
#include "controls/clicklabel.h"
#include "controls/linecontrol.h"
#include "core/appidentity.h"
#include "core/twips.h"
#include "main_window/form1.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>

class TestFrmAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsAfterLoad_data();
    void textsAfterLoad();
    void designTextsNeverDrawn();
    void okUnloadsAndNextShowLoadsAfresh();
    void secondShowRunsNothing();
    void inputOtherThanOkLeavesItOpen_data();
    void inputOtherThanOkLeavesItOpen();
    void layoutRows_data();
    void layoutRows();
    void rules();
    void window();
    void staysOpenWhenMainWindowCloses();

private:
    static FrmAbout *showAbout();
    static QString text(const char *name);

    // Keeps what replace handed back in init, so that cleanup can pass it to replace again after a
    // test has put in its own identity.
    AppIdentity::Values m_identity = AppIdentity::builtIn();
};

void TestFrmAbout::init()
{
    // Unloading comes before the identity changes, so each test loads a window that reads the
    // identity set here or one the test sets itself.
    unloadAllWindows();
    m_identity = AppIdentity::replace(AppIdentity::builtIn());
}

void TestFrmAbout::cleanup()
{
    unloadAllWindows();
    AppIdentity::replace(m_identity);
}

// Returns ifLoaded and not get, because get would load a missing window itself and hide a show
// that loaded nothing.
FrmAbout *TestFrmAbout::showAbout()
{
    Windows::instance().frmAbout.show();
    return Windows::instance().frmAbout.ifLoaded();
}

// Call this only after showAbout: get loads the window, hidden, if it is not loaded yet. Asking
// for a QLabel also works for cmdOK, which is a label and not a push button.
QString TestFrmAbout::text(const char *name)
{
    return Windows::instance().frmAbout.get()->control<QLabel>(QString::fromLatin1(name))->text();
}

void TestFrmAbout::textsAfterLoad_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("version");

    QTest::newRow("built in") << QStringLiteral("Quorvil浏览器") << 3 << 0 << 0
                              << QStringLiteral("关于 Quorvil浏览器")
                              << QStringLiteral("版本 3.0.0");
    QTest::newRow("no leading zeros")
        << QStringLiteral("Quorvil浏览器") << 10 << 2 << 15 << QStringLiteral("关于 Quorvil浏览器")
        << QStringLiteral("版本 10.2.15");
    // An empty title leaves the caption with its trailing space; it is not trimmed.
    QTest::newRow("empty title") << QString() << 3 << 0 << 0 << QStringLiteral("关于 ")
                                 << QStringLiteral("版本 3.0.0");
    // 32767 and -32768 are the ends of the qint16 range, so the casts in the test keep them
    // unchanged, and each number is printed with its own sign between the dots.
    QTest::newRow("negative and extreme numbers")
        << QStringLiteral("T") << -1 << 32767 << -32768 << QStringLiteral("关于 T")
        << QStringLiteral("版本 -1.32767.-32768");
}

void TestFrmAbout::textsAfterLoad()
{
    QFETCH(QString, title);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, caption);
    QFETCH(QString, version);

    // The identity has to be in place before showAbout, which runs Load. The casts are needed
    // because the columns are int and brace initialisation does not allow silent narrowing to
    // qint16.
    AppIdentity::replace({title, qint16(major), qint16(minor), qint16(revision)});
    FrmAbout *about = showAbout();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), caption);
    QCOMPARE(text(FrmAboutControls::lblTitle.name), title);
    QCOMPARE(text(FrmAboutControls::lblVersion.name), version);
    QCOMPARE(text(FrmAboutControls::lblDescription.name), QStringLiteral("应用程序描述"));
    QCOMPARE(text(FrmAboutControls::cmdOK.name), QStringLiteral("确定"));
}

// What the window shows when it is first drawn: Load has already replaced the
// design texts.
void TestFrmAbout::designTextsNeverDrawn()
{
    // Records caption, title and version at each Show and Paint event of the about window. An
    // event filter runs before the window handles the event, so the list holds what is about to be
    // drawn.
    struct ShowWatcher : QObject
    {
        QStringList seen;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *about = qobject_cast<FrmAbout *>(watched);
            if (about && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
                seen << about->windowTitle() << about->control(FrmAboutControls::lblTitle)->text()
                     << about->control(FrmAboutControls::lblVersion)->text();
            }
            // Returning false lets the event go on to the window, which must still show and paint
            // as usual.
            return false;
        }
    } watcher;
    // The filter sits on the application because the window does not exist until showAbout creates
    // it, and its first Show event would be missed otherwise.
    qApp->installEventFilter(&watcher);
    FrmAbout *about = showAbout();
    about->repaint();
    qApp->removeEventFilter(&watcher);

    // An empty list would let the loop below succeed without having compared anything.
    QVERIFY(!watcher.seen.isEmpty());
    // The list is searched for whole entries, so the design text "版本" is not found in a loaded "版本
    // 3.0.0".
    for (const QString &design : {QStringLiteral("关于我的应用程序"),
                                  QStringLiteral("应用程序标题"), QStringLiteral("版本")})
        QVERIFY2(!watcher.seen.contains(design), qPrintable(design));
}

void TestFrmAbout::okUnloadsAndNextShowLoadsAfresh()
{
    QPointer<FrmAbout> first = showAbout();
    // This text would still be there if the next show brought back the old window without loading
    // it.
    first->control(FrmAboutControls::lblTitle)->setText(QStringLiteral("changed"));
    QTest::mouseClick(first->control(FrmAboutControls::cmdOK), Qt::LeftButton);
    QVERIFY(!Windows::instance().frmAbout.isLoaded());
    // The slot is empty right after the click, but the window object is destroyed by a deferred
    // delete event, which is delivered here so that the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    AppIdentity::replace({QStringLiteral("新标题"), 10, 2, 15});
    FrmAbout *second = showAbout();
    QVERIFY(second->isVisible());
    QCOMPARE(second->windowTitle(), QStringLiteral("关于 新标题"));
    QCOMPARE(text(FrmAboutControls::lblTitle.name), QStringLiteral("新标题"));
    QCOMPARE(text(FrmAboutControls::lblVersion.name), QStringLiteral("版本 10.2.15"));
}

void TestFrmAbout::secondShowRunsNothing()
{
    FrmAbout *first = showAbout();
    first->control(FrmAboutControls::lblVersion)->setText(QStringLiteral("kept"));
    // The identity changes while the window is loaded. The old caption and the label text set by
    // hand must both remain, which shows that the second show did not run Load.
    AppIdentity::replace({QStringLiteral("新标题"), 10, 2, 15});
    QCOMPARE(showAbout(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(text(FrmAboutControls::lblVersion.name), QStringLiteral("kept"));
    QCOMPARE(first->windowTitle(), QStringLiteral("关于 Quorvil浏览器"));
    // Each match adds 1, so a second about window beside the first would give 2.
    int aboutWindows = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        aboutWindows += qobject_cast<FrmAbout *>(window) != nullptr;
    QCOMPARE(aboutWindows, 1);
}

// A row holds either a key or a control to click: key 0 selects the click, and the key rows leave
// the name empty.
void TestFrmAbout::inputOtherThanOkLeavesItOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("clicked");

    QTest::newRow("Enter") << int(Qt::Key_Return) << QString();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << QString();
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QString();
    QTest::newRow("Space") << int(Qt::Key_Space) << QString();
    QTest::newRow("click on the title") << 0 << FrmAboutControls::lblTitle.string();
    QTest::newRow("click on the description") << 0 << FrmAboutControls::lblDescription.string();
    QTest::newRow("click on the icon") << 0 << FrmAboutControls::picIcon.string();
    // This must equal the window's object name, by which the test tells the window itself from its
    // controls.
    QTest::newRow("click on the background") << 0 << QStringLiteral("frmAbout");
}

void TestFrmAbout::inputOtherThanOkLeavesItOpen()
{
    QFETCH(int, key);
    QFETCH(QString, clicked);

    FrmAbout *about = showAbout();
    about->activateWindow();
    // Activation goes through the window system and takes time, and without an active window there
    // is no focus widget to type into.
    QVERIFY(QTest::qWaitForWindowActive(about));
    if (key) {
        // With no focused control the key goes to the window itself; the OK label does not take
        // focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : about;
        QTest::keyClick(target, Qt::Key(key));
    } else {
        QWidget *target = clicked == about->objectName() ? about : about->control(clicked);
        // The point (5, 5) is free background, since the nearest control, the icon, starts at (16,
        // 16). A control is clicked in its centre.
        const QPoint where = target == about ? QPoint(5, 5) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, where);
    }
    // Lets events that the input has queued take effect before the window is checked.
    QCoreApplication::processEvents();
    QVERIFY(Windows::instance().frmAbout.isLoaded());
    QVERIFY(about->isVisible());
}

void TestFrmAbout::layoutRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // pixels in the client area
    QTest::addColumn<int>("alignment");

    const int left = int(Qt::AlignLeft);
    QTest::newRow("picIcon, sized to its 30 x 30 picture")
        << FrmAboutControls::picIcon.string() << QRect(16, 16, 30, 30) << left;
    QTest::newRow("lblTitle") << FrmAboutControls::lblTitle.string() << QRect(70, 16, 259, 32)
                              << left;
    QTest::newRow("lblVersion") << FrmAboutControls::lblVersion.string() << QRect(70, 52, 259, 15)
                                << left;
    QTest::newRow("lblDescription")
        << FrmAboutControls::lblDescription.string() << QRect(70, 75, 259, 78) << left;
    QTest::newRow("cmdOK") << FrmAboutControls::cmdOK.string() << QRect(272, 192, 105, 25)
                           << int(Qt::AlignHCenter);
}

void TestFrmAbout::layoutRows()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(int, alignment);

    FrmAbout *about = showAbout();
    auto *label = about->control<QLabel>(name);
    QCOMPARE(label->parentWidget(), about);
    QCOMPARE(label->geometry(), place);
    QVERIFY(!label->isHidden());
    // The mask drops the vertical flags, so a label may be placed at the top or centre without
    // failing the row.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(label->palette().color(label->backgroundRole()), QColor(Qt::black));
    if (name != FrmAboutControls::picIcon.string())
        QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::white));
    if (name == FrmAboutControls::cmdOK.string()) {
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QVERIFY(label->font().bold());
        // At 96 dots per inch 14.25 points are 19 pixels, as 14.25 * 96 / 72 = 19.
        QCOMPARE(label->font().pointSizeF(), 14.25);
        QVERIFY(label->font().families().contains(QStringLiteral("宋体")));
    } else {
        QVERIFY(!label->font().bold());
        // The other labels set no font of their own that differs from the window's, so changing
        // the window's font changes them too.
        QCOMPARE(label->font(), about->font());
    }
    if (name == FrmAboutControls::picIcon.string()) {
        QCOMPARE(label->pixmap().size(), QSize(30, 30));
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
    }
}

void TestFrmAbout::rules()
{
    FrmAbout *about = showAbout();
    auto *thin = about->control(FrmAboutControls::Line1_1);
    auto *thick = about->control(FrmAboutControls::Line1_0);
    // The thin rule starts 40 pixels left of the window and is clipped there.
    QCOMPARE(thin->line(), QLine(-40, 160, 331, 160));
    QCOMPARE(thick->line(), QLine(7, 164, 377, 164));
    QCOMPARE(thin->colour(), QColor(0x808080));
    QCOMPARE(thick->colour(), QColor(0x808080));
    QVERIFY(thin->x() < 0);

    // Grabbing renders the window with its children clipped to it, so x = 0 already lies inside
    // the thin rule. Pixel positions match widget coordinates only at a device pixel ratio of 1.
    const QImage shot = about->grab().toImage();
    QCOMPARE(shot.pixelColor(0, 160), QColor(0x808080));
    // The end point belongs to the line: pixel 331 is grey and 332 is background. The thick rule
    // likewise starts at x = 7, so pixel 6 is still black.
    QCOMPARE(shot.pixelColor(331, 160), QColor(0x808080));
    QCOMPARE(shot.pixelColor(332, 160), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(6, 164), QColor(Qt::black));
    // The thick rule is two pixels high and grows downwards from its line at y = 164, so rows 163
    // and 166 must be background.
    for (int y : {164, 165})
        QCOMPARE(shot.pixelColor(200, y), QColor(0x808080));
    QCOMPARE(shot.pixelColor(200, 166), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(200, 163), QColor(Qt::black));
}

void TestFrmAbout::window()
{
    FrmAbout *about = showAbout();
    QCOMPARE(about->size(), QSize(382, 237));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QCOMPARE(about->parentWidget(), nullptr);
    // The window type is a value of several bits and has to be masked and compared as a whole,
    // while the hints are single bits that can be tested one by one.
    const Qt::WindowFlags flags = about->windowFlags();
    // A tool window has no taskbar entry.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::black));

    const QRect screen = about->screen()->availableGeometry();
    const QPoint offset = about->frameGeometry().center() - screen.center();
    // One pixel of difference is allowed because QRect::center works in whole pixels and has to
    // round for even sizes.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void TestFrmAbout::staysOpenWhenMainWindowCloses()
{
    Windows::instance().Form1.show();
    FrmAbout *about = showAbout();
    Windows::instance().Form1.get()->close();
    // Delivers the main window's deferred delete, so that anything it owned would be gone before
    // the about window is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Windows::instance().Form1.isLoaded());
    QVERIFY(Windows::instance().frmAbout.isLoaded());
    QVERIFY(about->isVisible());
}

// A Q_OBJECT class declared in a source file needs its generated moc code included after the class
// definition, which is why the include stands last.
QUORVIL_TEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
