/*
 * Turns sessions into a JSON document or a CSV table, in the order given. Both take their times
 * and names from the helpers of records/record.h, so a jackpot is spelled alike in either, except
 * that flags are true/false in JSON and 1/0 in CSV.
 */
#include "records/export.h"

#include <nlohmann/json.hpp>

namespace forest::records {

namespace {
nlohmann::ordered_json jackpotJson(const Jackpot& j) {
    nlohmann::ordered_json o;
    o["time"] = isoTime(j.time);
    o["spin"] = j.spin;
    o["spins_since_previous"] = j.spinsSincePrevious;
    o["mode_before"] = modeName(j.modeBefore);
    o["presentation"] = showName(j.show);
    o["notice"] = noticeName(j.notice);
    o["re_lottery"] = j.reLottery;
    o["kakuhen_after"] = j.kakuhenAfter;
    return o;
}
}  // namespace

std::string exportJson(std::span<const Session> sessions) {
    // ordered_json writes keys in the order they are set here; plain json would sort them by name.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const Session& s : sessions) {
        nlohmann::ordered_json o;
        o["day"] = s.day;
        o["started"] = isoTime(s.started);
        // The explicit wrap gives both branches one type; nullptr then becomes a JSON null.
        o["ended"] = s.ended ? nlohmann::ordered_json(isoTime(*s.ended)) : nullptr;
        o["updated"] = isoTime(s.updated);
        o["spins"] = s.spins;
        o["points"] = s.points;
        o["jackpots"] = nlohmann::ordered_json::array();
        for (const Jackpot& j : s.jackpots) o["jackpots"].push_back(jackpotJson(j));
        all.push_back(std::move(o));
    }
    nlohmann::ordered_json root;
    root["sessions"] = std::move(all);
    return root.dump(2) + "\n";
}

std::string exportCsv(std::span<const Session> sessions) {
    // The column order must match the concatenation in the loop below, as nothing else ties them
    // together.
    std::string out =
        "session_started,time,spin,spins_since_previous,mode_before,presentation,notice,"
        "re_lottery,kakuhen_after\n";
    for (const Session& s : sessions) {
        // A session without jackpots leaves no row, so its spins and points appear only in the
        // JSON.
        for (const Jackpot& j : s.jackpots) {
            // Every field is a number, a time or one of our own names: nothing to quote.
            out += isoTime(s.started) + ',' + isoTime(j.time) + ',' + std::to_string(j.spin) + ',' +
                   std::to_string(j.spinsSincePrevious) + ',' +
                   std::string(modeName(j.modeBefore)) + ',' + std::string(showName(j.show)) + ',' +
                   std::string(noticeName(j.notice)) + ',' + (j.reLottery ? "1" : "0") + ',' +
                   (j.kakuhenAfter ? "1" : "0") + '\n';
        }
    }
    return out;
}

}  // namespace forest::records
