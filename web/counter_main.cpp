// The data counter's module: loaded by the page once the first board is painted, as the board
// needs none of it. The page hands it the stored sessions and every change of the one being
// played, as lines of text (records/session_text.h).
#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "controls/actions.h"
#include "records/export.h"
#include "records/session_text.h"
#include "web/counter.h"

namespace {

using namespace forest;
using namespace forest::web;

PageCounter counter;
std::string answer;  // the last string handed to the script

std::vector<std::string> lines(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text != nullptr ? text : "");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

// The store's lines as sessions; a line that is no session is counted and left out.
std::vector<records::Session> sessionsOf(const char* text, int& bad) {
    std::vector<records::Session> out;
    for (const std::string& line : lines(text)) {
        if (auto s = records::sessionFromText(line)) {
            out.push_back(std::move(*s));
        } else {
            ++bad;
        }
    }
    return out;
}

void add(std::string& j, const char* key, std::int64_t v) {
    j += key;
    j += std::to_string(v);
}

void add(std::string& j, const char* key, bool v) {
    j += key;
    j += v ? "true" : "false";
}

std::string jsonOf(const paint::CounterDay& d) {
    const records::DaySummary& s = d.summary;
    std::string j = "{\"day\":\"" + s.day + "\"";
    add(j, ",\"daysBack\":", std::int64_t{d.daysBack});
    add(j, ",\"earlier\":", d.earlier);
    add(j, ",\"later\":", d.later);
    add(j, ",\"spinsSinceLastJackpot\":", s.spinsSinceLastJackpot);
    add(j, ",\"spins\":", s.spins);
    add(j, ",\"kakuhenJackpots\":", std::int64_t{s.kakuhenJackpots});
    add(j, ",\"normalJackpots\":", std::int64_t{s.normalJackpots});
    j += ",\"lastJackpots\":[";
    for (std::size_t i = 0; i < s.lastJackpots.size(); ++i) {
        const records::JackpotLine& l = s.lastJackpots[i];
        add(j, i > 0 ? ",{\"spinsTook\":" : "{\"spinsTook\":", l.spinsTook);
        add(j, ",\"kakuhenAfter\":", l.kakuhenAfter);
        add(j, ",\"chain\":", std::int64_t{l.chain});
        j += "}";
    }
    add(j, "],\"slumpPoints\":", static_cast<std::int64_t>(s.slump.size()));
    return j + "}";
}

}  // namespace

extern "C" {

// What the store holds at boot: every session kept, one a line. Returns how many lines were
// no session; those are no day's.
EMSCRIPTEN_KEEPALIVE int forest_counter_load(const char* today, const char* kept) {
    int bad = 0;
    counter.load(today, sessionsOf(kept, bad));
    return bad;
}

// The session being played changed; 0 if the line is no session.
EMSCRIPTEN_KEEPALIVE int forest_counter_live(const char* text) {
    const auto s = records::sessionFromText(text != nullptr ? text : "");
    if (s) counter.live(*s);
    return s ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void forest_counter_show(int on) {
    counter.setShown(on != 0);
}

EMSCRIPTEN_KEEPALIVE void forest_counter_modes(int legible, int calm) {
    counter.setLegible(legible != 0);
    counter.setCalm(calm != 0);
}

// On a touch screen its day hints are buttons.
EMSCRIPTEN_KEEPALIVE void forest_counter_touch(int on) {
    counter.setTouch(on != 0);
}

// The action of the day hint at (x, y) in the counter's own pixels, or empty.
EMSCRIPTEN_KEEPALIVE const char* forest_counter_hint_at(int x, int y) {
    using paint::DataCounter;
    const auto hint = DataCounter::hintAt(x, y);
    if (!hint) return "";
    const auto a = *hint == DataCounter::Hint::Earlier ? controls::Action::EarlierDay
                                                       : controls::Action::LaterDay;
    return controls::spec(a).name.data();
}

// ← (0), → (1), Home (2): the earlier day the store must read now, or empty.
EMSCRIPTEN_KEEPALIVE const char* forest_counter_key(int key) {
    if (key == 0) {
        counter.back();
    } else if (key == 1) {
        counter.forward();
    } else {
        counter.home();
    }
    answer = counter.toRead().value_or("");
    return answer.c_str();
}

// An earlier day's sessions as read from the store; returns how many lines were no session.
EMSCRIPTEN_KEEPALIVE int forest_counter_day(const char* day, const char* sessions) {
    int bad = 0;
    counter.earlierDay(day != nullptr ? day : "", sessionsOf(sessions, bad));
    return bad;
}

EMSCRIPTEN_KEEPALIVE int forest_counter_needs_paint(double now) {
    return counter.needsPaint(now) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int forest_counter_paint(double now) {
    return counter.paint(now) ? 1 : 0;
}

// When a change calm mode held back may be painted (the page's clock), or -1.
EMSCRIPTEN_KEEPALIVE double forest_counter_next_held() {
    return counter.nextHeldChange().value_or(-1);
}

EMSCRIPTEN_KEEPALIVE void forest_counter_repaint_all() {
    counter.repaintAll();
}

// The day the counter shows, as JSON, for tests.
EMSCRIPTEN_KEEPALIVE const char* forest_counter_state() {
    answer = jsonOf(counter.day());
    return answer.c_str();
}

// The day shown in words (paint/data_counter.h), or today's figures alone (brief 1).
EMSCRIPTEN_KEEPALIVE const char* forest_counter_words(int brief) {
    answer = brief != 0 ? paint::counterWords(counter.today(), true)
                        : paint::counterWords(counter.day(), false);
    return answer.c_str();
}

// Every stored session, one a line, as the desktop's --export-records FILE.json writes them.
// Lines that are no session are left out.
EMSCRIPTEN_KEEPALIVE const char* forest_records_export(const char* sessions) {
    int bad = 0;
    answer = records::exportJson(sessionsOf(sessions, bad));
    return answer.c_str();
}

}  // extern "C"
