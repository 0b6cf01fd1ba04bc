#pragma once
// The sessions report's JSON object, for the reports that add to it.
#include <nlohmann/json.hpp>

#include "app/sim/sessions.h"

namespace forest::sim {

using Json = nlohmann::ordered_json;

// engine, seed, jobs and sessions, without the timing keys.
Json sessionsObject(const SessionFigures& f, const SessionsInfo& info);
// wall_seconds and spins_per_second, unless wallSeconds is null.
void addSessionsTiming(Json& o, const SessionFigures& f, const double* wallSeconds);

}  // namespace forest::sim
