#include "browser/homepage.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void resolvesValue_data();
    void resolvesValue();
    void readsSettingsFile_data();
    void readsSettingsFile();
    void errorPageNamesSettingAndEscapedValue();

private:
    QTemporaryDir m_pages;
    QString m_page;
};

void TestHomePage::initTestCase()
{
    QVERIFY(m_pages.isValid());
    m_page = m_pages.filePath(QStringLiteral("首页 page.html"));
    QFile file(m_page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

void TestHomePage::init()
{
    QFile::remove(HomePage::settingsFile());
}

void TestHomePage::resolvesValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QUrl>("url"); // empty: not usable

    QTest::newRow("empty") << QString() << HomePage::startPage();
    QTest::newRow("blanks") << QStringLiteral("   ") << HomePage::startPage();
    QTest::newRow("https") << QStringLiteral("https://example.org/a?b=1,2")
                           << QUrl(QStringLiteral("https://example.org/a?b=1,2"));
    QTest::newRow("http, surrounding blanks") << QStringLiteral(" http://127.0.0.1:8080/ ")
                                              << QUrl(QStringLiteral("http://127.0.0.1:8080/"));
    QTest::newRow("file url") << QStringLiteral("file:///tmp/x.html")
                              << QUrl(QStringLiteral("file:///tmp/x.html"));
    QTest::newRow("qrc") << QStringLiteral("qrc:/browser/startpage.html") << HomePage::startPage();
    QTest::newRow("absolute path") << m_page << QUrl::fromLocalFile(m_page);
    QTest::newRow("missing file") << QStringLiteral("/no/such/dir/home.html") << QUrl();
    QTest::newRow("directory") << m_pages.path() << QUrl();
    QTest::newRow("relative path") << QStringLiteral("pages/home.html") << QUrl();
    QTest::newRow("no scheme") << QStringLiteral("www.example.org") << QUrl();
    QTest::newRow("words") << QStringLiteral("not a url") << QUrl();
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QUrl();
    QTest::newRow("http without host") << QStringLiteral("http:///path") << QUrl();
    QTest::newRow("broken percent escape") << QStringLiteral("https://example.org/%zz") << QUrl();
}

void TestHomePage::resolvesValue()
{
    QFETCH(QString, value);
    QFETCH(QUrl, url);

    const HomePage page = HomePage::fromValue(value);
    QCOMPARE(page.value(), value);
    QCOMPARE(page.isUsable(), !url.isEmpty());
    QCOMPARE(page.url(), url);
    QCOMPARE(page.problem().isEmpty(), page.isUsable());
}

void TestHomePage::readsSettingsFile_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no file at all
    QTest::addColumn<QString>("value");

    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("no key") << QByteArrayLiteral("[General]\nOther=1\n") << QString();
    QTest::newRow("empty key") << QByteArrayLiteral("[General]\nHomePage=\n") << QString();
    QTest::newRow("url") << QByteArrayLiteral("[General]\nHomePage=https://example.org/\n")
                         << QStringLiteral("https://example.org/");
    QTest::newRow("unquoted commas")
        << QByteArrayLiteral("[General]\nHomePage=https://e.org/?a=1,2,3\n")
        << QStringLiteral("https://e.org/?a=1,2,3");
    QTest::newRow("utf-8 path") << QByteArrayLiteral("[General]\nHomePage=/tmp/主页.html\n")
                                << QStringLiteral("/tmp/主页.html");
    QTest::newRow("other group only")
        << QByteArrayLiteral("[Other]\nHomePage=https://example.org/\n") << QString();
}

void TestHomePage::readsSettingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, value);

    if (!ini.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(HomePage::settingsFile()).path()));
        QFile file(HomePage::settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    QCOMPARE(HomePage::fromSettings().value(), value);
}

void TestHomePage::errorPageNamesSettingAndEscapedValue()
{
    const QString value = QStringLiteral("<script>alert(\"x\")</script>&amp;");
    const HomePage page = HomePage::fromValue(value);
    QVERIFY(!page.isUsable());

    const QString html = page.errorPageHtml();
    QVERIFY(html.contains(QLatin1String("HomePage")));
    QVERIFY(html.contains(HomePage::settingsFile()));
    QVERIFY(html.contains(value.toHtmlEscaped()));
    QVERIFY(!html.contains(QLatin1String("<script>")));
}

QUORVIL_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
