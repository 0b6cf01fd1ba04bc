#pragma once
#include <span>
#include <string_view>

#include "board/element_table.h"

namespace forest::paint {

// A shipped picture: its file name among the shipped pictures and its size in pixels.
struct PictureFile {
    PictureId id;
    std::string_view file;
    int width, height;
};
// Every picture but None, in PictureId order.
std::span<const PictureFile, PictureCount - 1> pictureFiles();

}  // namespace forest::paint
