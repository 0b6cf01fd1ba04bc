/*
 * Builds, at compile time, the constant list of what the form is made of: for each element its
 * place, starting text and visibility, colours, font and picture. Rows go through small builders,
 * one per kind, which all end in element(), so a row states only what its kind needs. A row's
 * position is both its slot and its painting depth, while its group and index are its identity;
 * moving a row changes what covers what and leaves the identity alone. The finished list is
 * checked by a static assertion and then handed out as ElementTable. groupName() stands apart and
 * depends only on the order of the Group enumerators.
 */
#include "board/element_table.h"

namespace forest {

using enum Group;
using enum PictureId;

namespace {

using namespace colour;

// Position and size in form units, 15 to a pixel: the auto-size labels in a 13-pixel font are 195
// high, and 13 * 15 = 195. A coordinate may be negative; Youso 0 starts at -60, 4 pixels left of
// the form's edge.
struct Box {
    int left, top, width, height;
};

// How a label is painted: opaque, single border, alignment, auto-size.
struct Look {
    // When false the back colour is not painted, so the Blue back of the transparent Date1 labels
    // has no effect on screen.
    bool opaque;
    bool singleBorder;
    Align align;
    // The row still gives a full box when this is set.
    bool autoSize;
};

// The only look with a border. The Waku boxes are 1395 high, 93 pixels, exactly the size of the
// font they use.
constexpr Look Reel{true, true, Align::Centre, false};
// Shared by the Youso labels and, through button(), by the push buttons.
constexpr Look Solid{true, false, Align::Centre, false};
// For Label1, whose empty caption leaves a plain block of its back colour. Its row comes after the
// Gun pictures, so it is painted over them; placed before them it would hide nothing.
constexpr Look Cover{true, false, Align::Left, false};
// Keeps the box it is given, so a counter that grows from "0" to several digits stays centred in
// the same 705 units.
constexpr Look Fixed{false, false, Align::Centre, false};
// In each auto-size row the box height is the font's pixel size times 15, for example 21 * 15 =
// 315 for Kaku. Change the font of such a row and its height has to follow.
constexpr Look Auto{false, false, Align::Centre, true};
constexpr Look AutoLeft{false, false, Align::Left, true};

// Names for the starting visibility, so that a row does not carry a bare true or false.
constexpr bool Shown = true;
constexpr bool Hidden = false;

// Back colour of the transparent labels that were never given one; it is never painted.
constexpr Colour Unset = Face;

// The width of the characters is part of a face name: full-width letters here, half-width katakana
// in Kakugo and Pop. Normalising them gives a different string, which no longer names the same
// face.
constexpr std::string_view Gothic = "ＭＳ Ｐゴシック";
constexpr std::string_view Kaisho = "HG正楷書体-PRO";
constexpr std::string_view Kakugo = "HG創英角ｺﾞｼｯｸUB";
constexpr std::string_view Pop = "HG創英角ﾎﾟｯﾌﾟ体";

// For pictures and lamps, which have no caption to draw.
constexpr FontSpec NoFont{"", 0, 0, false, false};
// The size is given twice, in points and in pixels at 96 to the inch: 9.75 * 96 / 72 = 13, and
// 69.75 gives 93. Keep the two in step; the constant's name carries the pixel size. The two flags
// are bold, then italic.
constexpr FontSpec Gothic13{Gothic, 9.75, 13, false, false};
constexpr FontSpec Gothic15Bold{Gothic, 11.25, 15, true, false};
constexpr FontSpec Gothic16Bold{Gothic, 12, 16, true, false};
constexpr FontSpec Gothic19{Gothic, 14.25, 19, false, false};
constexpr FontSpec Gothic21BoldItalic{Gothic, 15.75, 21, true, true};
constexpr FontSpec Gothic27BoldItalic{Gothic, 20.25, 27, true, true};
constexpr FontSpec Gothic48{Gothic, 36, 48, false, false};
constexpr FontSpec Gothic80{Gothic, 60, 80, false, false};
constexpr FontSpec Kaisho19Bold{Kaisho, 14.25, 19, true, false};
constexpr FontSpec Kaisho48Bold{Kaisho, 36, 48, true, false};
constexpr FontSpec Kaisho93Bold{Kaisho, 69.75, 93, true, false};
constexpr FontSpec Kakugo19Italic{Kakugo, 14.25, 19, false, true};
constexpr FontSpec Pop13{Pop, 9.75, 13, false, false};
constexpr FontSpec Pop15{Pop, 11.25, 15, false, false};

// The counterpart of NoFont for kinds that have no text to align or back colour to fill.
constexpr Look NoLook{false, false, Align::Left, false};

// The one place where an ElementSpec is filled in. Fore comes before back and both are plain
// integers, so swapping them in a row still compiles.
constexpr ElementSpec element(Group g, int i, Kind kind, Box b, bool visible,
                              std::string_view caption, Colour fore, Colour back, Look k,
                              FontSpec f, PictureId pic) {
    // Designated initialisers must follow the order in which ElementSpec declares its fields, so
    // reordering the struct means reordering this list. The lamp fields start at zero and lamp()
    // sets them afterwards. Stretching follows from the kind, so no row can ask for it on anything
    // but a picture.
    return {.group = g,
            .index = i,
            .kind = kind,
            .left = b.left,
            .top = b.top,
            .width = b.width,
            .height = b.height,
            .visible = visible,
            .caption = caption,
            .fore = fore,
            .back = back,
            .fill = 0,
            .border = 0,
            .borderPixels = 0,
            .opaque = k.opaque,
            .singleBorder = k.singleBorder,
            .align = k.align,
            .autoSize = k.autoSize,
            .font = f,
            .stretch = kind == Kind::Picture,
            .picture = pic};
}

// A transparent label still needs a back colour argument; Unset serves where there is none to
// give.
constexpr ElementSpec label(Group g, int i, Box b, bool visible, std::string_view caption,
                            Colour fore, Colour back, Look k, FontSpec f) {
    return element(g, i, Kind::Label, b, visible, caption, fore, back, k, f, None);
}

// The zero colours are placeholders, and the box alone decides the size, whatever the picture's
// own dimensions.
constexpr ElementSpec picture(Group g, int i, Box b, bool visible, PictureId pic) {
    return element(g, i, Kind::Picture, b, visible, "", 0, 0, NoLook, NoFont, pic);
}

// The border width is in pixels, unlike the box: the 2 given for P1 equals 30 box units. The P2
// letter lies inside this lamp's box and is listed later, so it is painted on top.
constexpr ElementSpec lamp(Group g, Box b, Colour fill, Colour border, int borderPixels) {
    // Index 0 is fixed here, so a group can hold only one lamp made this way.
    ElementSpec e = element(g, 0, Kind::Lamp, b, Shown, "", 0, 0, NoLook, NoFont, None);
    e.fill = fill;
    e.border = border;
    e.borderPixels = borderPixels;
    return e;
}

// Registers are never shown: only their text is ever used.
constexpr ElementSpec reg(Group g, int i, Box b, std::string_view text, Align a) {
    // Numbers are kept as text, as in the "9" that Ind 0 starts with. Of the look only the
    // alignment is set, and the zero colours and the font are never seen.
    return element(g, i, Kind::Register, b, Hidden, text, 0, 0, {false, false, a, false}, Gothic13,
                   None);
}

// Buttons share one size, 675 by 375 units or 45 by 25 pixels, and each is the sole member of its
// group, hence index 0.
constexpr ElementSpec button(Group g, int left, int top, std::string_view caption, Colour back,
                             FontSpec f) {
    return element(g, 0, Kind::Button, {left, top, 675, 375}, Shown, caption, ButtonText, back,
                   Solid, f, None);
}

}  // namespace

// Back-most first.
constexpr std::array<ElementSpec, ElementCount> Table = std::to_array<ElementSpec>({
    label(Waku, 0, {2700, 3540, 1335, 1395}, Shown, "森", Green, LightYellow, Reel, Kaisho93Bold),
    label(Waku, 1, {4650, 3540, 1335, 1395}, Shown, "樹", Green, LightYellow, Reel, Kaisho93Bold),
    label(Waku, 2, {6600, 3540, 1335, 1395}, Shown, "清", Green, LightYellow, Reel, Kaisho93Bold),

    label(Youso, 0, {-60, 10080, 435, 375}, Hidden, "１", Blue, Face, Solid, Gothic19),
    label(Youso, 1, {480, 10080, 435, 375}, Hidden, "２", Blue, Face, Solid, Gothic19),
    label(Youso, 2, {960, 10080, 435, 375}, Hidden, "３", Blue, Face, Solid, Gothic19),
    label(Youso, 3, {1500, 10080, 435, 375}, Hidden, "４", Blue, Face, Solid, Gothic19),
    label(Youso, 4, {2040, 10080, 435, 375}, Hidden, "５", Blue, Face, Solid, Gothic19),
    label(Youso, 5, {2580, 10080, 435, 375}, Hidden, "６", Blue, Face, Solid, Gothic19),
    label(Youso, 6, {3060, 10080, 435, 375}, Hidden, "７", Green, Face, Solid, Gothic19),
    label(Youso, 7, {3600, 10080, 435, 375}, Hidden, "８", Blue, Face, Solid, Gothic19),
    label(Youso, 8, {4080, 10080, 435, 375}, Hidden, "９", Blue, Face, Solid, Gothic19),
    label(Youso, 9, {3780, 9720, 435, 375}, Hidden, "０", Blue, Face, Solid, Gothic19),
    label(Youso, 10, {30, 9780, 435, 375}, Hidden, "森", Green, Face, Solid, Gothic19),
    label(Youso, 11, {480, 9930, 435, 375}, Hidden, "樹", Green, Face, Solid, Gothic19),
    label(Youso, 12, {1020, 9960, 435, 375}, Hidden, "清", Green, Face, Solid, Gothic19),
    label(Youso, 13, {1320, 9810, 435, 375}, Hidden, "涼", Green, Face, Solid, Gothic19),

    label(Date1, 0, {5655, 8640, 795, 195}, Shown, "総回転数", Blue, Blue, Auto, Gothic13),
    label(Date1, 1, {7920, 8250, 1395, 195}, Shown, "ノーマルＲ当たり", Blue, Blue, Auto, Gothic13),
    label(Date1, 2, {7920, 8610, 1425, 195}, Shown, "ノーマルＲはずれ", Blue, Blue, Auto, Gothic13),
    label(Date1, 3, {7920, 8955, 1425, 195}, Shown, "スーパーＲ当たり", Blue, Blue, Auto, Gothic13),
    label(Date1, 4, {7920, 9315, 1485, 195}, Shown, "スーパーＲはずれ", Blue, Blue, Auto, Gothic13),
    label(Date1, 5, {7920, 9660, 1635, 195}, Shown, "群スーパーＲ当たり", Blue, Blue, Auto,
          Gothic13),
    label(Date1, 6, {7920, 10020, 1665, 195}, Shown, "群スーパーＲはずれ", Blue, Blue, Auto,
          Gothic13),
    label(Date1, 7, {5655, 8985, 1125, 195}, Shown, "現在はまり数", Blue, Blue, Auto, Gothic13),
    label(Date1, 8, {5655, 9345, 945, 195}, Shown, "確変当たり", Blue, Blue, Auto, Gothic13),
    label(Date1, 9, {5655, 10020, 945, 195}, Shown, "通常当たり", Blue, Blue, Auto, Gothic13),
    label(Date1, 10, {6960, 8580, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 11, {6960, 8940, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 12, {6960, 9300, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 13, {6960, 10020, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 14, {9780, 8250, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 15, {9780, 8610, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 16, {9780, 8955, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 17, {9780, 9315, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 18, {9780, 9660, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 19, {9780, 10020, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),
    label(Date1, 20, {5655, 8280, 825, 195}, Shown, "森ポイント", Blue, Blue, Auto, Gothic13),
    label(Date1, 21, {6960, 8220, 705, 285}, Shown, "0", Blue, Blue, Fixed, Gothic13),

    label(Siyou, 0, {6840, 840, 2535, 225}, Shown, "確率 1/58.15＆ 1/9.33", Black, Unset, Auto,
          Gothic15Bold),
    label(Siyou, 1, {6840, 1140, 2565, 225}, Shown, "確率変動割合 48.6/100", Black, Unset, Auto,
          Gothic15Bold),
    label(Siyou, 2, {7860, 1440, 1545, 225}, Shown, "森ポイント 370", Black, Unset, Auto,
          Gothic15Bold),
    label(Kaku, 0, {4605, 5400, 1455, 315}, Hidden, "確　変　中", Red, Unset, Auto,
          Gothic21BoldItalic),
    label(Tai, 1, {975, 735, 735, 720}, Shown, "の", Blue, Unset, Fixed, Kaisho48Bold),
    label(Tai, 2, {1710, 735, 735, 720}, Shown, "湧", Blue, Unset, Fixed, Kaisho48Bold),
    label(Tai, 3, {2460, 735, 735, 720}, Shown, "水", Blue, Unset, Fixed, Kaisho48Bold),
    label(Tai, 4, {3195, 735, 735, 720}, Shown, "Ｓ", Blue, Unset, Fixed, Kaisho48Bold),
    label(Tai, 5, {3945, 750, 735, 720}, Shown, "Ｐ", Blue, Unset, Fixed, Kaisho48Bold),

    label(Han, 3, {1770, 9330, 1935, 285}, Shown, "１ ２ ３ ４ ５", Blue, LightYellow, Auto,
          Kaisho19Bold),
    label(Han, 2, {1770, 8970, 1935, 285}, Shown, "７ 森 樹 清 涼", Green, LightYellow, Auto,
          Kaisho19Bold),
    label(Han, 1, {1140, 8940, 585, 285}, Shown, "確変", Magenta, Unset, Auto, Gothic19),
    label(Han, 0, {1140, 9480, 585, 285}, Shown, "通常", Magenta, Unset, Auto, Gothic19),
    label(Han, 4, {1770, 9690, 1545, 285}, Shown, "６ ８ ９ ０", Blue, LightYellow, Auto,
          Kaisho19Bold),

    picture(Gun, 0, {11610, 3750, 1605, 885}, Shown, FishLeft),
    picture(Gun, 1, {12570, 2340, 1635, 975}, Shown, Bird),
    picture(Gun, 2, {13560, 4980, 1605, 1095}, Shown, Hibiscus),
    picture(Gun, 3, {13950, 3480, 1665, 1125}, Shown, Butterfly),
    picture(Gun, 4, {16290, 4290, 2295, 1155}, Shown, Squirrel),
    picture(Gun, 5, {15750, 2490, 1575, 1155}, Shown, MorningGlories),

    label(Label1, 0, {11640, 2190, 7245, 4095}, Shown, "", Black, Face, Cover, Gothic13),
    label(Siyou, 3, {360, 2400, 2235, 240}, Shown, "再抽選、再始動機能", Blue, Unset, Auto,
          Gothic16Bold),
    label(Tai, 0, {225, 735, 735, 720}, Shown, "森", Blue, Unset, Fixed, Kaisho48Bold),
    label(Siyou, 5, {360, 2040, 3495, 240}, Shown, "マイナスイオン、癒し群予告搭載", Blue, Unset,
          Auto, Gothic16Bold),
    label(Tai, 6, {360, 1500, 2445, 405}, Shown, "Forest Spring", Blue, Unset, Auto,
          Gothic27BoldItalic),
    label(Date1, 22, {5655, 9690, 1005, 195}, Shown, "（再抽選数）", Purple, Blue, Auto, Gothic13),
    label(Date1, 23, {6960, 9660, 705, 285}, Shown, "0", Purple, Blue, Fixed, Gothic13),

    label(Mainasu, 0, {5400, 1920, 2070, 1200}, Hidden, "-ion", LightCyan, Unset, AutoLeft,
          Gothic80),
    label(Mainasu, 1, {2220, 2940, 2565, 720}, Hidden, "マイナス", LightOrange, Unset, AutoLeft,
          Gothic48),
    label(Mainasu, 2, {7140, 3900, 2565, 720}, Hidden, "マイナス", LightOrange, Unset, AutoLeft,
          Gothic48),
    label(Mainasu, 3, {2700, 6120, 2070, 1200}, Hidden, "-ion", LightCyan, Unset, AutoLeft,
          Gothic80),
    label(Mainasu, 4, {5760, 5580, 2565, 720}, Hidden, "マイナス", LightOrange, Unset, AutoLeft,
          Gothic48),

    lamp(P1, {4620, 120, 1395, 1275}, DarkGreen, Navy, 2),
    label(P2, 0, {4890, 180, 855, 1200}, Shown, "Ｐ", Silver, Unset, AutoLeft, Gothic80),

    picture(Image1, 0, {10020, 3780, 375, 375}, Hidden, backgroundPicture(0)),
    picture(Image1, 1, {10020, 4200, 375, 375}, Hidden, backgroundPicture(1)),
    picture(Image1, 2, {10020, 4620, 375, 375}, Hidden, backgroundPicture(2)),
    picture(Image1, 3, {10020, 5040, 375, 375}, Hidden, backgroundPicture(3)),
    picture(Image1, 4, {10020, 5460, 375, 375}, Hidden, backgroundPicture(4)),
    picture(Image1, 5, {10080, 5940, 375, 375}, Hidden, backgroundPicture(5)),
    picture(Image1, 6, {9780, 6360, 375, 375}, Hidden, backgroundPicture(6)),
    picture(Image1, 7, {10080, 6600, 375, 375}, Hidden, backgroundPicture(7)),
    picture(Image1, 8, {9840, 7020, 375, 375}, Hidden, backgroundPicture(8)),
    picture(Image1, 9, {10140, 7440, 375, 375}, Hidden, backgroundPicture(9)),

    picture(Act, 0, {4980, 4980, 735, 435}, Hidden, FishRight),
    picture(Act, 1, {1980, 4980, 735, 435}, Hidden, FishRight),
    picture(Act, 2, {4980, 3060, 735, 435}, Hidden, Bird),
    picture(Act, 3, {7920, 3060, 735, 435}, Hidden, Bird),

    label(Siyou, 4, {7950, 240, 2415, 285}, Shown, "スーパー安らぎ絵巻", Magenta, Unset, Auto,
          Kakugo19Italic),

    reg(Ind, 0, {3390, 3330, 285, 255}, "9", Align::Centre),
    reg(Ind, 1, {5130, 3300, 315, 255}, "10", Align::Centre),
    reg(Ind, 2, {6840, 3300, 315, 255}, "11", Align::Centre),
    reg(Ind, 3, {3780, 3300, 315, 255}, "0", Align::Centre),
    reg(Ind, 4, {5520, 3270, 315, 255}, "0", Align::Centre),
    reg(Ind, 5, {7320, 3330, 315, 255}, "0", Align::Centre),
    reg(Text2, 0, {3720, 180, 615, 315}, "0", Align::Left),

    button(Command1, 9780, 1920, "HP", Magenta, Pop15),
    button(Start, 9780, 2460, "Start", Purple, Pop13),
    button(End, 9780, 2940, "End", Purple, Pop13),
});

// The form finds an element's slot in a group-by-index table of one-byte slots.
constexpr bool indexesFitTheSlotTable() {
    // Tests ranges only. The largest index in use is 23, in Date1, so MaxGroupSize has to be at
    // least 24. Giving each row its own pair of group and index is up to whoever edits the table.
    for (const ElementSpec& e : Table) {
        if (e.index < 0 || e.index >= MaxGroupSize) return false;
    }
    // A signed byte reaches 127. The 98 rows use slots 0 to 97, so there is room for 29 more
    // before this fails.
    return ElementCount <= INT8_MAX;
}
// Evaluated by the compiler, so a row out of range stops the build instead of writing outside the
// slot table at run time. A row added without raising ElementCount fails earlier, because the
// array types no longer match.
static_assert(indexesFitTheSlotTable(), "an element index or slot does not fit the slot table");

// constinit guarantees that the table is ready before any code runs, so initialisers of static
// objects in other files may read it whatever their order.
constinit const std::array<ElementSpec, ElementCount> ElementTable = Table;

// Looks the name up by the enumerator's value, so Names must keep the declaration order of Group,
// which is not the order of the table's rows. A name too many does not compile, but a missing one
// leaves an empty string at the end. The value must be below GroupCount, as the subscript is
// unchecked. The returned view points at a literal and stays valid for the whole run.
std::string_view groupName(Group g) {
    static constexpr std::array<std::string_view, GroupCount> Names{
        "Waku",   "Youso", "Date1", "Han",    "Siyou", "Tai",   "Mainasu",  "Kaku",  "P1",  "P2",
        "Label1", "Act",   "Gun",   "Image1", "Ind",   "Text2", "Command1", "Start", "End",
    };
    return Names[static_cast<std::size_t>(g)];
}

}  // namespace forest
