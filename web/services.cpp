#include "web/services.h"

#include <emscripten.h>

#include <string>

namespace {

// clang-format off
EM_JS(void, jsPlay, (const char* name), { ForestPage.sound.play(UTF8ToString(name)); });
EM_JS(void, jsClose, (const char* name), { ForestPage.sound.close(UTF8ToString(name)); });
EM_JS(void, jsStopAll, (), { ForestPage.sound.stopAll(); });
// A new tab without a way back to this page; the click that got here lets the page open it.
EM_JS(void, jsOpen, (const char* address), { window.open(UTF8ToString(address), "_blank", "noopener"); });
// clang-format on

}  // namespace

namespace forest::web {

void WebSound::play(std::string_view name) {
    if (quiet) return;
    jsPlay(std::string(name).c_str());
}

void WebSound::close(std::string_view name) {
    jsClose(std::string(name).c_str());
}

void WebSound::stopAll() {
    jsStopAll();
}

void WebShell::open(std::string_view address) {
    if (!address.empty()) jsOpen(std::string(address).c_str());
}

}  // namespace forest::web
