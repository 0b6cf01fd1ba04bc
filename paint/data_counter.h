#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board/element_table.h"
#include "board/timer_engine.h"
#include "paint/primitives.h"
#include "paint/view.h"
#include "records/counter_days.h"

namespace forest::paint {

// The lamp's colours (0xBBGGRR): lit LEDs on a black face, unlit segments faintly there.
namespace lamp_colour {
inline constexpr Colour FaceColour = 0x0C0C0C;
inline constexpr Colour FrameColour = 0x505050;
inline constexpr Colour RuleColour = 0x303030;
inline constexpr Colour LedRed = 0x3030FF;
inline constexpr Colour LedRedOff = 0x10103A;
inline constexpr Colour LedOrange = 0x10A8FF;
inline constexpr Colour LedOrangeOff = 0x08203A;
inline constexpr Colour LedBlue = 0xFFC848;
inline constexpr Colour LedBlueOff = 0x3A2A10;
inline constexpr Colour LedYellow = 0x30E8FF;
inline constexpr Colour LabelColour = 0xB8B8B8;
inline constexpr Colour LegibleLabel = colour::White;
inline constexpr Colour DimColour = 0x484848;
inline constexpr Colour LegibleDim = 0x909090;
inline constexpr Colour ZeroLine = 0x909090;
}  // namespace lamp_colour

// The day the data counter shows (records/counter_days.h says which).
using records::CounterDay;

// The data counter a hall puts beside each machine, drawn in the style of its lamp: LED
// digits and a dot graph on a black face. Its own pixels are Width × Height, placed by a
// view whose origin is its top-left corner and whose scale is the board's, so it is as
// sharp as the board at every zoom. It flashes nothing; in calm mode it is also repainted
// at most once every CalmGap ms, however fast play changes it.
class DataCounter {
  public:
    static constexpr int Width = 236;
    static constexpr int Height = ClientHeightPixels;
    // Canvas slots for its fonts: after the board's elements.
    static constexpr int FirstSlot = ElementCount;
    static constexpr int SlotCount = PanelSlots;
    static constexpr Millis CalmGap = 334;
    // Where things are, in the counter's own pixels.
    static constexpr Rect SinceLastBox{12, 62, Width - 24, 66};  // five large digits
    static constexpr Rect SlumpBox{10, 496, Width - 20, 140};
    static constexpr int HistoryTop = 268, HistoryRow = 19;
    // The lamp of the n-th latest jackpot (from 0), lit in its kind's colour.
    static constexpr Rect historyLamp(int n) {
        return {106, HistoryTop + n * HistoryRow + 1, 44, 16};
    }

    // A different day or summary is painted on the next frame that paints it.
    void show(CounterDay day);
    const CounterDay& day() const { return day_; }
    void setLegible(bool on);
    bool legible() const { return legible_; }
    void setCalm(bool on) { calm_ = on; }
    // On a touch screen the day hints are buttons to tap, with words in place of the arrow
    // keys' hints.
    void setTouch(bool on);
    bool touch() const { return touch_; }
    enum class Hint { Earlier, Later };
    static constexpr Rect EarlierHintBox{6, 657, Width / 2 - 10, 28};
    static constexpr Rect LaterHintBox{Width / 2 + 4, 657, Width / 2 - 10, 28};
    // The hint under a point in the counter's own pixels, if any.
    static std::optional<Hint> hintAt(int x, int y);

    // Whether the counter should be painted at board time `now` (calm mode holds a change back
    // for a while), and when a change held back may be.
    bool due(Millis now) const;
    std::optional<Millis> nextHeldChange() const;
    // Where it lands: its top-left at the view's origin.
    static Rect rect(const View& at);
    // Paints the part of the counter inside `area` (canvas pixels) and counts it as shown
    // at `now`.
    void paint(Canvas& canvas, const View& at, const Rect& area, Millis now);
    // A new scale or canvas: fonts are opened again on the next paint.
    void forgetFonts() { fontsAt_ = 0; }

  private:
    enum class Place { Left, Centre, Right };
    int textPixels(const View& at, int role) const;
    // A text whose top is at `top`, placed by its left, centre or right at x (counter pixels).
    void label(Canvas& canvas, const View& at, int role, std::string_view s, Colour c, int x,
               int top, Place place) const;
    Colour labelColour() const;
    Colour dimColour() const;
    void paintFace(Canvas& canvas, const View& at) const;
    void paintCounts(Canvas& canvas, const View& at) const;
    void paintHistory(Canvas& canvas, const View& at) const;
    void paintSlump(Canvas& canvas, const View& at) const;

    CounterDay day_;    // to show
    CounterDay drawn_;  // shown
    bool legible_ = false;
    bool drawnLegible_ = false;
    bool calm_ = false;
    bool touch_ = false;
    bool drawnTouch_ = false;
    bool pending_ = true;
    Millis paintedAt_ = -CalmGap;
    double fontsAt_ = 0;  // the scale the slots' fonts were opened at, and in which mode
    bool fontsLegible_ = false;
};

// The counter's words.
namespace counter_text {
inline constexpr std::string_view Data = "データ";
inline constexpr std::string_view Today = "本日";
inline constexpr std::string_view DaysAgo = "日前";  // after a number: "3日前"
inline constexpr std::string_view SinceLastJackpot = "大当り後スタート";
inline constexpr std::string_view TotalStarts = "総スタート";
inline constexpr std::string_view Jackpots = "大当り";
inline constexpr std::string_view Kakuhen = "確変";
inline constexpr std::string_view Normal = "通常";
inline constexpr std::string_view Chain = "連";  // after a number: "2連"
inline constexpr std::string_view History = "大当り履歴";
inline constexpr std::string_view Slump = "スランプ";
inline constexpr std::string_view RangeTo = "〜";       // between two numbers: "0〜100"
inline constexpr std::string_view Starts = "スタート";  // after a number of spins
inline constexpr std::string_view EarlierHint = "←前日";
inline constexpr std::string_view LaterHint = "翌日→";
inline constexpr std::string_view EarlierTap = "前日を見る";  // the hints on a touch screen
inline constexpr std::string_view LaterTap = "翌日を見る";
}  // namespace counter_text

// What the counter shows, in words for a screen reader: the day, the spins since the last
// jackpot, the day's spins and jackpots, the last jackpots and the slump's last, highest and
// lowest points. brief: the figures alone, as the player asks for them.
std::string counterWords(const CounterDay& day, bool brief);

// Every text the counter sets besides numbers and dates: the page's fonts must hold them.
inline constexpr std::array CounterTexts{counter_text::Data,        counter_text::Today,
                                         counter_text::DaysAgo,     counter_text::SinceLastJackpot,
                                         counter_text::TotalStarts, counter_text::Jackpots,
                                         counter_text::Kakuhen,     counter_text::Normal,
                                         counter_text::Chain,       counter_text::History,
                                         counter_text::Slump,       counter_text::RangeTo,
                                         counter_text::Starts,      counter_text::EarlierHint,
                                         counter_text::LaterHint,   counter_text::EarlierTap,
                                         counter_text::LaterTap};

}  // namespace forest::paint
