#include "core/picturefile.h"
#include "testmain.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

namespace {

// What the plugin loaders said they searched, as they log it.
QStringList s_pluginSearch;
QtMessageHandler s_previousHandler = nullptr;

void recordPluginSearch(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "qt.core.plugin.factoryloader") == 0) {
        s_pluginSearch << text;
        return;
    }
    s_previousHandler(type, context, text);
}

QStringList pictures()
{
    QStringList paths;
    for (const QString &name : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files))
        paths << QStringLiteral(":/pictures/") + name;
    return paths;
}

QImage asArgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWithoutImageReader();
    void sameAsImageReader_data();
    void sameAsImageReader();
    void decodesAsQtDoes_data();
    void decodesAsQtDoes();
    void readsEachFileOnce();
    void malformed_data();
    void malformed();
};

void TestPictureFile::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.factoryloader.debug=true"));
    s_previousHandler = qInstallMessageHandler(recordPluginSearch);
}

// Runs first: the first image reader of the process is what searches the
// image-format plugins, and every picture the windows show at start-up and
// the window icon are read without one.
void TestPictureFile::readsWithoutImageReader()
{
    QStringList paths = pictures();
    for (int side : {16, 32, 48})
        paths << QStringLiteral(":/icons/quorvil-%1.rgba").arg(side);
    for (const QString &path : paths)
        QVERIFY2(!PictureFile::read(path).isNull(), qPrintable(path));
    QVERIFY2(s_pluginSearch.filter(QStringLiteral("imageformats")).isEmpty(),
             qPrintable(s_pluginSearch.join(QLatin1Char('\n'))));
}

void TestPictureFile::sameAsImageReader_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("readerPath");
    for (const QString &path : pictures())
        QTest::newRow(qPrintable(path)) << path << path;
    for (int side : {16, 32, 48})
        QTest::addRow("icon %d", side) << QStringLiteral(":/icons/quorvil-%1.rgba").arg(side)
                                       << QStringLiteral(":/icons/quorvil-%1.png").arg(side);
}

// Pixel for pixel the pixmap that Qt's image reader makes of the picture,
// and of the icon's PNG for its raw pixels.
void TestPictureFile::sameAsImageReader()
{
    QFETCH(QString, path);
    QFETCH(QString, readerPath);
    const QImage expected = asArgb(QPixmap::fromImage(QImageReader(readerPath).read()));
    QVERIFY(!expected.isNull());
    QCOMPARE(asArgb(PictureFile::read(path)), expected);
}

void TestPictureFile::decodesAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QByteArray head = "/* XPM */\nstatic const char *a[] = {\n";
    // clang-format off
    QTest::newRow("two characters a pixel, a transparent colour") << head + "\"3 2 3 2\",\n\"aa c None\",\n\"ab c #FF0000\",\n\"b  c #00ff80\",\n\"aaabb \",\n\"b abaa\"};\n";
    QTest::newRow("a colour by its name") << head + "\"2 1 2 1\",\n\". c red\",\n\"# c #0000FF\",\n\".#\"};\n";
    QTest::newRow("a monochrome colour beside") << head + "\"2 1 2 1\",\n\". c #000000 m white\",\n\"# c #FFFFFF m black\",\n\".#\"};\n";
    QTest::newRow("a pixel of no colour given") << head + "\"2 1 1 1\",\n\". c #000000\",\n\".x\"};\n";
    QTest::newRow("a row short of its width") << head + "\"3 2 1 1\",\n\". c #123456\",\n\"...\",\n\".\"};\n";
    QTest::newRow("a string in a comment, blanks between the strings") << QByteArray("/* XPM */ /* \"9 9 9 9\" */ static const char * a [ ] = { \"1 1 1 1\" , /* x */ \". c #ABCDEF\" ,\r\n \".\" } ;");
    // clang-format on
}

// Where the file is one the program does not draw itself, what Qt's own
// decoder makes of it.
void TestPictureFile::decodesAsQtDoes()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("picture.xpm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    const QImage expected = asArgb(QPixmap::fromImage(QImageReader(file.fileName()).read()));
    QCOMPARE(asArgb(PictureFile::read(file.fileName())), expected);
}

void TestPictureFile::readsEachFileOnce()
{
    const QString path = QStringLiteral(":/pictures/home.xpm");
    const QPixmap first = PictureFile::read(path);
    QVERIFY(!first.isNull());
    QCOMPARE(PictureFile::read(path).cacheKey(), first.cacheKey());
    QVERIFY(PictureFile::read(QStringLiteral(":/pictures/gear.xpm")).cacheKey()
            != first.cacheKey());
}

void TestPictureFile::malformed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    // clang-format off
    QTest::newRow("xpm: fewer rows than its header gives") << "short.xpm" << QByteArray("/* XPM */\nstatic const char *a[] = {\n\"4 4 2 1\",\n\". c #000000\",\n\"# c #FFFFFF\",\n\"....\",\n\"####\"};\n");
    QTest::newRow("xpm: fewer colours than its header gives") << "colours.xpm" << QByteArray("static const char *a[] = {\"2 1 3 1\", \". c #000000\", \"..\"};");
    QTest::newRow("xpm: a header only") << "header.xpm" << QByteArray("/* \"2 1 1 1\" */");
    QTest::newRow("xpm: header not numbers") << "words.xpm" << QByteArray("\"a b c d\", \". c #000000\", \"..\"");
    QTest::newRow("rgba: not a square") << "oblong.rgba" << QByteArray(4 * 6, '\xff');
    QTest::newRow("rgba: not whole pixels") << "ragged.rgba" << QByteArray(4 * 4 + 1, '\xff');
    QTest::newRow("rgba: empty") << "empty.rgba" << QByteArray();
    // clang-format on
}

// A broken file gives no picture; Qt's XPM decoder reads as many lines as
// the header names, so a short file must not reach it.
void TestPictureFile::malformed()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QVERIFY(PictureFile::read(file.fileName()).isNull());
}

QUORVIL_TEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
