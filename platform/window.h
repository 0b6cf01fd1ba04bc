#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/pictures.h"
#include "platform/sdl_types.h"
#include "platform/view.h"

namespace forest {

// There is no display to show the window on (SDL would fall back to drawing nowhere).
class NoDisplay : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SDL with video, SDL_image and SDL_ttf, for the life of the game. Throws NoDisplay.
class VideoSession {
  public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
};

// How the player wants the window at the start.
struct WindowOptions {
    std::optional<int> zoom;  // unset: the desktop's scale, as far as the screen holds it
    bool fullscreen = false;
    int panel = 0;  // board pixels of a panel beside the board (the data counter)
};

// The game's one window: fixed client size, centred, resizable but not maximisable, the
// bird as icon and as the pointer over the buttons. It is drawn through its window
// surface, which is plain shared memory rather than a GL texture. A zoom makes the client
// area a whole multiple of the board; fullscreen fits the board to the screen.
class GameWindow {
  public:
    explicit GameWindow(const Pictures& pictures, const WindowOptions& options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The surface to paint into, in the board format, as large as the client area. It is
    // a new one after a resize (the painter then repaints everything).
    SDL_Surface* canvas();
    // Shows exactly these rectangles of the canvas.
    void present(const std::vector<SDL_Rect>& rects);
    // Shows the whole canvas again (the window was uncovered).
    void presentAll();
    // Any window event: the first after the frame is known centres the framed window.
    void windowEvent();
    // The pointer: the bird over a button, the arrow elsewhere.
    void pointOverButton(bool over);
    // The shortest time between two frames the display can show, in ms.
    int frameInterval() const;

    // Asks for a zoom (1 to MaxZoom): the client area is 709 zoom × 688 zoom (and the panel),
    // centred again, at the largest zoom up to the asked one whose window, frame included,
    // the screen's usable area holds. In fullscreen it is the size the window gets back when
    // it leaves.
    void setZoom(int zoom);
    // One step larger if that still fits; false (nothing changes) if it does not.
    bool zoomIn();
    // The zoom in use, and the one asked for; they differ when the screen is too small.
    int zoom() const { return zoom_; }
    int askedZoom() const { return askedZoom_; }
    bool zoomLowered() const { return zoom_ < askedZoom_; }
    // The asked zoom fitted again to the screen the window is on now (it moved, or the
    // screen changed).
    void refit();
    // The zoom the window opened with when none was asked for.
    int desktopZoom() const { return desktopZoom_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // A panel of that many board pixels beside the board: the window grows to the right at
    // its zoom, and fullscreen fits board and panel together. 0: none.
    void setPanel(int boardPixels);
    int panel() const { return panel_; }
    // Where the board lands on a canvas of this size.
    View view(const SDL_Surface* canvas) const;

  private:
    bool centreWithFrame();
    int fittingZoom(int wanted) const;
    void makePointer(int size);

    SDL_Window* window_ = nullptr;
    SDL_Surface* windowSurface_ = nullptr;  // owned by SDL
    SurfacePtr compose_;                    // only if the window surface is not in the board format
    const Pictures& pictures_;
    CursorPtr bird_;
    int birdSize_ = 0;
    CursorPtr arrow_;
    void resizeClient();

    int zoom_ = 1;
    int askedZoom_ = 1;
    int desktopZoom_ = 1;
    int panel_ = 0;
    bool resizedInFullscreen_ = false;  // a new size waits for the end of fullscreen
    Uint64 leftFullscreenAt_ = 0;
    bool fullscreen_ = false;
    bool overButton_ = false;
    bool centred_ = false;
    Uint64 shownAt_ = 0;
};

// The largest zoom from 1 up to `wanted` (at most MaxZoom) at which a board of boardW × boardH
// pixels fits a room of roomW × roomH; 1 when none does.
int zoomThatFits(int wanted, int boardW, int boardH, int roomW, int roomH);

}  // namespace forest
