/*
 * Checks PageTemplate::fill from two sides. A small table of made-up pages pins the exact output
 * for places, sections and malformed input. The .html files found under the source folder are then
 * filled with hostile values and checked for what must hold in any page. Qt Test runs each slot
 * once for every row that its _data function adds.
 */
#include "pages/pagetemplate.h"
#include "testmain.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every page of the program: the .html files under src/.
QStringList templateFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(QUORVIL_SOURCE_DIR "/src"), {QStringLiteral("*.html")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

QString readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty string as an empty one; the calling test
    // turns both into a failure.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestPageTemplate : public QObject
{
    Q_OBJECT

private slots:
    void fills_data();
    void fills();
    void everyTemplateEscapesHostileValues_data();
    void everyTemplateEscapesHostileValues();
};

void TestPageTemplate::fills_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The place stands once in the open and once inside its own section, so one value shows both
    // the escaping and whether the section stays.
    const QString page = QStringLiteral("<p>{{v}}</p>{{?v}}<i>{{v}}</i>{{/v}}");
    QTest::newRow("plain") << page << QStringLiteral("a") << QStringLiteral("<p>a</p><i>a</i>");
    QTest::newRow("empty drops its section") << page << QString() << QStringLiteral("<p></p>");
    QTest::newRow("markup") << page << QStringLiteral("<b>\"x\" & 'y'</b>")
                            << QStringLiteral(
                                   "<p>&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;"
                                   "</p><i>&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/"
                                   "b&gt;</i>");
    // The value looks like template marks but comes out letter for letter, so inserted text is not
    // scanned again. The page's own {{w}} has no value and leaves nothing after the bar.
    QTest::newRow("a value names no place")
        << QStringLiteral("{{v}}|{{w}}") << QStringLiteral("{{w}}{{?w}}")
        << QStringLiteral("{{w}}{{?w}}|");
    QTest::newRow("unknown place is empty")
        << QStringLiteral("a{{nothing}}b") << QStringLiteral("x") << QStringLiteral("ab");
    QTest::newRow("unclosed place stays text")
        << QStringLiteral("a {{v") << QStringLiteral("x") << QStringLiteral("a {{v");
    // Since w has no value, its section is dropped, and without a closing mark that takes {{v}}
    // along although v is set.
    QTest::newRow("unclosed section runs to the end")
        << QStringLiteral("a{{?w}}b{{v}}") << QStringLiteral("x") << QStringLiteral("a");
}

void TestPageTemplate::fills()
{
    QFETCH(QString, page);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(PageTemplate::fill(page, {{QStringLiteral("v"), value}}), expected);
}

void TestPageTemplate::everyTemplateEscapesHostileValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    const QStringList files = templateFiles();
    // Without this check a wrong folder would yield no rows, and no page would be tested.
    QVERIFY2(files.size() >= 2, qPrintable(files.join(QLatin1Char(' '))));
    const QString script = QStringLiteral("<script>document.title='x'</script>");
    const QString quotes = QStringLiteral("\"><img src=x onerror=alert(1)>'");
    const QString huge = QString(100000, QLatin1Char('<'));
    for (const QString &path : files) {
        const QString name = QFileInfo(path).fileName();
        QTest::addRow("%s script", qPrintable(name)) << path << script;
        QTest::addRow("%s quotes", qPrintable(name)) << path << quotes;
        QTest::addRow("%s 100000 characters", qPrintable(name)) << path << huge;
    }
}

// Every place of the page, and every section, gets the hostile value.
void TestPageTemplate::everyTemplateEscapesHostileValues()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    const QString page = readFile(path);
    QVERIFY(!page.isEmpty());

    // The three forms {{x}}, {{?x}} and {{/x}} all capture the bare name x, so they lead to the
    // same key.
    static const QRegularExpression place(QStringLiteral("\\{\\{[?/]?([A-Za-z]+)\\}\\}"));
    PageTemplate::Values values;
    qsizetype places = 0;
    for (const QRegularExpressionMatch &m : place.globalMatch(page)) {
        values.insert(m.captured(1), value);
        // Section marks put out no text. A name used twice is one key in values but counts as two
        // places.
        if (!m.captured(0).startsWith(QLatin1String("{{?"))
            && !m.captured(0).startsWith(QLatin1String("{{/")))
            ++places;
    }
    const QString out = PageTemplate::fill(page, values);

    QVERIFY(!out.contains(value));
    if (places > 0)
        QVERIFY(out.contains(PageTemplate::escaped(value)));
    QVERIFY(!out.contains(QLatin1String("{{")));
    // Escaping makes at most six characters of one, as with &quot;. For the 100000 character value
    // the bound allows 600000 per place, while &lt; needs 400000.
    QVERIFY2(out.size() <= page.size() + places * 6 * value.size(),
             qPrintable(QStringLiteral("%1 characters").arg(out.size())));
}

QUORVIL_TEST_MAIN(TestPageTemplate)
#include "tst_pagetemplate.moc"
