#include "about/frmabout.h"
#include "app/windows.h"
#include "main_window/form1.h"
#include "testmain.h"
#include "windowreset.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// The label shows exactly the art for its scale at 1x and 2x, and only the
// art's two colours at any scale.
void checkShows(QLabel *label, const QString &art)
{
    const qreal scale = label->devicePixelRatioF();
    QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(30, 30) * scale);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, neither black nor white")
                                     .arg(x)
                                     .arg(y)
                                     .arg(p, 8, 16, QLatin1Char('0'))));
        }
    }

    if (scale != 1 && scale != 2)
        return;
    const QString file = QStringLiteral(":/pictures/%1%2.xpm")
                             .arg(art, scale == 2 ? QStringLiteral("@2x") : QString());
    QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), shot.size());
    shot.setDevicePixelRatio(1);
    expected.setDevicePixelRatio(1);
    QCOMPARE(shot, expected);
}

} // namespace

// The pictures as the windows show them, at the scale that CTest gives this
// program in QT_SCALE_FACTOR: at 1x exactly the 30 x 30 art, at 2x exactly
// the 60 x 60 art, and at any scale nothing but the two colours of the art,
// which a blurred enlargement would not keep.
class TestSharpPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void picture_data();
    void picture();
    void followsItsScreen();

private:
    qreal m_scale = 1;
};

void TestSharpPictures::initTestCase()
{
    m_scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    Windows::instance().Form1.show();
    Windows::instance().frmAbout.show();
    QVERIFY(QTest::qWaitForWindowExposed(Windows::instance().Form1.ifLoaded()));
    QVERIFY(QTest::qWaitForWindowExposed(Windows::instance().frmAbout.ifLoaded()));
}

void TestSharpPictures::cleanupTestCase()
{
    unloadAllWindows();
}

void TestSharpPictures::picture_data()
{
    QTest::addColumn<bool>("inAbout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("art");

    // clang-format off
    QTest::newRow("Home") << false << Form1Controls::Home.string() << "home";
    QTest::newRow("reload") << false << Form1Controls::Image1.string() << "reload";
    QTest::newRow("back") << false << Form1Controls::Image2.string() << "back";
    QTest::newRow("forward") << false << Form1Controls::Image3.string() << "forward";
    QTest::newRow("gear") << false << Form1Controls::set.string() << "gear";
    QTest::newRow("menu's home") << false << Form1Controls::homeset.string() << "home";
    QTest::newRow("menu's About") << false << Form1Controls::info.string() << Form1Controls::info.string();
    QTest::newRow("About's icon") << true << FrmAboutControls::picIcon.string() << "emblem";
    // clang-format on
}

void TestSharpPictures::picture()
{
    QFETCH(bool, inAbout);
    QFETCH(QString, name);
    QFETCH(QString, art);
    QWidget *window = inAbout ? static_cast<QWidget *>(Windows::instance().frmAbout.ifLoaded())
                              : Windows::instance().Form1.ifLoaded();
    auto *label = window->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->devicePixelRatioF(), m_scale);
    QCOMPARE(label->size(), QSize(30, 30));

    checkShows(label, art);
}

// Run with two screens, one at 1x and one at 2x: the pictures change their
// art when their window is moved from one to the other and back.
void TestSharpPictures::followsItsScreen()
{
    QScreen *single = nullptr;
    QScreen *twice = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == 1)
            single = screen;
        else if (screen->devicePixelRatio() == 2)
            twice = screen;
    }
    if (!single || !twice)
        QSKIP("needs a 1x and a 2x screen");

    QWidget *form = Windows::instance().Form1.ifLoaded();
    QWidget *about = Windows::instance().frmAbout.ifLoaded();
    const struct
    {
        QWidget *window;
        const char *name;
        const char *art;
    } shown[] = {{form, Form1Controls::Home.name, "home"},
                 {about, FrmAboutControls::picIcon.name, "emblem"}};
    for (QScreen *screen : {single, twice, single}) {
        for (const auto &picture : shown) {
            picture.window->move(screen->geometry().topLeft() + QPoint(20, 20));
            auto *label = picture.window->findChild<QLabel *>(QString::fromLatin1(picture.name));
            QTRY_COMPARE(label->devicePixelRatioF(), screen->devicePixelRatio());
            checkShows(label, QString::fromLatin1(picture.art));
            if (QTest::currentTestFailed())
                return;
        }
    }
}

QUORVIL_TEST_MAIN(TestSharpPictures)
#include "tst_sharppictures.moc"
