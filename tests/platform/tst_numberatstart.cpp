/*
 * Pins down how NumberAtStart::read takes a number from the start of a text, with one table of
 * texts and expected doubles. Reading stops at the first character that does not fit, and what was
 * read up to there counts. A text without a number gives 0, the same as a written zero. The groups
 * of rows cover blanks, decimal numbers, exponents and the &H and &O forms.
 */
#include "testmain.h"

#include "platform/numberatstart.h"

#include <limits>

class TestNumberAtStart : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestNumberAtStart::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();

    // No number at the start
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
    QTest::newRow("one blank") << QStringLiteral(" ") << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0.0;
    QTest::newRow("period alone") << QStringLiteral(".") << 0.0;
    QTest::newRow("two signs") << QStringLiteral("--7") << 0.0;
    // Digits outside ASCII do not count as digits.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 0.0;
    QTest::newRow("carriage return is not skipped") << QStringLiteral("\r5") << 0.0;
    QTest::newRow("ampersand alone") << QStringLiteral("&") << 0.0;
    QTest::newRow("unknown radix") << QStringLiteral("&X1") << 0.0;
    QTest::newRow("radix without digits") << QStringLiteral("&H") << 0.0;
    // A sign belongs to decimal numbers; before & it ends the reading with nothing read.
    QTest::newRow("sign before radix") << QStringLiteral("-&H10") << 0.0;

    // Blanks, tabs and line feeds are ignored wherever they stand
    QTest::newRow("plain") << QStringLiteral("12") << 12.0;
    QTest::newRow("blank between digits") << QStringLiteral("1 2") << 12.0;
    QTest::newRow("tab and line feed between digits") << QStringLiteral("\t1\n2\t") << 12.0;
    QTest::newRow("blank between sign and digits") << QStringLiteral("- 7") << -7.0;
    QTest::newRow("blanks inside the fraction") << QStringLiteral(" 1 . 2 5") << 1.25;
    // With the blanks gone this is &H1F, 1 * 16 + 15 = 31.
    QTest::newRow("blanks inside a radix number") << QStringLiteral("& H 1 F") << 31.0;

    // Sign, fraction and where reading stops
    QTest::newRow("minus") << QStringLiteral("-7") << -7.0;
    QTest::newRow("plus") << QStringLiteral("+7") << 7.0;
    QTest::newRow("fraction") << QStringLiteral("4.5") << 4.5;
    QTest::newRow("fraction without integer part") << QStringLiteral(".5") << 0.5;
    QTest::newRow("negative fraction without integer part") << QStringLiteral("-.5") << -0.5;
    QTest::newRow("period without fraction") << QStringLiteral("5.") << 5.0;
    QTest::newRow("second period ends it") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("comma ends it") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("letters end it") << QStringLiteral("3abc") << 3.0;
    QTest::newRow("blank, then digits, then letters") << QStringLiteral(" 12abc") << 12.0;
    // Decimal numbers do not wrap at 16 bits as the radix numbers below do.
    QTest::newRow("beyond 16 bits") << QStringLiteral("99999") << 99999.0;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7.0;

    // Exponents: E or D, optional sign; without digits the letter ends it
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
    QTest::newRow("exponent with plus") << QStringLiteral("1E+3") << 1000.0;
    QTest::newRow("negative exponent") << QStringLiteral("25e-1") << 2.5;
    QTest::newRow("D exponent") << QStringLiteral("1D2") << 100.0;
    QTest::newRow("exponent after fraction") << QStringLiteral("1.5e1") << 15.0;
    QTest::newRow("blanks around the exponent") << QStringLiteral("1 e 3") << 1000.0;
    // The letter counts as part of the number only when digits follow it, so the 1 before it
    // stands.
    QTest::newRow("E without digits") << QStringLiteral("1e") << 1.0;
    QTest::newRow("E and sign without digits") << QStringLiteral("1e+") << 1.0;
    QTest::newRow("E then a letter") << QStringLiteral("2ex") << 2.0;
    QTest::newRow("exponent alone") << QStringLiteral("e5") << 0.0;
    // Overflow gives infinity with the number's sign, not an error.
    QTest::newRow("beyond double") << QStringLiteral("1e400") << inf;
    QTest::newRow("beyond double, negative") << QStringLiteral("-1e400") << -inf;
    QTest::newRow("below double") << QStringLiteral("1e-400") << 0.0;
    // Working out the power first would give 0 times infinity, which is not a number.
    QTest::newRow("zero with a huge exponent") << QStringLiteral("0e999999") << 0.0;
    // The value is 1e306 and fits, although 1e309 alone is beyond double. Mantissa and exponent
    // have to be weighed together.
    QTest::newRow("small mantissa, large exponent") << QStringLiteral("0.001e309") << 1e306;
    // This is 1e-327, below the smallest double of about 4.9e-324, so it becomes 0.
    QTest::newRow("large mantissa, tiny exponent") << QStringLiteral("1000e-330") << 0.0;

    // &H and &O: up to 16 bits signed, up to 32 bits signed, then unsigned
    QTest::newRow("&HFFFF") << QStringLiteral("&HFFFF") << -1.0;
    QTest::newRow("&hff lower case") << QStringLiteral("&hff") << 255.0;
    QTest::newRow("&H7FFF") << QStringLiteral("&H7FFF") << 32767.0;
    // From 32768 to 65535 the value is taken as signed 16 bits: 32768 - 65536 = -32768.
    QTest::newRow("&H8000") << QStringLiteral("&H8000") << -32768.0;
    // The value decides the width, not the number of digits: five digits, yet still 65535 and so
    // -1.
    QTest::newRow("&H0FFFF, leading zero") << QStringLiteral("&H0FFFF") << -1.0;
    // The first value past 16 bits is read as 32 bits and is positive again.
    QTest::newRow("&H10000") << QStringLiteral("&H10000") << 65536.0;
    // The same wrap at 32 bits: 4294967295 - 4294967296 = -1.
    QTest::newRow("&HFFFFFFFF") << QStringLiteral("&HFFFFFFFF") << -1.0;
    QTest::newRow("&H80000000") << QStringLiteral("&H80000000") << -2147483648.0;
    // Past 32 bits nothing wraps any more.
    QTest::newRow("&H100000000") << QStringLiteral("&H100000000") << 4294967296.0;
    QTest::newRow("hex ends at a non-digit") << QStringLiteral("&H1G2") << 1.0;
    QTest::newRow("&O17") << QStringLiteral("&O17") << 15.0;
    QTest::newRow("&o lower case") << QStringLiteral("&o17") << 15.0;
    // Octal follows the same widths: 177777 is 65535, hence -1.
    QTest::newRow("&O177777") << QStringLiteral("&O177777") << -1.0;
    QTest::newRow("&O100000") << QStringLiteral("&O100000") << -32768.0;
    QTest::newRow("&O200000") << QStringLiteral("&O200000") << 65536.0;
    QTest::newRow("octal ends at 8") << QStringLiteral("&O78") << 7.0;
    QTest::newRow("octal without digits") << QStringLiteral("&O8") << 0.0;
    // The period ends a radix number, so &H10 gives 16 and the .5 is left over.
    QTest::newRow("no fraction after a radix number") << QStringLiteral("&H10.5") << 16.0;
}

void TestNumberAtStart::read()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a relative difference of about 1 in 10^12, but where 0 is expected
    // the result must be exactly zero.
    QCOMPARE(NumberAtStart::read(text), value);
}

QUORVIL_TEST_MAIN(TestNumberAtStart)
#include "tst_numberatstart.moc"
