#include "platform/x11_hints.h"

// After our own headers: Xlib defines macros such as None.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

namespace forest {

namespace {

// The Motif window-manager hints most X11 window managers read.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long HintsFunctions = 1UL << 0;
constexpr unsigned long HintsDecorations = 1UL << 1;
constexpr unsigned long FuncResize = 1UL << 1, FuncMove = 1UL << 2, FuncMinimize = 1UL << 3,
                        FuncClose = 1UL << 5;
constexpr unsigned long DecorBorder = 1UL << 1, DecorResizeHandle = 1UL << 2, DecorTitle = 1UL << 3,
                        DecorMenu = 1UL << 4, DecorMinimize = 1UL << 5;

XErrorHandler previousHandler = nullptr;

bool x11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

int onXError(Display* display, XErrorEvent* error) {
    // SDL wakes its own event wait with a message it sends to the window over a second
    // connection. One still in flight when the window closes finds no window: harmless,
    // but Xlib's default handler would end the game with status 1.
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void tolerateClosedWindowWakeups() {
    if (previousHandler == nullptr) previousHandler = XSetErrorHandler(onXError);
}

bool removeMaximiseButton(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Of(window, info)) return false;
    Display* display = info.info.x11.display;
    const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    if (hintsAtom == None) return false;
    MotifHints hints{};
    hints.flags = HintsFunctions | HintsDecorations;
    hints.functions = FuncResize | FuncMove | FuncMinimize | FuncClose;
    hints.decorations = DecorBorder | DecorResizeHandle | DecorTitle | DecorMenu | DecorMinimize;
    // Format 32 properties are passed as arrays of long.
    XChangeProperty(display, info.info.x11.window, hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hints), 5);
    XFlush(display);
    return true;
}

bool setLegacyTitle(SDL_Window* window, std::string_view title) {
    SDL_SysWMinfo info;
    if (!x11Of(window, info)) return false;
    std::string text(title);
    char* list[] = {text.data()};
    XTextProperty property{};
    // Xutf8 reads UTF-8 whatever the locale; compound text carries Japanese as JIS X 0208.
    if (Xutf8TextListToTextProperty(info.info.x11.display, list, 1, XCompoundTextStyle,
                                    &property) != Success) {
        if (property.value != nullptr) XFree(property.value);
        return false;
    }
    XSetWMName(info.info.x11.display, info.info.x11.window, &property);
    XFree(property.value);
    XFlush(info.info.x11.display);
    return true;
}

std::string xResources(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Of(window, info)) return {};
    const char* text = XResourceManagerString(info.info.x11.display);
    return text != nullptr ? text : "";
}

bool watchCoverage(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Of(window, info)) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
    // Added to the events SDL already asked for on this connection.
    XSelectInput(display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
    XFlush(display);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

std::optional<bool> coveredBy(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg == nullptr ||
        e.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != VisibilityNotify) return std::nullopt;
    return x.xvisibility.state == VisibilityFullyObscured;
}

}  // namespace forest
