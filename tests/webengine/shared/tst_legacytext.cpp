#include "testmain.h"
#include "webengine/shared/legacytext.h"

#include <QStringDecoder>
#include <QtTest>

namespace {

// How the engine hands on bytes it was not told the encoding of.
QString engineReading(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

} // namespace

class TestLegacyText : public QObject
{
    Q_OBJECT

private slots:
    void decoderIsThere();
    void fromHeaderBytes_data();
    void fromHeaderBytes();
};

// Without ICU, Qt has no GB18030 and every GBK name stays as the engine read it.
void TestLegacyText::decoderIsThere()
{
    QVERIFY(QStringDecoder("GB18030").isValid());
}

void TestLegacyText::fromHeaderBytes_data()
{
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QString &engineText, const QString &expected) {
        QTest::newRow(name) << engineText << expected;
    };
    row("empty", QString(), QString());
    row("ascii", QStringLiteral("report 2024.xls"), QStringLiteral("report 2024.xls"));
    row("gbk name", engineReading(gbk(QStringLiteral("季度报告.xls"))),
        QStringLiteral("季度报告.xls"));
    row("gbk realm", engineReading(gbk(QStringLiteral("公司内网登录"))),
        QStringLiteral("公司内网登录"));
    // GBK's characters outside GB2312 take a second byte below 0x80.
    row("gbk beyond gb2312", engineReading(gbk(QStringLiteral("王珺、陈昇 2024 年报.pdf"))),
        QStringLiteral("王珺、陈昇 2024 年报.pdf"));
    row("gb18030 four bytes", engineReading(gbk(QStringLiteral("㐀表.txt"))),
        QStringLiteral("㐀表.txt"));
    row("utf-8 bytes", engineReading(QStringLiteral("季度报告.xls").toUtf8()),
        QStringLiteral("季度报告.xls"));
    // The engine decoded these itself (UTF-8 or RFC 5987): as they are.
    row("decoded by the engine", QStringLiteral("季度报告.xls"), QStringLiteral("季度报告.xls"));
    row("latin-1 umlaut", QStringLiteral("Müller.txt"), QStringLiteral("Müller.txt"));
    row("latin-1 two accents", QStringLiteral("Ação.pdf"), QStringLiteral("Ação.pdf"));
    row("latin-1 naive", QStringLiteral("naïve.txt"), QStringLiteral("naïve.txt"));
    row("latin-1 cafe", QStringLiteral("café"), QStringLiteral("café"));
    row("latin-1 sign", QStringLiteral("½ price.txt"), QStringLiteral("½ price.txt"));
    row("not gb18030", engineReading("a\x80z\xff.bin"), engineReading("a\x80z\xff.bin"));
    row("cut gbk pair", engineReading(gbk(QStringLiteral("报告")).chopped(1)),
        engineReading(gbk(QStringLiteral("报告")).chopped(1)));
}

void TestLegacyText::fromHeaderBytes()
{
    QFETCH(QString, engineText);
    QFETCH(QString, expected);
    QCOMPARE(LegacyText::fromHeaderBytes(engineText), expected);
}

QUORVIL_TEST_MAIN(TestLegacyText)
#include "tst_legacytext.moc"
