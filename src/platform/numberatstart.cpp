#include "numberatstart.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <charconv>
#include <limits>

#include <cmath>

namespace NumberAtStart {

namespace {

bool isIgnored(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text without the characters that Val skips wherever they stand.
QString significant(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isIgnored(c))
            out.append(c);
    }
    return out;
}

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v < base ? v : -1;
}

// Radix values that fit in 16 bits are 16-bit signed (&HFFFF is -1); those
// that fit in 32 bits are 32-bit signed; longer ones keep their unsigned value.
double radixValue(QStringView digits, int base)
{
    double value = 0;
    for (QChar c : digits) {
        const int d = digitValue(c, base);
        if (d < 0)
            break;
        value = value * base + d;
    }
    if (value <= 0xFFFF)
        return value >= 0x8000 ? value - 0x10000 : value;
    if (value <= 0xFFFFFFFFu)
        return value >= 0x80000000u ? value - 4294967296.0 : value;
    return value;
}

// The power of ten of the first significant digit of a decimal number.
long long leadingExponent(const QByteArray &number)
{
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    long long exponent = 0;
    if (e >= 0) {
        const bool negative = number.at(e + 1) == '-';
        for (qsizetype i = e + 1; i < number.size(); ++i) {
            if (number.at(i) >= '0' && number.at(i) <= '9')
                exponent = std::min(exponent * 10 + (number.at(i) - '0'), 1000000000LL);
        }
        if (negative)
            exponent = -exponent;
    }
    qsizetype dot = mantissa.indexOf('.');
    if (dot < 0)
        dot = mantissa.size();
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        if (mantissa.at(i) >= '1' && mantissa.at(i) <= '9')
            return (i < dot ? dot - i - 1 : dot - i) + exponent;
    }
    return std::numeric_limits<long long>::min();
}

// Locale-independent; a value beyond double's range reads as infinity, one
// too small for it as zero.
double toDouble(QByteArray number)
{
    bool negative = false;
    if (number.startsWith('+') || number.startsWith('-')) {
        negative = number.startsWith('-');
        number.remove(0, 1);
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(number.constData(), number.constData() + number.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range)
        value = leadingExponent(number) > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

} // namespace

double read(QStringView text)
{
    const QString s = significant(text);
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar radix = s[1].toUpper();
        if (radix == u'H')
            return radixValue(QStringView(s).mid(2), 16);
        if (radix == u'O')
            return radixValue(QStringView(s).mid(2), 8);
        return 0;
    }

    // Collect the longest prefix that forms a decimal number, then let the
    // C library convert exactly that.
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        number.append(s[i++]);
    qsizetype digits = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        number.append(s[i++]);
        ++digits;
    }
    if (i < s.size() && s[i] == u'.') {
        number.append(s[i++]);
        while (i < s.size() && s[i].unicode() >= u'0' && s[i].unicode() <= u'9') {
            number.append(s[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent.append(s[j++]);
        qsizetype expDigits = 0;
        while (j < s.size() && s[j].unicode() >= u'0' && s[j].unicode() <= u'9') {
            exponent.append(s[j++]);
            ++expDigits;
        }
        if (expDigits > 0)
            number.append(exponent);
    }
    return toDouble(number.toLatin1());
}

} // namespace NumberAtStart
