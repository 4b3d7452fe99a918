#pragma once

#include <QRect>
#include <cmath>

// The window's coordinates are kept in twips, 15 to a pixel at 96 dpi.
inline constexpr int TwipsPerPixel = 15;

// Twips in pixels at percent of the designed size.
inline int ZoomedPixels(int twips, int percent)
{
    return static_cast<int>(
        std::lround(static_cast<double>(twips) * percent / (100.0 * TwipsPerPixel)));
}

inline QRect ZoomedTwipsRect(const QRect& twips, int percent)
{
    return {ZoomedPixels(twips.x(), percent), ZoomedPixels(twips.y(), percent),
            ZoomedPixels(twips.width(), percent), ZoomedPixels(twips.height(), percent)};
}

inline int TwipsToPixels(int twips)
{
    return ZoomedPixels(twips, 100);
}

inline int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return ZoomedTwipsRect(QRect(left, top, width, height), 100);
}
