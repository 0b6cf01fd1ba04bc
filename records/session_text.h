#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "records/record.h"

namespace forest::records {

// One session as one line of text, for stores that keep strings (the page's IndexedDB):
//   session 1 ID DAY STARTED ENDED|- UPDATED SPINS POINTS JACKPOTS J...
// each J "TIME,SPIN,SINCE,MODE,SHOW,NOTICE,RELOTTERY,KAKUHEN" with the export's names.
// The store's text is outside input: decoding takes exactly this form, or nothing.
std::string sessionText(const Session& s);
std::optional<Session> sessionFromText(std::string_view text);

}  // namespace forest::records
