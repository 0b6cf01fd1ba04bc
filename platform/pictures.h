#pragma once
#include <array>
#include <span>
#include <string_view>
#include <thread>

#include "board/element_table.h"
#include "embedded_pictures.h"
#include "paint/picture_files.h"
#include "platform/sdl_types.h"

namespace forest {

using paint::PictureFile;
using paint::pictureFiles;
inline constexpr std::string_view IconFile = "bird.ico";

// Decodes a BMP, JPEG or GIF held in memory as SDL_image gives it; null on failure.
SurfacePtr decodePicture(std::span<const unsigned char> bytes);

// A palette picture with a colour key as ARGB: alpha 0 exactly where the key index is.
SurfacePtr spriteFromIndexed(const SDL_Surface* indexed);

// Nearest-neighbour scaling of a 32-bit surface to w × h, alpha kept.
SurfacePtr scaleNearest(const SDL_Surface* src, int w, int h);

// Smooth scaling of a 24- or 32-bit surface to w × h in the same format: a tent filter,
// widened when shrinking so every source pixel counts. Transparent pixels lend no colour
// to their neighbours.
SurfacePtr scaleSmooth(const SDL_Surface* src, int w, int h);

// The 32-bit image of the given size from an ICO file, as ARGB, picked from the file's
// directory (SDL_image only ever takes the first of the deepest). Null if there is none
// or it is PNG-compressed.
SurfacePtr decodeIconEntry(std::span<const unsigned char> ico, int size);

// Every picture of the game, decoded once and kept: backgrounds in the board format,
// sprites as ARGB, the icon's images for the window and the pointer.
class Pictures {
  public:
    // Throws std::runtime_error naming the first picture that is missing or undecodable.
    // Background 0 is decoded at once; the other nine on a worker started here, so the
    // first frame does not wait for pictures that no reach has asked for yet.
    explicit Pictures(std::span<const EmbeddedFile> files);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // A background that failed to decode is replaced by background 0.
    const SDL_Surface* background(int k) const;
    const SDL_Surface* sprite(PictureId id) const {
        return sprites_[static_cast<std::size_t>(id)].get();
    }
    const SDL_Surface* windowIcon() const { return windowIcon_.get(); }
    const SDL_Surface* pointerIcon() const { return pointerIcon_.get(); }
    // The pointer at size × size: the icon's own image of that size, else its smallest
    // larger one scaled down (the largest if none is larger).
    SurfacePtr pointerIcon(int size) const;

  private:
    void awaitBackgrounds() const;

    std::array<SurfacePtr, 10> backgrounds_;
    mutable std::thread decoder_;
    std::array<SurfacePtr, PictureCount> sprites_;
    SurfacePtr windowIcon_;
    SurfacePtr pointerIcon_;
    std::span<const unsigned char> ico_;
};

}  // namespace forest
