#include "legacytext.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool isAsciiLetter(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// À to ÿ, but for × and ÷.
bool isLatinLetter(uchar c)
{
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// Whether the bytes read as Latin-1 words: each run of bytes above ASCII is
// one or two accented letters beside a plain letter, as in "Müller" or
// "ação". GBK's Chinese characters take two bytes each and come in runs, and
// most of their bytes read as Latin-1 signs (¼, ¾, ¶, ±).
bool readsAsLatin(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (uchar(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < bytes.size() && uchar(bytes[i]) >= 0x80)
            ++i;
        const bool letters = std::all_of(bytes.begin() + start, bytes.begin() + i,
                                         [](char c) { return isLatinLetter(uchar(c)); });
        const bool besideLetter = (start > 0 && isAsciiLetter(uchar(bytes[start - 1])))
            || (i < bytes.size() && isAsciiLetter(uchar(bytes[i])));
        if (i - start > 2 || !letters || !besideLetter)
            return false;
    }
    return true;
}

// Characters no file name or realm in GB18030 means: a private-use
// character stands for a byte pair that the encoding leaves unassigned.
bool implausible(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD
        || c >= 0xF0000;
}

} // namespace

QString LegacyText::fromHeaderBytes(const QString &engineText)
{
    const bool latin1 = std::all_of(engineText.cbegin(), engineText.cend(),
                                    [](QChar c) { return c.unicode() < 0x100; });
    if (!latin1)
        return engineText;
    const QByteArray bytes = engineText.toLatin1();

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString fromUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return fromUtf8;

    if (readsAsLatin(bytes))
        return engineText;
    // Qt reads GB18030 through ICU, which Debian's Qt is built with.
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    if (!gb18030.isValid())
        return engineText;
    const QString fromGb18030 = gb18030(bytes);
    if (gb18030.hasError())
        return engineText;
    const QList<uint> characters = fromGb18030.toUcs4();
    if (std::any_of(characters.cbegin(), characters.cend(),
                    [](uint c) { return implausible(char32_t(c)); }))
        return engineText;
    return fromGb18030;
}
