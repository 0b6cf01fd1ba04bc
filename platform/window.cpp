#include "platform/window.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "board/element_table.h"
#include "platform/x11_hints.h"

namespace forest {

VideoSession::VideoSession() {
    // Without this, SDL backs the window surface with an OpenGL renderer: Mesa and LLVM
    // loaded for a board that only blits: 162 MB resident instead of 63 MB.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click on Start while another window is in front should start the game, not only
    // raise the window and wait for a second click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without a desktop to connect to, SDL would probe Wayland (which complains on stderr)
    // and end up with a driver that draws nowhere: say so once instead.
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    if ((forced == nullptr || *forced == '\0') && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        throw NoDisplay("no display to show the window on (set DISPLAY)");
    }
    tolerateClosedWindowWakeups();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw NoDisplay(std::string("cannot open a display (") + SDL_GetError() + ")");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    // With no display SDL quietly picks a driver that draws nowhere.
    if (name.empty() || name == "offscreen" || name == "dummy") {
        SDL_Quit();
        throw NoDisplay("no display to show the window on (set DISPLAY)");
    }
    if (TTF_Init() != 0) {
        SDL_Quit();
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    }
    IMG_Init(IMG_INIT_JPG);
}

VideoSession::~VideoSession() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

namespace {

// The pointer over the buttons at 1×, in pixels.
constexpr int PointerSize = 32;

// Room the window manager's frame may take around the client area, until it says.
constexpr int FrameAllowance = 64;

}  // namespace

int GameWindow::fittingZoom(int wanted) const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0) {
        return std::clamp(wanted, 1, MaxZoom);
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                        top + left + bottom + right > 0;
    const int frameW = framed ? left + right : FrameAllowance;
    const int frameH = framed ? top + bottom : FrameAllowance;
    return zoomThatFits(wanted, (ClientWidthPixels + panel_), ClientHeightPixels, usable.w - frameW,
                        usable.h - frameH);
}

int zoomThatFits(int wanted, int boardW, int boardH, int roomW, int roomH) {
    int z = std::clamp(wanted, 1, MaxZoom);
    while (z > 1 && (boardW * z > roomW || boardH * z > roomH)) --z;
    return z;
}

GameWindow::GameWindow(const Pictures& pictures, const WindowOptions& options)
    : pictures_(pictures) {
    window_ = SDL_CreateWindow(std::string(WindowCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, ClientWidthPixels, ClientHeightPixels,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) throw std::runtime_error(std::string("window: ") + SDL_GetError());
    SDL_SetWindowIcon(window_, const_cast<SDL_Surface*>(pictures.windowIcon()));
    // Window-manager hints must be on the window before it is mapped.
    removeMaximiseButton(window_);
    setLegacyTitle(window_, WindowCaption);
    watchCoverage(window_);

    panel_ = std::max(options.panel, 0);
    desktopZoom_ = fittingZoom(forest::desktopZoom(SDL_getenv("GDK_SCALE"), xResources(window_)));
    zoom_ = 0;  // the first setZoom() sizes the window
    setZoom(options.zoom.value_or(desktopZoom_));
    makePointer(PointerSize * zoom_);
    arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));

    SDL_ShowWindow(window_);
    shownAt_ = SDL_GetTicks64();
    centred_ = centreWithFrame();
    SDL_StopTextInput();
    if (options.fullscreen) setFullscreen(true);
}

void GameWindow::makePointer(int size) {
    if (size == birdSize_ && bird_) return;
    SurfacePtr icon = pictures_.pointerIcon(size);
    if (!icon) return;
    CursorPtr bird(SDL_CreateColorCursor(icon.get(), icon->w / 2, icon->h / 2));
    if (!bird) return;
    bird_ = std::move(bird);
    birdSize_ = size;
    if (overButton_) SDL_SetCursor(bird_.get());
}

void GameWindow::setZoom(int zoom) {
    askedZoom_ = std::clamp(zoom, 1, MaxZoom);
    refit();
}

bool GameWindow::zoomIn() {
    if (zoom_ >= MaxZoom || fittingZoom(zoom_ + 1) <= zoom_) return false;
    setZoom(zoom_ + 1);
    return true;
}

void GameWindow::refit() {
    const int zoom = fittingZoom(askedZoom_);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    resizeClient();
}

void GameWindow::setPanel(int boardPixels) {
    boardPixels = std::max(boardPixels, 0);
    if (boardPixels == panel_) return;
    panel_ = boardPixels;
    const int zoom = fittingZoom(askedZoom_);
    // A wider window may need a smaller zoom; a narrower one may take back the asked one.
    zoom_ = zoom;
    resizeClient();
}

void GameWindow::resizeClient() {
    // Fullscreen, the window manager keeps the size from before it and gives that back when
    // it ends, later than SDL returns: the new size is asked for once it has (windowEvent).
    if (fullscreen_) {
        resizedInFullscreen_ = true;
        return;
    }
    SDL_SetWindowSize(window_, (ClientWidthPixels + panel_) * zoom_, ClientHeightPixels * zoom_);
    // Centred again, frame and all, once the window manager has taken the new size.
    centred_ = false;
    shownAt_ = SDL_GetTicks64();
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void GameWindow::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    if (!on) leftFullscreenAt_ = SDL_GetTicks64();
}

View GameWindow::view(const SDL_Surface* canvas) const {
    if (fullscreen_ && canvas != nullptr) return fittedView(canvas->w, canvas->h, panel_);
    View v = zoomedView(zoom_);
    v.panel = panel_;
    return v;
}

bool GameWindow::centreWithFrame() {
    // SDL centres the client area; the window manager then hangs its frame on that
    // corner. Once the frame is known, centre the whole window instead.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return false;
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return false;
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return true;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    const int w = cw + left + right, h = ch + top + bottom;
    SDL_SetWindowPosition(window_, screen.x + std::max(0, (screen.w - w) / 2) + left,
                          screen.y + std::max(0, (screen.h - h) / 2) + top);
    return true;
}

void GameWindow::windowEvent() {
    // The frame's size comes from the window manager some moments after the window is
    // shown; later moves are the user's.
    if (!centred_ && SDL_GetTicks64() - shownAt_ < 2000) centred_ = centreWithFrame();
    // Back from fullscreen with a size asked for there: once the window manager has given
    // back the old size, the new one.
    if (resizedInFullscreen_ && !fullscreen_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const int wantW = (ClientWidthPixels + panel_) * zoom_, wantH = ClientHeightPixels * zoom_;
        if (w == wantW && h == wantH) {
            resizedInFullscreen_ = false;
        } else if (SDL_GetTicks64() - leftFullscreenAt_ < 2000) {
            resizeClient();
            resizedInFullscreen_ = true;  // until the window has it
        } else {
            resizedInFullscreen_ = false;  // the player's own size from now on
        }
    }
}

GameWindow::~GameWindow() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    bird_.reset();
    arrow_.reset();
    compose_.reset();
    SDL_DestroyWindow(window_);
}

SDL_Surface* GameWindow::canvas() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return nullptr;
    windowSurface_ = s;
    if (s->format->format == BoardFormat) {
        compose_.reset();
        return s;
    }
    if (!compose_ || compose_->w != s->w || compose_->h != s->h)
        compose_ = makeBoardSurface(s->w, s->h);
    return compose_.get();
}

void GameWindow::present(const std::vector<SDL_Rect>& rects) {
    if (rects.empty() || windowSurface_ == nullptr) return;
    if (compose_) {
        for (const SDL_Rect& r : rects) {
            SDL_Rect to = r;
            SDL_BlitSurface(compose_.get(), &r, windowSurface_, &to);
        }
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void GameWindow::presentAll() {
    // After a resize SDL has replaced the surface; the painter repaints it on the next frame.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return;
    windowSurface_ = s;
    present({SDL_Rect{0, 0, s->w, s->h}});
}

void GameWindow::pointOverButton(bool over) {
    // The bird at the board's scale, from the icon's image of that size.
    if (over) {
        makePointer(static_cast<int>(std::lround(PointerSize * view(windowSurface_).scale)));
    }
    if (over == overButton_) return;
    overButton_ = over;
    SDL_SetCursor(over && bird_ ? bird_.get() : arrow_.get());
}

int GameWindow::frameInterval() const {
    SDL_DisplayMode mode{};
    int hz = 0;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) hz = 60;
    return (1000 + hz - 1) / hz;
}

}  // namespace forest
