#pragma once
// The exact day as text, JSON and SVG, alone or beside sampled days.
#include <string>
#include <vector>

#include "app/sim/exact_day.h"
#include "app/sim/sessions.h"

namespace forest::sim {

// Sampled days to show beside the exact ones.
struct SampledDays {
    const std::vector<SessionResult>& results;
    const SessionFigures& figures;
    SessionsInfo info;
};

std::string exactText(const ExactDay& day, const SampledDays* sampled, const double* wallSeconds);
// {"spins", "exact": {...}}; beside sampled days the sessions report's object with "exact"
// added.
std::string exactJson(const ExactDay& day, const SampledDays* sampled, const double* wallSeconds);
// The chance of each end, binned, as a line; over the sampled days' histogram if given.
std::string exactSvg(const ExactDay& day, const SampledDays* sampled);

}  // namespace forest::sim
