/*
 * A compile-time table of the shipped pictures, handed out as a read-only span. The picture with
 * id n sits at index n - 1, because value 0 has no row. The order is checked while compiling, so a
 * lookup by place cannot silently get another picture.
 */
#include "paint/picture_files.h"

#include <array>

namespace forest::paint {

namespace {

using enum PictureId;

constexpr std::array<PictureFile, PictureCount - 1> Files{{
    {Background0, "background0.bmp", 989, 850},
    {Background1, "background1.jpg", 991, 701},
    {Background2, "background2.jpg", 1078, 733},
    {Background3, "background3.jpg", 1082, 719},
    {Background4, "background4.jpg", 996, 701},
    {Background5, "background5.jpg", 938, 703},
    {Background6, "background6.jpg", 743, 990},
    {Background7, "background7.jpg", 933, 700},
    {Background8, "background8.jpg", 1032, 702},
    {Background9, "background9.jpg", 983, 701},
    {FishRight, "fish_right.gif", 153, 63},
    {FishLeft, "fish_left.gif", 153, 63},
    {Bird, "bird.gif", 62, 42},
    {Hibiscus, "hibiscus.gif", 63, 69},
    {Butterfly, "butterfly.gif", 97, 120},
    {Squirrel, "squirrel.gif", 224, 168},
    {MorningGlories, "morning_glories.gif", 170, 169},
}};

// The page and the tools find a picture by its place here.
constexpr bool inIdOrder() {
    for (std::size_t i = 0; i < Files.size(); ++i) {
        if (static_cast<std::size_t>(Files[i].id) != i + 1) return false;
    }
    return true;
}
// This catches a forgotten row too: the array would end in a zeroed entry, whose id 0 never equals
// i + 1.
static_assert(inIdOrder(), "one picture per id, in PictureId order");

}  // namespace

// The table has static storage, so the span stays valid however long it is kept.
std::span<const PictureFile, PictureCount - 1> pictureFiles() {
    return Files;
}

}  // namespace forest::paint
