#pragma once
#include <string>

namespace forest::web {

// What the module takes from the page's pointer events.
enum class Pointer { Down, Move, Up, Cancel };

// What the page's script and the site's tools need to know of the game, as JSON, from the
// game's own tables: the board's size and face colour, every picture by its id, the cues,
// the fonts the page must load, the data counter's size and words, and the codes of keys
// and pointer events.
std::string factsJson();

}  // namespace forest::web
