#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "board/game_form.h"

namespace forest::sim {

// Writes one line per change of an element property, in the order the changes happen:
//   <ms> <element> <property> <value>
// Captions and texts as JSON strings, colours as #RRGGBB, flags as True/False, lengths in
// twips, the window's background as "GameForm Picture Image1(k)".
class BoardLogWriter {
  public:
    explicit BoardLogWriter(std::ostream& out) : out_(out) { buffer_.reserve(1 << 16); }
    ~BoardLogWriter() { flush(); }
    BoardLogWriter(const BoardLogWriter&) = delete;
    BoardLogWriter& operator=(const BoardLogWriter&) = delete;

    void change(const GameForm& form, std::int64_t ms, int slot, Property property);
    void flush();

  private:
    std::ostream& out_;
    std::string buffer_;
};

// The element's name as the steps address it: Waku(1), Date1(21), Kaku, Start.
std::string elementName(int slot);
// A whole number in decimal, without a locale.
void appendNumber(std::string& out, std::int64_t v);
// A caption as a JSON string: quotes, backslashes and control characters escaped.
void appendJsonString(std::string& out, std::string_view text);
// A colour word 0xBBGGRR as #RRGGBB.
std::string hexColour(Colour c);

}  // namespace forest::sim
