// The board log of the catalogue's tour, read against the machine's timelines: what each step
// does to the board, at the millisecond it does it.
#include "app/sim/board_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/sim/options.h"
#include "app/sim/simulator.h"
#include "board/random.h"

namespace forest::sim {
namespace {

struct Change {
    std::int64_t ms;
    std::string element, property, value;
};
struct Firing {
    std::int64_t ms;
    std::string name;
};

// The tour: a re-lottery into kakuhen mode, every presentation, both notices, the lamp.
struct Tour {
    std::vector<Change> board;
    std::vector<Firing> firings;

    Tour() {
        std::ifstream file(FOREST_CATALOGUE_DIR "/tour.draws");
        ScriptedRandom random(readDraws(file, "tour.draws"));
        std::ostringstream trace, log;
        RunOptions options;
        options.spins = 11;
        options.trace = &trace;
        options.boardLog = &log;
        const Tally t = runMachine(random, options);
        EXPECT_TRUE(t.stopped.empty());
        std::istringstream logLines(log.str());
        for (std::string line; std::getline(logLines, line);) {
            std::istringstream in(line);
            Change c;
            in >> c.ms >> c.element >> c.property;
            std::getline(in >> std::ws, c.value);
            board.push_back(c);
        }
        std::istringstream traceLines(trace.str());
        for (std::string line; std::getline(traceLines, line);) {
            std::istringstream in(line);
            Firing f;
            std::string rest;
            in >> f.ms >> f.name;
            if (!std::getline(in, rest)) firings.push_back(f);  // firings only: "<ms> <timer>"
        }
    }

    // Times of the firings of a timer.
    std::vector<std::int64_t> times(std::string_view timer) const {
        std::vector<std::int64_t> out;
        for (const Firing& f : firings)
            if (f.name == timer) out.push_back(f.ms);
        return out;
    }
    std::int64_t first(std::string_view timer, std::int64_t from = 0) const {
        for (const Firing& f : firings)
            if (f.name == timer && f.ms >= from) return f.ms;
        ADD_FAILURE() << timer << " never fires after " << from;
        return -1;
    }
    // The changes of one element's property in [from, to), as "ms value".
    std::vector<std::string> of(std::string_view element, std::string_view property,
                                std::int64_t from, std::int64_t to) const {
        std::vector<std::string> out;
        for (const Change& c : board)
            if (c.element == element && c.property == property && c.ms >= from && c.ms < to)
                out.push_back(std::to_string(c.ms) + " " + c.value);
        return out;
    }
    // All changes at one millisecond, as "element property value".
    std::vector<std::string> at(std::int64_t ms) const {
        std::vector<std::string> out;
        for (const Change& c : board)
            if (c.ms == ms) out.push_back(c.element + " " + c.property + " " + c.value);
        return out;
    }
    std::size_t indexOf(std::string_view element, std::string_view property, std::string_view value,
                        std::int64_t from) const {
        for (std::size_t i = 0; i < board.size(); ++i) {
            const Change& c = board[i];
            if (c.ms >= from && c.element == element && c.property == property && c.value == value)
                return i;
        }
        return board.size();
    }
};

const Tour& tour() {
    static const Tour t;
    return t;
}

// Whether `want` occurs in `got` in this order (other lines may come between).
bool inOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::size_t k = 0;
    for (const std::string& g : got)
        if (k < want.size() && g == want[k]) ++k;
    return k == want.size();
}

TEST(BoardLog, WritesNamesColoursAndCaptionsAsDocumented) {
    EXPECT_EQ(elementName(GameForm::slot(Waku(1))), "Waku(1)");
    EXPECT_EQ(elementName(GameForm::slot(Date1(21))), "Date1(21)");
    EXPECT_EQ(elementName(GameForm::slot(Kaku)), "Kaku");
    EXPECT_EQ(elementName(GameForm::slot(Text2)), "Text2");
    EXPECT_EQ(elementName(GameForm::slot(StartButton)), "Start");
    // Colour words are 0xBBGGRR; the log writes #RRGGBB.
    EXPECT_EQ(hexColour(0x0000FF), "#FF0000");
    EXPECT_EQ(hexColour(0xFFC0C0), "#C0C0FF");
    EXPECT_EQ(hexColour(0x80FFFF), "#FFFF80");
    std::string json;
    appendJsonString(json, "森\"a\\b\x01");
    EXPECT_EQ(json, "\"森\\\"a\\\\b\\u0001\"");
}

TEST(BoardLog, EveryLineIsAChangeInTimeOrder) {
    const Tour& t = tour();
    ASSERT_GT(t.board.size(), 10000U);
    std::map<std::string, std::string> last;
    std::int64_t previous = 0;
    for (const Change& c : t.board) {
        ASSERT_GE(c.ms, previous);
        previous = c.ms;
        const std::string key = c.element + " " + c.property;
        const auto it = last.find(key);
        EXPECT_TRUE(it == last.end() || it->second != c.value)
            << c.ms << " " << key << " rewrote " << c.value;
        last[key] = c.value;
    }
}

TEST(BoardLog, StartAndTheFirstSpin) {
    const Tour& t = tour();
    ASSERT_EQ(t.board.front().ms, 0);
    EXPECT_EQ(t.at(0), (std::vector<std::string>{"Start Enabled False"}));
    // Timer8, 1500 ms after Start: spins, dry run and the 11 points of a normal-mode spin.
    EXPECT_EQ(t.at(1500),
              (std::vector<std::string>{"Date1(10) Caption \"1\"", "Date1(11) Caption \"1\"",
                                        "Date1(21) Caption \"-11\""}));
    // The chase light: one title label lit, one place further every 700 ms.
    EXPECT_EQ(t.at(2200), (std::vector<std::string>{"Tai(0) ForeColor #80FFFF"}));
    EXPECT_TRUE(inOrder(t.at(2900), {"Tai(0) ForeColor #0000FF", "Tai(1) ForeColor #80FFFF"}));
    // The left reel walks the strip every 30 ms from "１" until Timer4 stops it.
    static const char* const Strip[] = {"１", "２", "３", "４", "５", "６", "７",
                                        "８", "９", "０", "森", "樹", "清", "涼"};
    const std::int64_t stop = t.first("Timer4");
    EXPECT_EQ(stop, 1500 + 1700);
    const auto left = t.of("Waku(0)", "Caption", 1500, stop);
    ASSERT_EQ(left.size(), static_cast<std::size_t>((stop - 1500) / 30));
    for (std::size_t k = 0; k < left.size(); ++k) {
        EXPECT_EQ(left[k], std::to_string(1530 + 30 * k) + " \"" + Strip[k % 14] + "\"");
    }
    EXPECT_TRUE(inOrder(t.at(1530), {"Waku(0) Caption \"１\"", "Waku(0) ForeColor #0000FF"}));
}

TEST(BoardLog, NormalReachJackpotWithLampIonNoticeAndReLottery) {
    const Tour& t = tour();
    const std::int64_t reach = t.first("Timer5");
    // The title flashes from 100 ms after the reach: all seven lit, then all seven dark.
    EXPECT_TRUE(t.at(reach + 100).size() >= 6);
    for (const std::string& line : t.at(reach + 100))
        EXPECT_NE(line.find("#80FFFF"), std::string::npos) << line;
    std::vector<std::string> dark, titles;
    for (int i = 0; i < 7; ++i) dark.push_back("Tai(" + std::to_string(i) + ") ForeColor #0000FF");
    for (const std::string& line : t.at(reach + 200))
        if (line.starts_with("Tai(")) titles.push_back(line);
    EXPECT_EQ(titles, dark);

    // The premonition lamp lights 100 ms after Hit and blinks red every 120 ms.
    const std::int64_t hit = t.first("Hit");
    EXPECT_TRUE(inOrder(t.at(hit + 100), {"P2 ForeColor #FFFF00", "Text2 Text \"1\""}));
    EXPECT_EQ(t.of("P1", "FillColor", hit, hit + 100 + 361),
              (std::vector<std::string>{std::to_string(hit + 220) + " #FF0000",
                                        std::to_string(hit + 340) + " #008000",
                                        std::to_string(hit + 460) + " #FF0000"}));

    // The ion notice flickers every 130 ms and ends after 2 s.
    const auto ion = t.of("Mainasu(2)", "Visible", hit, hit + 2001);
    ASSERT_EQ(ion.size(), 1U + 2U * 14U + 1U);
    EXPECT_EQ(ion.front(), std::to_string(hit + 130) + " True");
    EXPECT_EQ(ion[1], std::to_string(hit + 260) + " False");
    EXPECT_EQ(ion[2], std::to_string(hit + 260) + " True");
    EXPECT_EQ(ion.back(), std::to_string(hit + 2000) + " False");

    // Hit1: the middle reel slows to a step every 500 ms and stops on the left reel's "１".
    const std::int64_t slow = t.first("Hit1");
    const std::int64_t settle = t.first("Hit12");
    const auto middle = t.of("Waku(1)", "Caption", slow + 1, settle + 1);
    ASSERT_FALSE(middle.empty());
    for (std::size_t k = 0; k < middle.size(); ++k) {
        EXPECT_EQ(middle[k].substr(0, middle[k].find(' ')), std::to_string(slow + 500 * (k + 1)));
    }
    EXPECT_EQ(middle.back().substr(middle.back().find(' ') + 1), "\"１\"");
    // Settled with a blue symbol and the re-lottery's draw: kakuhen jackpot, normal reach
    // jackpot and re-lottery counted.
    EXPECT_TRUE(inOrder(t.at(settle), {"Date1(12) Caption \"1\"", "Date1(14) Caption \"1\"",
                                       "Date1(23) Caption \"1\""}));
    // The re-lottery spins all three reels at 100 ms. Each first step shows its stop symbol
    // again (the position counter holds the stop index), so "２" is the first change.
    const std::int64_t spin = t.first("Resel1");
    const auto fast = t.of("Waku(0)", "Caption", spin + 1, spin + 301);
    EXPECT_EQ(fast, (std::vector<std::string>{std::to_string(spin + 200) + " \"２\"",
                                              std::to_string(spin + 300) + " \"３\""}));
    const std::int64_t shown = t.first("Resel2");
    EXPECT_TRUE(inOrder(t.at(shown), {"Waku(0) Caption \"７\"", "Waku(0) ForeColor #00FF00",
                                      "Waku(1) Caption \"７\"", "Waku(2) Caption \"７\""}));
    // The round pays 370 points and puts the lamp out.
    const std::int64_t paid = t.first("Hitiv3");
    EXPECT_TRUE(inOrder(t.at(paid), {"Date1(11) Caption \"0\"", "Date1(21) Caption \"359\"",
                                     "P1 FillColor #008000", "P2 ForeColor #C0C0C0"}));
    // The scenery changes 1500 ms later; every later draw picks the same picture: no line.
    EXPECT_EQ(t.first("Selepic"), paid + 1500);
    EXPECT_EQ(t.at(paid + 1500).back(), "GameForm Picture Image1(5)");
    EXPECT_EQ(t.of("GameForm", "Picture", 0, 1LL << 40).size(), 1U);
}

TEST(BoardLog, KakuhenModeTurnsTheReelBackgroundsAtTheNextSymbol) {
    const Tour& t = tour();
    // Kakuhen starts when Tkaku2 fires, 3 s after settlement; the reel backgrounds turn pink at
    // the next change of a reel window's caption, not before.
    const std::int64_t on = t.first("Tkaku2");
    const std::size_t pink = t.indexOf("Waku(0)", "BackColor", "#FFC0FF", 0);
    ASSERT_LT(pink, t.board.size());
    const Change& before = t.board[pink - 1];
    EXPECT_GE(before.ms, on);
    EXPECT_EQ(before.property, "Caption");
    EXPECT_EQ(before.element.substr(0, 4), "Waku");
    // Captions set in the same millisecond before Tkaku2 fired keep the old colours.
    EXPECT_EQ(t.of("Waku(0)", "Caption", on + 1, before.ms).size(), 0U)
        << "a caption changed in between";
    EXPECT_EQ(t.board[pink + 1].element + " " + t.board[pink + 1].value, "Waku(1) #FFC0FF");
    EXPECT_EQ(t.board[pink + 2].element + " " + t.board[pink + 2].value, "Waku(2) #FFC0FF");
    // "確　変　中" blinks once a second from 1 s after kakuhen starts.
    const auto blink = t.of("Kaku", "Visible", on, on + 3001);
    EXPECT_EQ(blink, (std::vector<std::string>{std::to_string(on + 1000) + " True",
                                               std::to_string(on + 2000) + " False",
                                               std::to_string(on + 3000) + " True"}));
    // A normal jackpot ends kakuhen: counted, "確　変　中" hidden, the backgrounds turn light
    // yellow at the next symbol.
    const std::size_t normal = t.indexOf("Date1(13)", "Caption", "\"1\"", 0);
    ASSERT_LT(normal, t.board.size());
    const std::size_t yellow = t.indexOf("Waku(0)", "BackColor", "#FFFF80", t.board[normal].ms);
    ASSERT_LT(yellow, t.board.size());
    EXPECT_EQ(t.board[yellow - 1].property, "Caption");
}

TEST(BoardLog, SuperReachFlashesAndMovesTheSprites) {
    const Tour& t = tour();
    const std::int64_t open = t.first("Hit3");
    EXPECT_TRUE(inOrder(t.at(open), {"Act(0) Visible True", "Act(1) Visible True",
                                     "Act(2) Visible True", "Act(3) Visible True"}));
    // Fish right, birds left, 180 twips every 30 ms from their first places.
    EXPECT_TRUE(inOrder(t.at(open + 30), {"Act(0) Left 5160", "Act(1) Left 2160",
                                          "Act(2) Left 4800", "Act(3) Left 7740"}));
    // The 18th tick puts the first fish and bird back at their re-entry points.
    EXPECT_TRUE(inOrder(t.at(open + 17 * 30), {"Act(0) Left 8040", "Act(2) Left 1920"}));
    EXPECT_TRUE(inOrder(t.at(open + 18 * 30), {"Act(0) Left 1965", "Act(2) Left 7935"}));
    // Flashing every 70 ms: the left reel ("２", blue) pale, then saturated.
    EXPECT_EQ(t.of("Waku(0)", "ForeColor", open, open + 141),
              (std::vector<std::string>{std::to_string(open + 70) + " #C0C0FF",
                                        std::to_string(open + 140) + " #0000FF"}));
    // The chain ends with the sprites hidden, counted as a super reach jackpot.
    const std::int64_t end = t.first("Hit33");
    EXPECT_TRUE(inOrder(
        t.at(end), {"Act(0) Visible False", "Act(3) Visible False", "Date1(16) Caption \"1\""}));
}

TEST(BoardLog, GroupNoticeSweepsLeft) {
    const Tour& t = tour();
    const std::int64_t sweep = t.first("Gungo");
    EXPECT_TRUE(
        inOrder(t.at(sweep), {"Gun(0) Left 11440", "Gun(4) Left 16120", "Gun(5) Left 15580"}));
    EXPECT_TRUE(inOrder(t.at(sweep + 10), {"Gun(0) Left 11270"}));
    // The sweep ends once Gun(4) has left the board: all six back at their rest places.
    const auto rest = t.of("Gun(4)", "Left", sweep, sweep + 100000);
    ASSERT_FALSE(rest.empty());
    const std::size_t back = t.indexOf("Gun(0)", "Left", "11610", sweep);
    ASSERT_LT(back, t.board.size());
    EXPECT_TRUE(inOrder(t.at(t.board[back].ms),
                        {"Gun(0) Left 11610", "Gun(1) Left 12570", "Gun(4) Left 16290"}));
}

}  // namespace
}  // namespace forest::sim
