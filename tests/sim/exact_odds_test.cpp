#include "app/sim/exact_odds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "board/odds.h"
#include "board/panel.h"
#include "machine/machine.h"
#include "reach/steps.h"
#include "reels/steps.h"

namespace forest::sim {
namespace {

// The exact values against the real steps: each step is played over every outcome of its
// draws and what it does is weighed. The test does not say which draws a step takes: it
// finds them. Each draw is tried at every point of a grid fine enough for every Draw(n) of
// the table (each value of such a draw holds the same number of points); the points that
// leave the board in the same state are one outcome, weighed by their number. A step that
// drew with another n would get weights that are not the table's, and fail.
int gridPoints() {
    int m = odds::StripLength;
    for (const int n :
         {odds::CopyDraw[0], odds::CopyDraw[1], odds::LotteryDraw[0], odds::LotteryDraw[1],
          odds::ShowDraw, odds::NoticeDraw, odds::NearMissDraw, odds::PremonitionDraw,
          odds::ReLotteryDraw, static_cast<int>(odds::ReLotterySymbols.size())}) {
        m = std::lcm(m, n);
    }
    return m;
}

// The draws of one play: chosen grid points, then the first point for any draw beyond them.
class GridRandom final : public RandomSource {
  public:
    GridRandom(const std::vector<int>& points, int grid) : points_(points), grid_(grid) {}
    double uniform() override {
        const int point = used_ < points_.size() ? points_[used_] : 0;
        ++used_;
        return (point + 0.5) / grid_;
    }
    std::size_t used() const { return used_; }

  private:
    const std::vector<int>& points_;
    int grid_;
    std::size_t used_ = 0;
};

// Everything a step can change, so that two plays alike here go on alike.
std::string stateOf(const GameForm& f) {
    std::string s;
    for (const ElementSpec& e : ElementTable) {
        const Ref r{e.group, e.index};
        s += f.caption(r) + '|' + std::to_string(f.foreColor(r)) + '|' +
             std::to_string(f.backColor(r)) + '|' + std::to_string(f.fillColor(r)) + '|' +
             std::to_string(f.left(r)) + '|' + std::to_string(f.width(r)) +
             (f.visible(r) ? 'v' : '-') + (f.enabled(r) ? 'e' : '-') + ';';
    }
    for (int t = 0; t < TimerCount; ++t) {
        const auto id = static_cast<TimerId>(t);
        s += (f.IsEnabled(id) ? '+' : '-') + std::to_string(f.Interval(id));
    }
    for (int k = 0; k < 3; ++k) s += ',' + std::to_string(f.reelPos(k));
    s += ',' + std::to_string(f.background()) + ',' + std::to_string(f.hitTally()) + ',' +
         std::to_string(f.missTally());
    return s;
}

// The weight of every outcome `what` names, over all the draws of `play` on a board that
// `setup` prepared (without drawing).
template <typename What>
std::map<What, Fraction> weigh(const std::function<void(GameForm&)>& setup,
                               const std::function<void(GameForm&)>& play,
                               const std::function<What(const GameForm&)>& what) {
    const int grid = gridPoints();
    std::map<What, Fraction> weights;
    struct Played {
        std::size_t draws;
        std::string state;
        What what;
    };
    const auto playOnce = [&](const std::vector<int>& points) {
        GridRandom random(points, grid);
        GameForm f(Machine(), Services{&random, nullptr, nullptr, nullptr});
        setup(f);
        EXPECT_EQ(random.used(), 0U) << "the setup drew";
        play(f);
        return Played{random.used(), stateOf(f), what(f)};
    };
    const std::function<void(std::vector<int>&, Fraction)> explore = [&](std::vector<int>& points,
                                                                         Fraction weight) {
        const Played played = playOnce(points);
        if (played.draws <= points.size()) {
            weights[played.what] = weights[played.what] + weight;
            return;
        }
        // The next draw's outcomes: grid points that play alike, with their number.
        std::map<std::pair<std::size_t, std::string>, std::pair<int, int>> outcomes;
        points.push_back(0);
        for (int p = 0; p < grid; ++p) {
            points.back() = p;
            Played next = playOnce(points);
            auto [it, fresh] =
                outcomes.try_emplace({next.draws, std::move(next.state)}, std::pair{p, 0});
            ++it->second.second;
        }
        for (const auto& [state, outcome] : outcomes) {
            points.back() = outcome.first;
            explore(points, weight * Fraction(outcome.second, grid));
        }
        points.pop_back();
    };
    std::vector<int> points;
    explore(points, 1);
    return weights;
}

void inMode(GameForm& f, int mode) {
    if (mode == Kakuhen) f.Enable(TimerId::Tkaku);
}

TEST(ExactOdds, ReachAndJackpotFollowTheSpinAndLotterySteps) {
    const ExactOdds& o = exactOdds();
    for (const int mode : {Normal, Kakuhen}) {
        SCOPED_TRACE(mode == Normal ? "normal" : "kakuhen");
        // The left and right reels stop: a reach enables the lottery.
        const auto reach =
            weigh<bool>([mode](GameForm& f) { inMode(f, mode); },
                        [](GameForm& f) {
                            Timer4(f);
                            Timer5(f);
                        },
                        [](const GameForm& f) { return f.IsEnabled(TimerId::Timer7); });
        EXPECT_EQ(reach.at(true), o.reachPerSpin[mode]);
        const auto lottery = weigh<bool>(
            [mode](GameForm& f) {
                inMode(f, mode);
                f.Enable(TimerId::Timer7);
            },
            Timer7, [](const GameForm& f) { return f.IsEnabled(TimerId::Hit); });
        EXPECT_EQ(lottery.at(true), o.jackpotGivenReach[mode]);
        EXPECT_EQ(reach.at(true) * lottery.at(true), o.jackpotPerSpin[mode]);
    }
}

// The notice a presentation started.
Notice noticeOf(const GameForm& f) {
    if (f.IsEnabled(TimerId::Gungo)) return Notice::Group;
    return f.IsEnabled(TimerId::IonT1) && f.IsEnabled(TimerId::IonT2) ? Notice::Ion : Notice::None;
}

// No tally yet: the presentation must set its own or leave it.
constexpr std::int16_t Unset = -1;

void unsetTallies(GameForm& f) {
    f.setHitTally(Unset);
    f.setMissTally(Unset);
}

TEST(ExactOdds, PresentationsAndNoticesFollowHitAndOut) {
    const ExactOdds& o = exactOdds();
    // The jackpot's presentation: its chain's first timer and the panel row it counts on.
    const auto jackpotShow = [](const GameForm& f) {
        const int tally = f.hitTally();
        const bool group = tally == panel::GroupSuperJackpots;
        if (f.IsEnabled(TimerId::Hit1) && tally == Unset) return JackpotShow::Normal;
        if (f.IsEnabled(TimerId::Hit2) && tally == Unset) return JackpotShow::StopAndRevive;
        if (f.IsEnabled(TimerId::Hit3) && (group || tally == panel::SuperReachJackpots)) {
            return group ? JackpotShow::GroupSuper : JackpotShow::Super;
        }
        if (f.IsEnabled(TimerId::Hit4) && (group || tally == panel::SuperReachJackpots)) {
            return group ? JackpotShow::GroupNearMiss : JackpotShow::NearMissRevive;
        }
        ADD_FAILURE() << "Hit started no presentation it should";
        return JackpotShow::Normal;
    };
    const auto hits =
        weigh<std::pair<JackpotShow, Notice>>(unsetTallies, Hit, [&](const GameForm& f) {
            return std::pair{jackpotShow(f), noticeOf(f)};
        });
    std::array<Fraction, JackpotShowCount> shows{};
    std::array<Fraction, NoticeCount> notices{};
    for (const auto& [outcome, weight] : hits) {
        shows[static_cast<std::size_t>(outcome.first)] =
            shows[static_cast<std::size_t>(outcome.first)] + weight;
        notices[static_cast<std::size_t>(outcome.second)] =
            notices[static_cast<std::size_t>(outcome.second)] + weight;
    }
    EXPECT_EQ(shows, o.jackpotShows);
    EXPECT_EQ(notices, o.jackpotNotices);

    const auto missShow = [](const GameForm& f) {
        const int tally = f.missTally();
        if (f.IsEnabled(TimerId::Out1) && tally == Unset) return MissShow::Normal;
        if (f.IsEnabled(TimerId::Out2) && tally == panel::SuperReachMisses) return MissShow::Super;
        if (f.IsEnabled(TimerId::Out2) && tally == panel::GroupSuperMisses) return MissShow::Group;
        ADD_FAILURE() << "Out started no presentation it should";
        return MissShow::Normal;
    };
    // Out reads the left reel: a plain miss must stop the middle reel elsewhere.
    for (const int left : {0, 4}) {
        SCOPED_TRACE(left);
        const auto misses = weigh<std::pair<MissShow, Notice>>(
            [left](GameForm& f) {
                unsetTallies(f);
                f.setNumber(Ind(0), left);
            },
            Out,
            [&](const GameForm& f) {
                if (f.IsEnabled(TimerId::Out1)) {
                    EXPECT_NE(f.number(Ind(4)), left);
                }
                return std::pair{missShow(f), noticeOf(f)};
            });
        std::array<Fraction, MissShowCount> missShows{};
        std::array<Fraction, NoticeCount> missNotices{};
        for (const auto& [outcome, weight] : misses) {
            missShows[static_cast<std::size_t>(outcome.first)] =
                missShows[static_cast<std::size_t>(outcome.first)] + weight;
            missNotices[static_cast<std::size_t>(outcome.second)] =
                missNotices[static_cast<std::size_t>(outcome.second)] + weight;
        }
        EXPECT_EQ(missShows, o.missShows);
        EXPECT_EQ(missNotices, o.missNotices);
    }
}

TEST(ExactOdds, KakuhenAndReLotterySharesFollowTheSettlement) {
    // A jackpot on whatever the left reel drew, settled, and the re-lottery's symbol shown.
    struct Settled {
        std::int64_t kakuhen, normal, reLotteries;
        bool toKakuhen;      // Tkaku2 will switch kakuhen mode on
        bool kakuhenSymbol;  // what the reels show at the round
        auto operator<=>(const Settled&) const = default;
    };
    const auto settled =
        weigh<Settled>([](GameForm&) {},
                       [](GameForm& f) {
                           Timer4(f);
                           SettleJackpot(f, panel::NormalReachJackpots);
                           if (f.IsEnabled(TimerId::Resel1)) Resel2(f);
                       },
                       [](const GameForm& f) {
                           return Settled{f.number(Date1(panel::KakuhenJackpots)),
                                          f.number(Date1(panel::NormalJackpots)),
                                          f.number(Date1(panel::ReLotteries)),
                                          f.IsEnabled(TimerId::Tkaku2), ShowsKakuhenSymbol(f, 0)};
                       });
    Fraction kakuhen, reLottery;
    for (const auto& [s, weight] : settled) {
        // Each jackpot counts once, as kakuhen exactly when it leads there on a kakuhen symbol.
        EXPECT_EQ(s.kakuhen + s.normal, 1);
        EXPECT_EQ(s.kakuhen == 1, s.toKakuhen);
        EXPECT_EQ(s.toKakuhen, s.kakuhenSymbol);
        if (s.kakuhen == 1) kakuhen = kakuhen + weight;
        if (s.reLotteries == 1) reLottery = reLottery + weight;
    }
    EXPECT_EQ(kakuhen, exactOdds().kakuhenShare);
    EXPECT_EQ(reLottery, exactOdds().reLotteryShare);
}

TEST(ExactOdds, ThePointsChainPaysWhatTheStepsPay) {
    // A spin starts (Timer8) in either mode; a round pays at its end (Hitiv3).
    const auto points = [](int mode, void (*step)(GameForm&)) {
        const auto change =
            weigh<std::int64_t>([mode](GameForm& f) { inMode(f, mode); }, step,
                                [](const GameForm& f) { return f.number(Date1(panel::Points)); });
        EXPECT_EQ(change.size(), 1U);
        return change.begin()->first;
    };
    const ModeChain chain = ModeChain::ofMachine();
    EXPECT_EQ(-points(Normal, Timer8), chain.spinCost);
    EXPECT_EQ(points(Kakuhen, Timer8), 0);
    EXPECT_EQ(points(Normal, Hitiv3), chain.jackpotPoints);
    EXPECT_EQ(points(Kakuhen, Hitiv3), chain.jackpotPoints);
    const ExactOdds& o = exactOdds();
    EXPECT_EQ(chain.pJackpot[Normal], o.jackpotPerSpin[Normal].value());
    EXPECT_EQ(chain.pJackpot[Kakuhen], o.jackpotPerSpin[Kakuhen].value());
    EXPECT_EQ(chain.pKakuhenAfterJackpot, o.kakuhenShare.value());
}

TEST(ExactOdds, FractionsStayExactAndPrintAsTheReportWantsThem) {
    const struct {
        Fraction value;
        const char* reduced;
        const char* overTwenty;
    } cases[] = {
        {Fraction(2, 20), "1/10", "2/20"},
        {Fraction(11, 20), "11/20", "11/20"},
        {Fraction(13, 20) / 3 + Fraction(5, 20), "7/15", "28/60"},
        {Fraction(13, 20) * (1 - Fraction(1, 3)), "13/30", "26/60"},
        {Fraction(-6, -4), "3/2", "30/20"},
        {Fraction(0, 7), "0/1", "0/20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.text(), c.reduced);
        EXPECT_EQ(c.value.textOver(20), c.overTwenty);
    }
    EXPECT_EQ(Fraction(1, 3) - Fraction(1, 3), Fraction(0));
    const Fraction tiny(1, std::int64_t{1} << 40);
    EXPECT_THROW(tiny * tiny, std::overflow_error);
    EXPECT_THROW(Fraction(1, 0), std::domain_error);
}

}  // namespace
}  // namespace forest::sim
