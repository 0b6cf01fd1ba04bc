#include "app/sim/outcome.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/sim/spin_book.h"
#include "board/game_form.h"
#include "board/numeric_text.h"
#include "board/odds.h"
#include "board/panel.h"
#include "board/random.h"

namespace forest::sim {

namespace {

using odds::JackpotShow;
using odds::MissShow;
using odds::NoticeRule;

// The strip as the reels see it: which stops show the same caption, and which symbols are
// coloured unlike the first one (a jackpot on them leads to kakuhen mode).
struct Strip {
    std::array<int, odds::StripLength> captionOf{};
    std::array<bool, odds::StripLength> kakuhen{};

    Strip() {
        for (int i = 0; i < odds::StripLength; ++i) {
            const auto& spec = GameForm::spec(Youso(i));
            captionOf[static_cast<std::size_t>(i)] = i;
            for (int j = 0; j < i; ++j) {
                if (GameForm::spec(Youso(j)).caption == spec.caption) {
                    captionOf[static_cast<std::size_t>(i)] = j;
                    break;
                }
            }
            kakuhen[static_cast<std::size_t>(i)] = spec.fore != GameForm::spec(Youso(0)).fore;
        }
    }
};

const Strip& strip() {
    static const Strip s;
    return s;
}

// The generator of SeededRandom, inline: 53 bits of a 64-bit Mersenne Twister. The state is
// refilled by branch-free loops the compiler can vectorise; half the outcome engine's time
// went into the library's refill. The equality test holds it to std::mt19937_64.
class InlineSeeded {
  public:
    explicit InlineSeeded(std::uint64_t seed) {
        x_[0] = seed;
        for (std::size_t i = 1; i < N; ++i) {
            x_[i] = 6364136223846793005ULL * (x_[i - 1] ^ (x_[i - 1] >> 62)) + i;
        }
    }
    double uniform() {
        if (next_ == N) [[unlikely]]
            refill();
        std::uint64_t y = x_[next_++];
        y ^= (y >> 29) & 0x5555555555555555ULL;
        y ^= (y << 17) & 0x71D67FFFEDA60000ULL;
        y ^= (y << 37) & 0xFFF7EEE000000000ULL;
        y ^= y >> 43;
        return static_cast<double>(y >> 11) * 0x1.0p-53;
    }

  private:
    static constexpr std::size_t N = 312, M = 156;
    static constexpr std::uint64_t Upper = ~0ULL << 31, Lower = ~Upper;
    static constexpr std::uint64_t MatrixA = 0xB5026F5AA96619E9ULL;

    static std::uint64_t twist(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
        const std::uint64_t y = (a & Upper) | (b & Lower);
        return c ^ (y >> 1) ^ ((0 - (y & 1)) & MatrixA);
    }
    void refill() {
        for (std::size_t i = 0; i < N - M; ++i) x_[i] = twist(x_[i], x_[i + 1], x_[i + M]);
        for (std::size_t i = N - M; i < N - 1; ++i) {
            x_[i] = twist(x_[i], x_[i + 1], x_[i + M - N]);
        }
        x_[N - 1] = twist(x_[N - 1], x_[0], x_[M - 1]);
        next_ = 0;
    }

    std::array<std::uint64_t, N> x_{};
    std::size_t next_ = N;
};

// The points and the panel's counters, as the steps keep them.
struct Panel {
    std::array<std::int64_t, PanelSize> number{};

    Panel() {
        for (int i = 0; i < PanelSize; ++i) {
            number[static_cast<std::size_t>(i)] = readNumber(GameForm::spec(Date1(i)).caption);
        }
    }
    void bump(int i) { add(i, 1); }
    // The steps' saturating sum, inline: it runs on every spin.
    void add(int i, std::int64_t d) {
        auto& n = number[static_cast<std::size_t>(i)];
        if (__builtin_add_overflow(n, d, &n)) [[unlikely]] {
            n = d > 0 ? std::numeric_limits<std::int64_t>::max()
                      : std::numeric_limits<std::int64_t>::min();
        }
    }
    std::int64_t& operator[](int i) { return number[static_cast<std::size_t>(i)]; }
};

// Hooks with nothing to do: what a session needs of the events is only the spin's end.
struct NoEvents {
    void spinStarted(int) {}
    void reach(int) {}
    void jackpotDrawn() {}
    void jackpotShown(JackpotShow, odds::Notice) {}
    void missShown(MissShow, odds::Notice) {}
    void reLottery() {}
};

// One machine, spin after spin, on the draws of `Source`.
template <class Source>
class OutcomeMachine {
  public:
    explicit OutcomeMachine(Source& source) : source_(source) {}

    // Plays one spin from its Timer8 to the enabling of the next one. Returns whether the
    // spin won a jackpot. `Events` hears what the machine engine's observer hears, in order.
    template <class Events>
    bool spin(Events& events) {
        // Timer8
        panel_.bump(panel::Spins);
        panel_.bump(panel::DrySpins);
        const int mode = kakuhen_ ? odds::KakuhenMode : odds::NormalMode;
        if (!kakuhen_) {
            panel_.add(panel::Points, -odds::NormalSpinCost);
        }
        events.spinStarted(mode);
        if (scenery_) {  // Selepic
            draw(10);
            scenery_ = false;
        }
        // Timer4, Timer5
        const int left = draw(odds::StripLength);
        const int right = draw(odds::CopyDraw[static_cast<std::size_t>(mode)]) == odds::CopyValue
                              ? left
                              : draw(odds::StripLength);
        const Strip& s = strip_;
        if (s.captionOf[static_cast<std::size_t>(left)] !=
            s.captionOf[static_cast<std::size_t>(right)]) {
            draw(odds::StripLength);  // Timer6
            return false;
        }
        // Timer7
        const bool jackpot = draw(odds::LotteryDraw[static_cast<std::size_t>(mode)]) == 0;
        events.reach(mode);
        scenery_ = true;
        if (jackpot) {
            hit(events, left);
        } else {
            out(events);
        }
        return jackpot;
    }

    bool kakuhen() const { return kakuhen_; }
    Panel& panel() { return panel_; }

  private:
    int draw(int n) {
        const double x = n * source_.uniform();
        // Truncation is the floor for the usual [0, 1); other values keep the machine's floor.
        int k = x >= 0 ? static_cast<int>(x) : static_cast<int>(std::floor(x));
        if (k < 0) k = 0;
        if (k >= n) k = n - 1;
        return k;
    }

    odds::Notice notice(NoticeRule rule) {
        switch (rule) {
            case NoticeRule::IonByDraw:
                return draw(odds::NoticeDraw) == odds::IonValue ? odds::Notice::Ion
                                                                : odds::Notice::None;
            case NoticeRule::Ion:
                return odds::Notice::Ion;
            case NoticeRule::Group:
                break;
        }
        return odds::Notice::Group;
    }

    // IonT1 shows a random ion every 130 ms of the notice's 2000.
    void ionNotice(odds::Notice n) {
        if (n != odds::Notice::Ion) return;
        for (int i = 0; i < IonDraws; ++i) draw(5);
    }

    template <class Events>
    void hit(Events& events, int left) {
        draw(odds::PremonitionDraw);
        const auto show =
            static_cast<JackpotShow>(odds::showOf(draw(odds::ShowDraw), odds::JackpotShowLast));
        const odds::Notice n = notice(odds::JackpotShowNotice[static_cast<std::size_t>(show)]);
        int tally = panel::NormalReachJackpots;
        switch (show) {
            case JackpotShow::Normal:
                break;
            case JackpotShow::StopAndRevive:
                draw(odds::StripLength);
                break;
            case JackpotShow::Super:
                tally = panel::SuperReachJackpots;
                break;
            case JackpotShow::NearMissRevive:
                draw(odds::NearMissDraw);
                tally = panel::SuperReachJackpots;
                break;
            case JackpotShow::GroupSuper:
                tally = panel::GroupSuperJackpots;
                break;
            case JackpotShow::GroupNearMiss:
                draw(odds::NearMissDraw);
                tally = panel::GroupSuperJackpots;
                break;
        }
        events.jackpotDrawn();
        ionNotice(n);
        events.jackpotShown(show, n);
        // The settlement.
        if (strip_.kakuhen[static_cast<std::size_t>(left)]) {
            panel_.bump(panel::KakuhenJackpots);
            panel_.bump(tally);
            kakuhen_ = true;
        } else if (draw(odds::ReLotteryDraw) != odds::ReLotteryValue) {
            panel_.bump(panel::NormalJackpots);
            panel_.bump(tally);
            kakuhen_ = false;
        } else {
            panel_.bump(panel::KakuhenJackpots);
            panel_.bump(tally);
            panel_.bump(panel::ReLotteries);
            events.reLottery();                                     // Resel1
            draw(static_cast<int>(odds::ReLotterySymbols.size()));  // Resel2
            kakuhen_ = true;
        }
        // Hitiv3: the round pays.
        panel_[panel::DrySpins] = 0;
        panel_.add(panel::Points, odds::JackpotPoints);
    }

    template <class Events>
    void out(Events& events) {
        const auto show =
            static_cast<MissShow>(odds::showOf(draw(odds::ShowDraw), odds::MissShowLast));
        const odds::Notice n = notice(odds::MissShowNotice[static_cast<std::size_t>(show)]);
        int tally = panel::NormalReachMisses;
        switch (show) {
            case MissShow::Normal:
                // The target is drawn whatever it is; only its index changes, not the draws.
                draw(odds::StripLength);
                break;
            case MissShow::Super:
                draw(odds::NearMissDraw);
                tally = panel::SuperReachMisses;
                break;
            case MissShow::Group:
                draw(odds::NearMissDraw);
                tally = panel::GroupSuperMisses;
                break;
        }
        ionNotice(n);
        events.missShown(show, n);
        panel_.bump(tally);
    }

    // IonT1 fires at 130, 260, ... 1950 ms; IonT2 stops it at 2000.
    static constexpr int IonDraws = 2000 / 130;

    Source& source_;
    const Strip strip_ = strip();
    Panel panel_;
    bool kakuhen_ = false;
    bool scenery_ = false;  // Selepic is due with the next Timer8
};

template <class Source>
Tally play(Source& source, const RunOptions& options) {
    Tally tally;
    tally.jobs = 1;
    SpinBook events(tally, options);
    OutcomeMachine<Source> machine(source);
    if (options.spins > 0) {
        try {
            while (true) {
                machine.spin(events);
                if (events.spinEnded([&machine] { return machine.panel()[panel::Points]; })) break;
            }
        } catch (const DrawsExhausted&) {
            tally.stopped = "the draws ran out";
        }
    }
    // Between spins unless the draws ran out, which only happens within one.
    events.finish(!tally.stopped.empty(), machine.kakuhen());
    tally.jobSpins.push_back(tally.spinsEnded);
    for (int i = 0; i < PanelSize; ++i) {
        const std::int64_t n = machine.panel()[i];
        tally.panelNumber[static_cast<std::size_t>(i)] = n;
        tally.panelText[static_cast<std::size_t>(i)] = GameForm::spec(Date1(i)).caption;
    }
    // The counters' captions are their numbers; the description labels keep theirs.
    for (const panel::Row& row : panel::Rows) {
        tally.panelText[static_cast<std::size_t>(row.counter)] =
            writeNumber(tally.panelNumber[static_cast<std::size_t>(row.counter)]);
    }
    return tally;
}

}  // namespace

Tally runOutcome(RandomSource& random, const RunOptions& options) {
    if (auto* scripted = dynamic_cast<ScriptedRandom*>(&random)) {
        Tally t = play(*scripted, options);
        t.draws = scripted->used();
        return t;
    }
    return play(random, options);
}

Tally runOutcomeSeeded(std::uint64_t seed, const RunOptions& options) {
    InlineSeeded source(seed);
    return play(source, options);
}

SessionResult playOutcomeSession(std::uint64_t seed, std::uint64_t spins) {
    InlineSeeded source(seed);
    OutcomeMachine<InlineSeeded> machine(source);
    NoEvents events;
    SessionMeter meter;
    for (std::uint64_t i = 0; i < spins; ++i) {
        const bool jackpot = machine.spin(events);
        meter.spinEnded(machine.panel()[panel::Points], jackpot);
    }
    return meter.result();
}

}  // namespace forest::sim
