/*
 * Feeds raw bytes to SettingsFile::fromData and checks the list that groupList returns. Each data
 * row gives one value for [Policy] and the items expected of it. Commas and blanks separate alike,
 * runs of them give no empty items, and quotes keep them inside an item.
 */
#include "browser/settings/settingsfile.h"

#include "testmain.h"

#include <QtTest>

// A value read as a list, as the policy's host lists are: where it splits
// and where it does not.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAList_data();
    void readsAList();
};

void TestSettingsFile::readsAList_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("items");

    // clang-format off
    QTest::newRow("commas and blanks") << QByteArray("a.example, b.example  c.example,d.example")
        << QStringList{"a.example", "b.example", "c.example", "d.example"};
    QTest::newRow("a blank after a closing quote") << QByteArray("\"quoted.example\" UPPER.Example")
        << QStringList{"quoted.example", "UPPER.Example"};
    QTest::newRow("a comma after a closing quote") << QByteArray("\"a.example\",b.example")
        << QStringList{"a.example", "b.example"};
    QTest::newRow("commas and blanks inside quotes") << QByteArray("\"a b, c\" d")
        << QStringList{"a b, c", "d"};
    // Quotes may open in mid-item: the blank between y and z stays, the quotes go, and w joins on.
    QTest::newRow("quotes inside an item") << QByteArray("x\"y z\"w v")
        << QStringList{"xy zw", "v"};
    QTest::newRow("tabs and empty items") << QByteArray(",,a\t\t,b,") << QStringList{"a", "b"};
    QTest::newRow("an escaped quote opens nothing") << QByteArray("a\\\"b c")
        << QStringList{"a\"b", "c"};
    QTest::newRow("an escaped blank stays in its item") << QByteArray("a\\tb c")
        << QStringList{"a\tb", "c"};
    // A backslash at a line's end, LF or CRLF, joins the next line with nothing between: d and e
    // give de.
    QTest::newRow("continued lines") << QByteArray("a,\\\n  b, \\\r\nc d\\\ne")
        << QStringList{"a", "b", "c", "de"};
    QTest::newRow("a comment ends the list") << QByteArray("a b ; c d") << QStringList{"a", "b"};
    QTest::newRow("empty") << QByteArray("") << QStringList();
    QTest::newRow("blanks only") << QByteArray(" , \t ") << QStringList();
    // clang-format on
}

void TestSettingsFile::readsAList()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, items);

    // Hosts under [General] shows that the group counts, and Other that the value ends with its
    // line.
    const SettingsFile file =
        SettingsFile::fromData("[General]\nHosts=x\n[Policy]\nHosts=" + value + "\nOther=1\n");
    QCOMPARE(file.groupList(QLatin1StringView("Policy"), QStringLiteral("Hosts")),
             std::optional<QStringList>(items));
    // A missing key gives no value at all, while an empty one gives an empty list.
    QCOMPARE(file.groupList(QLatin1StringView("Policy"), QStringLiteral("Missing")),
             std::optional<QStringList>());
}

QUORVIL_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
