#pragma once
#include <span>
#include <string>

#include "records/record.h"

namespace forest::records {

// {"sessions": [{"day", "started", "ended", "updated", "spins", "points", "jackpots": [...]}]},
// times as ISO 8601 in UTC, `ended` null for a session that never reached End.
std::string exportJson(std::span<const Session> sessions);
// One row per jackpot, with its session's start, under a header line.
std::string exportCsv(std::span<const Session> sessions);

}  // namespace forest::records
