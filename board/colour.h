#pragma once
#include <cstdint>

namespace forest {

// Colour words are 0xBBGGRR (red in the low byte) and are compared as exact integers.
using Colour = std::uint32_t;

namespace colour {
inline constexpr Colour Blue = 0xFF0000;
inline constexpr Colour Green = 0x00FF00;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour LightBlue = 0xFFC0C0;
inline constexpr Colour LightGreen = 0xC0FFC0;
inline constexpr Colour LightYellow = 0x80FFFF;
inline constexpr Colour LightPink = 0xFFC0FF;
inline constexpr Colour LightCyan = 0xFFFF80;
inline constexpr Colour LightOrange = 0x80C0FF;
inline constexpr Colour Magenta = 0xFF00FF;
inline constexpr Colour Purple = 0xC000C0;
inline constexpr Colour Black = 0x000000;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Silver = 0xC0C0C0;
inline constexpr Colour Yellow = 0x00FFFF;
inline constexpr Colour DarkGreen = 0x008000;
inline constexpr Colour Navy = 0x800000;
// The desktop's default face colour, used by the strip labels and the cover label.
inline constexpr Colour Face = 0xF0F0F0;
inline constexpr Colour ButtonText = 0x000000;
// The classic three-dimensional edges of a push button, and a label's single border: the
// desktop and the page draw them alike.
inline constexpr Colour ButtonHighlight = 0xFFFFFF;
inline constexpr Colour ButtonLight = 0xE3E3E3;
inline constexpr Colour ButtonShadow = 0xA0A0A0;
inline constexpr Colour ButtonDarkShadow = 0x696969;
inline constexpr Colour ButtonFrame = 0x000000;
inline constexpr Colour LabelBorder = 0x000000;

constexpr std::uint8_t red(Colour c) {
    return c & 0xFF;
}
constexpr std::uint8_t green(Colour c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t blue(Colour c) {
    return (c >> 16) & 0xFF;
}
}  // namespace colour

}  // namespace forest
