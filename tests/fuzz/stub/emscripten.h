// The page's C++ built natively for its fuzz target: the export marker means nothing here.
#pragma once
#define EMSCRIPTEN_KEEPALIVE
