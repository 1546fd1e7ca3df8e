#include "platform/numberatstart.h"
#include "walkmodel.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// What the About counter makes of a value: its nearest whole number.
double whole(double value)
{
    return std::nearbyint(value);
}

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

// The counter's text comes from a text box: any UTF-16 text. The first byte
// picks how the rest becomes text, so both UTF-8 and raw UTF-16 (lone
// surrogates included) reach the reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString text = data[0] & 1 ? QString(reinterpret_cast<const QChar *>(bytes), length / 2)
                                     : QString::fromUtf8(bytes, length);

    const double value = NumberAtStart::read(text);
    require(!std::isnan(value));

    // The walk's model reads the counter from the described rules alone; the
    // two must agree on every text.
    require(whole(value) == whole(WalkModel::counterValue(text)));

    // Blanks, tabs and line feeds count nowhere, and a letter that no number
    // can continue with ends the number without changing it.
    QString spaced = text;
    spaced.insert(text.size() / 2, QStringLiteral(" \t\n"));
    require(NumberAtStart::read(QStringLiteral(" ") + spaced) == value);
    require(NumberAtStart::read(text + QStringLiteral("x")) == value);
    return 0;
}
