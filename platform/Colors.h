/*
 * Packs colours into plain integers and converts them to and from Qt's QColor; alpha is dropped on
 * the way in and comes back opaque.
 */
#pragma once

#include <QColor>
#include <cstdint>

// Colours as 32-bit values $00BBGGRR, red in the low byte.
using Color = uint32_t;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clFuchsia = 0xFF00FF;
inline constexpr Color clPurple = 0x800080;

inline QColor ToQColor(Color color)
{
    // clYellow, 0x00FFFF, gives red 255, green 255 and blue 0; the top byte is ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline Color FromQColor(const QColor &color)
{
    return Color(color.red()) | (Color(color.green()) << 8) | (Color(color.blue()) << 16);
}
