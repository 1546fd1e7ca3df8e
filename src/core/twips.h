#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Windows are designed in twips (1/1440 inch). At 96 DPI 15 twips are one
// pixel; Qt's logical pixels carry the screen's scaling on top of that.
namespace Twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips)
{
    return (twips >= 0 ? twips + perPixel / 2 : twips - perPixel / 2) / perPixel;
}

// HIMETRIC (1/100 mm) is what the outside controls store their sizes in.
constexpr int fromHimetric(int himetric)
{
    return (himetric * 1440 + 1270) / 2540;
}

constexpr QPoint point(int x, int y)
{
    return {toPixels(x), toPixels(y)};
}
constexpr QSize size(int w, int h)
{
    return {toPixels(w), toPixels(h)};
}
constexpr QRect rect(int x, int y, int w, int h)
{
    return {point(x, y), size(w, h)};
}

} // namespace Twips
