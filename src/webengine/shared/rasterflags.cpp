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

// Dragging the scroll bar, the engine scrolls on its compositor thread ahead
// of the painting: in software two frames of three then show the page more
// than a quarter blank, 18 frames a second with the page in them. Scrolled
// by the page's own thread, which waits for the painting, the drag shows the
// page in every frame, 57 a second. The wheel keeps the compositor thread.
constexpr char scrollbarFeature[] = "CompositorThreadedScrollbarScrolling";

bool namesTileSize(const QList<QByteArray> &words)
{
    for (const QByteArray &word : words) {
        if (word.startsWith("--default-tile-width") || word.startsWith("--default-tile-height"))
            return true;
    }
    return false;
}

// The engine reads one list of each kind: the last --disable-features wins,
// so the feature joins a list the user gave rather than adding another.
void disableScrollbarFeature(QList<QByteArray> &words)
{
    constexpr QByteArrayView enable = "--enable-features=";
    constexpr QByteArrayView disable = "--disable-features=";
    qsizetype last = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray &word = words.at(i);
        if (word.startsWith(enable)
            && word.mid(enable.size()).split(',').contains(scrollbarFeature))
            return; // the user's choice stands
        if (word.startsWith(disable))
            last = i;
    }
    if (last < 0) {
        words.append(disable.toByteArray() + scrollbarFeature);
        return;
    }
    QByteArray &word = words[last];
    if (word.mid(disable.size()).split(',').contains(scrollbarFeature))
        return;
    if (word.size() > disable.size())
        word += ',';
    word += scrollbarFeature;
}

} // namespace

QByteArray withRasterFlags(const QByteArray &flags)
{
    QList<QByteArray> words = flags.simplified().split(' ');
    words.removeAll(QByteArray());
    if (!namesTileSize(words))
        words.append(tileFlags);
    disableScrollbarFeature(words);
    return words.join(' ');
}

void setRasterFlags()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withRasterFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}
