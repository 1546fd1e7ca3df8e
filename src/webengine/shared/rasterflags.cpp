#include "rasterflags.h"

#include <QList>

namespace {

// The engine paints a page in tiles, 256 pixels square unless told. Painted
// in software, a long table scrolled one screen a frame showed 37 frames a
// second with one CPU busy painting the whole time; in tiles as wide as a
// screen it shows 60, for 1.2 % of a CPU a frame against 3.3 %, and the
// wheel costs half as much. Narrower tiles cost more the narrower they are
// (512 wide: 1.9 %, 128 square: 7.9 %), while the height matters little.
constexpr char tileFlags[] = "--default-tile-width=2048 --default-tile-height=256";

bool namesTileSize(const QByteArray &flags)
{
    const QList<QByteArray> words = flags.split(' ');
    for (const QByteArray &word : words) {
        if (word.startsWith("--default-tile-width") || word.startsWith("--default-tile-height"))
            return true;
    }
    return false;
}

} // namespace

QByteArray withRasterFlags(const QByteArray &flags)
{
    if (namesTileSize(flags))
        return flags;
    return (flags.trimmed() + ' ' + tileFlags).trimmed();
}

void setRasterFlags()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withRasterFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}
