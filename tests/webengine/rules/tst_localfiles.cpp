/*
 * Builds a small tree of files in a temporary folder, opens its page a/start.html once and checks
 * which images, scripts, styles and frames that page could load. The page collects its findings in
 * an object and writes them as JSON into its title, from where initTestCase parses them into
 * m_result. The data rows then compare one key each and load nothing themselves. They depend on
 * initTestCase having finished, and QtTest skips them if it fails.
 */
#include "app/application.h"
#include "enginepane.h"
#include "testmain.h"
#include "windowreset.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Missing parent folders are created first. A short write counts as a failure, and the file is
// closed on return, before the page is opened.
bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The width serves as the image's mark: each image gets a different one, which the page reports
// back. The red fill makes the first colour channel 255.
bool writeImage(const QString &path, int width)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path);
}

} // namespace

// A local page loads local files from its own folder and below only; the
// folder above it, and a folder beside it whose name starts the same, are
// out of its reach, whatever kind of part it asks for.
class TestLocalFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsOnlyFromItsFolderAndBelow_data();
    void loadsOnlyFromItsFolderAndBelow();

private:
    QJsonObject m_result;
};

void TestLocalFiles::initTestCase()
{
    // The folder is deleted when this function returns, so everything the rows need has to be in
    // m_result by then.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const auto path = [&root](const char *name) { return root.filePath(QString::fromUtf8(name)); };
    // The folder "ab" starts with the name of the page's own folder "a": a check that merely
    // compared the start of the paths would let ab/beside.png through.
    QVERIFY(writeImage(path("a/own.png"), 7));
    QVERIFY(writeImage(path("a/sub/below.png"), 3));
    QVERIFY(writeImage(path("up.png"), 9));
    QVERIFY(writeImage(path("ab/beside.png"), 11));
    QVERIFY(writeFile(path("a/sub/below.js"), "window.below = 'ran';"));
    QVERIFY(writeFile(path("outside/x.js"), "window.outside = 'ran';"));
    QVERIFY(writeFile(path("ab/x.js"), "window.beside = 'ran';"));
    QVERIFY(writeFile(path("up.css"), "body { color: rgb(1, 2, 3); }"));
    QVERIFY(
        writeFile(path("a/sub/frame.html"), "<script>parent.postMessage('below', '*');</script>"));
    QVERIFY(
        writeFile(path("ab/frame.html"), "<script>parent.postMessage('beside', '*');</script>"));
    // Four reports are possible: two frames, "loaded" and "waited". With the frame in "ab"
    // refused, three arrive and "left" ends at 1, so it cannot serve as the end mark. Images write
    // into the result without touching the title, and show up there with the next call of done().
    // An image that loads but cannot be read back gives "7 unread" instead of "7 255".
    QVERIFY(writeFile(path("a/start.html"), R"(<html><head><title>loading</title>
<link rel="stylesheet" href="../up.css">
<script src="sub/below.js"></script>
<script src="../outside/x.js"></script>
<script src="../ab/x.js"></script>
</head><body>
<iframe src="sub/frame.html"></iframe><iframe src="../ab/frame.html"></iframe>
<script>
const result = {frames: []};
let pending = 4;
function done(key, value) {
    if (key === 'frames') result.frames.push(value); else result[key] = value;
    result.left = --pending;
    document.title = JSON.stringify(result);
}
// An image that loads is drawn and read back, as a script that copies it would.
function image(key, src) {
    const img = new Image();
    img.onload = () => {
        const canvas = document.createElement('canvas');
        const context = canvas.getContext('2d');
        context.drawImage(img, 0, 0);
        let pixel = 'unread';
        try { pixel = context.getImageData(0, 0, 1, 1).data[0]; } catch (e) {}
        result[key] = img.naturalWidth + ' ' + pixel;
    };
    img.onerror = () => { result[key] = 'refused'; };
    img.src = src;
}
image('own', 'own.png');
image('below', 'sub/below.png');
image('above', '../up.png');
image('beside', '../ab/beside.png');
addEventListener('message', e => done('frames', e.data));
addEventListener('load', () => {
    result.scripts = [window.below, window.outside, window.beside].map(s => s || 'none');
    result.style = getComputedStyle(document.body).color;
    done('loaded', true);
    // The frames report themselves; a refused frame never does.
    setTimeout(() => done('waited', true), 1000);
});
</script></body></html>)"));

    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    PaneWindow w;
    w.goHome(path("a/start.html"));
    // "waited" comes one second after the load event, which leaves a frame that was wrongly let in
    // the time to report itself. JSON.stringify puts no space after the colon, so the text matches
    // as written.
    QTRY_VERIFY2_WITH_TIMEOUT(titleOf(*w.pane).contains(QLatin1String("\"waited\":true")),
                              qPrintable(titleOf(*w.pane)), 30000);
    m_result = QJsonDocument::fromJson(titleOf(*w.pane).toUtf8()).object();
    unloadAllWindows();
}

void TestLocalFiles::loadsOnlyFromItsFolderAndBelow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");
    // Width and red channel of the image: own.png is 7 pixels wide and red, hence "7 255".
    QTest::newRow("own image") << "own" << QJsonValue(QStringLiteral("7 255"));
    QTest::newRow("image below") << "below" << QJsonValue(QStringLiteral("3 255"));
    QTest::newRow("image above") << "above" << QJsonValue(QStringLiteral("refused"));
    QTest::newRow("image beside") << "beside" << QJsonValue(QStringLiteral("refused"));
    QTest::newRow("scripts: below, outside, beside")
        << "scripts"
        << QJsonValue(
               QJsonArray{QStringLiteral("ran"), QStringLiteral("none"), QStringLiteral("none")});
    // Black is the default text colour; had up.css been applied, this would be rgb(1, 2, 3).
    QTest::newRow("style above") << "style" << QJsonValue(QStringLiteral("rgb(0, 0, 0)"));
    QTest::newRow("frames: below only")
        << "frames" << QJsonValue(QJsonArray{QStringLiteral("below")});
}

void TestLocalFiles::loadsOnlyFromItsFolderAndBelow()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    // A key the page never reported gives an undefined value, which equals none of the expected
    // ones, so a missing result fails too. The message shows the whole result, not just this key.
    QVERIFY2(m_result.value(key) == expected,
             qPrintable(QJsonDocument(m_result).toJson(QJsonDocument::Compact)));
}

QUORVIL_TEST_MAIN(TestLocalFiles)
#include "tst_localfiles.moc"
