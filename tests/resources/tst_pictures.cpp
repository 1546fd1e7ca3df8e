/*
 * Checks the pictures and icons built into the program by decoding them with QImage and looking at
 * their pixels. The set of picture files is pinned by name, then each picture gets a data row of
 * its own for size and colours, while the icons are sampled at a few points that scale with their
 * side. The slots share no state and can run in any order.
 */
#include "testmain.h"

#include <QDir>
#include <QImage>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void pictureSet();
    void picture_data();
    void picture();
    void icon_data();
    void icon();
};

void TestPictures::pictureSet()
{
    // Both lists are sorted before they are compared, so a missing, extra or renamed file fails
    // but the order of listing does not. Seven names give fourteen files, each picture with its 2x
    // twin.
    QStringList names = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    names.sort();
    QStringList expected;
    for (const char *name : {"back", "emblem", "forward", "gear", "home", "info", "reload"})
        expected << QStringLiteral("%1.xpm").arg(QLatin1String(name))
                 << QStringLiteral("%1@2x.xpm").arg(QLatin1String(name));
    expected.sort();
    QCOMPARE(names, expected);
}

void TestPictures::picture_data()
{
    QTest::addColumn<QString>("path");
    // The rows come from the directory itself, so a picture added there is checked without a
    // change here.
    const QStringList names = QDir(QStringLiteral(":/pictures")).entryList({"*.xpm"}, QDir::Files);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << QStringLiteral(":/pictures/") + name;
}

// Two colours only, white line art on black, and neither colour missing;
// 30 x 30, and 60 x 60 for the 2x art.
void TestPictures::picture()
{
    QFETCH(QString, path);
    const QImage image(path);
    QVERIFY2(!image.isNull(), "does not load");
    QCOMPARE(image.size(),
             path.endsWith(QStringLiteral("@2x.xpm")) ? QSize(60, 60) : QSize(30, 30));

    int white = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha is part of the comparison, so a black or white pixel that is not fully
            // opaque fails too.
            const QRgb p = image.pixel(x, y);
            if (p == qRgba(255, 255, 255, 255))
                ++white;
            else if (p == qRgba(0, 0, 0, 255))
                ++black;
            else
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(p, 8, 16, QLatin1Char('0'))));
        }
    }
    QVERIFY(white > 0);
    QVERIFY(black > white); // drawn in lines, not filled
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
}

void TestPictures::icon_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 32, 48, 256})
        QTest::addRow("%d", side) << side;
}

// A white sheet with a cyan strip at the top and a grey shadow to the lower
// right, on a transparent ground.
void TestPictures::icon()
{
    QFETCH(int, side);
    const QImage image(QStringLiteral(":/icons/quorvil-%1.png").arg(side));
    QVERIFY2(!image.isNull(), "does not load");
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(image.hasAlphaChannel());

    // Fractions of the side pick the same spot at each size. The cast to int rounds down, so 0.999
    // gives the last pixel: 15 for side 16, 255 for side 256.
    auto at = [&](qreal x, qreal y) { return image.pixel(int(x * side), int(y * side)); };
    QCOMPARE(qAlpha(at(0, 0)), 0);
    QCOMPARE(qAlpha(at(0.999, 0)), 0);
    QCOMPARE(qAlpha(at(0, 0.999)), 0);
    QCOMPARE(qAlpha(at(0.999, 0.999)), 0);

    QCOMPARE(at(0.45, 0.55), qRgba(255, 255, 255, 255)); // sheet
    QCOMPARE(at(0.45, 0.21), qRgba(0, 255, 255, 255)); // title strip
    QCOMPARE(at(0.89, 0.60), qRgba(128, 128, 128, 255)); // shadow
}

QUORVIL_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
