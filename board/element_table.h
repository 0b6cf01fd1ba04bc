#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "board/colour.h"

namespace forest {

// Element arrays of the board, by the names the game uses for them.
enum class Group : std::uint8_t {
    Waku,
    Youso,
    Date1,
    Han,
    Siyou,
    Tai,
    Mainasu,
    Kaku,
    P1,
    P2,
    Label1,
    Act,
    Gun,
    Image1,
    Ind,
    Text2,
    Command1,
    Start,
    End,
};
inline constexpr int GroupCount = static_cast<int>(Group::End) + 1;
// The most elements in one group: the form's slot lookup is a table this wide.
inline constexpr int MaxGroupSize = 24;

enum class Kind : std::uint8_t { Label, Picture, Lamp, Register, Button };
enum class Align : std::uint8_t { Left, Centre };

enum class PictureId : std::uint8_t {
    None,
    Background0,
    Background1,
    Background2,
    Background3,
    Background4,
    Background5,
    Background6,
    Background7,
    Background8,
    Background9,
    FishRight,
    FishLeft,
    Bird,
    Hibiscus,
    Butterfly,
    Squirrel,
    MorningGlories,
};
inline constexpr int PictureCount = 18;  // including None

constexpr PictureId backgroundPicture(int k) {
    return static_cast<PictureId>(static_cast<int>(PictureId::Background0) + k);
}

struct FontSpec {
    std::string_view face;  // exact face name as requested; empty when the element has no text
    double points = 0;
    int pixels = 0;  // pixel height at 96 dpi
    bool bold = false;
    bool italic = false;
};

// One element's state before any timer has fired. Lengths are twips (15 a pixel).
struct ElementSpec {
    Group group;
    int index;
    Kind kind;
    int left, top, width, height;
    bool visible;
    std::string_view caption;  // a label's or button's caption, a register's text
    Colour fore;
    Colour back;
    Colour fill;       // lamp only
    Colour border;     // lamp only
    int borderPixels;  // lamp only
    bool opaque;
    bool singleBorder;
    Align align;
    bool autoSize;
    FontSpec font;
    bool stretch;
    PictureId picture;
};

inline constexpr int ElementCount = 98;
inline constexpr int TwipsPerPixel = 15;
inline constexpr int ClientWidthTwips = 10635;
inline constexpr int ClientHeightTwips = 10320;
inline constexpr int ClientWidthPixels = 709;
inline constexpr int ClientHeightPixels = 688;
inline constexpr std::string_view WindowCaption = "森の湧水SP";

// Twips to board pixels, rounding down also for the negative Lefts of sprites out at the left.
constexpr int pixelsFromTwips(int twips) {
    return twips >= 0 ? twips / TwipsPerPixel : -((-twips + TwipsPerPixel - 1) / TwipsPerPixel);
}

// Every element in stacking order, back-most first: each element is drawn over all
// that come before it. Registers and buttons come last (buttons are in front of all).
extern const std::array<ElementSpec, ElementCount> ElementTable;

// Number of elements of each group (array length).
int groupSize(Group g);
std::string_view groupName(Group g);

}  // namespace forest
