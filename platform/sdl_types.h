#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace forest {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct CursorDeleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;

// The format every board surface is composed in: 32-bit, no alpha.
inline constexpr Uint32 BoardFormat = SDL_PIXELFORMAT_RGB888;
// Backgrounds are kept at three bytes a pixel: a quarter less memory for 7 million pixels, and
// only damaged rectangles are ever copied out of them.
inline constexpr Uint32 BackgroundFormat = SDL_PIXELFORMAT_RGB24;

// A new surface in the board format, or null.
inline SurfacePtr makeBoardSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, BoardFormat));
}

}  // namespace forest
