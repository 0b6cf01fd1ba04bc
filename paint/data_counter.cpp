/*
 * Draws the lamp panel that shows one day's figures, and puts the same figures into words. The
 * setters only record news: show(), setLegible() and setTouch() store the wanted state and raise
 * pending_. paint() copies that state into the drawn_ members when the whole panel is repainted
 * and due() agrees, and the painting methods read those copies alone, so a partial repaint matches
 * what is already on screen. Positions are in the counter's own pixels and pass through the view
 * on their way to the canvas. counterWords() stands apart from this: it reads the day it is given
 * and holds nothing back.
 */
#include "paint/data_counter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace forest::paint {

namespace {

using namespace lamp_colour;

// The counter's fonts, by slot after the board's.
constexpr std::string_view Gothic = "ＭＳ Ｐゴシック";
// Each role is both an index into Fonts and an offset from FirstSlot on the canvas, so the order
// here and the rows of Fonts must stay in step, and a fifth role would need a larger PanelSlots.
enum FontRole { Title, Label, Small, Tiny };
constexpr std::array<FontSpec, DataCounter::SlotCount> Fonts{
    FontSpec{Gothic, 14.25, 19, true, false},
    FontSpec{Gothic, 9.75, 13, true, false},
    FontSpec{Gothic, 9, 12, true, false},
    FontSpec{Gothic, 8.25, 11, false, false},
};
// Legible mode sets every text a little larger.
constexpr int LegibleGrowth = 2;

using namespace counter_text;

// Segments a to g of a seven-segment digit, bit 0 = a.
constexpr std::array<std::uint8_t, 10> SegmentsOf{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                  0x6D, 0x7D, 0x07, 0x7F, 0x6F};
// Bit 6 alone, which is segment g, the middle bar.
constexpr std::uint8_t MinusSegments = 0x40;

// One seven-segment digit in a box of surface pixels: lit segments in `on`, the rest in `off`.
void digit(Canvas& canvas, const Rect& box, std::uint8_t lit, Colour on, Colour off) {
    // Bars are a tenth of the height, rounded, and at least one pixel so that a tiny digit still
    // shows: a height of 66 gives 7, a height of 14 gives 1.
    const int t = std::max(1, (box.h + 5) / 10);
    const int x = box.x, y = box.y, w = box.w, h = box.h;
    // Top of the middle bar. With h = 66 and t = 7 it lies 29 below y, which leaves 22 rows for
    // the upper uprights and 23 for the lower: an odd row goes to the lower half.
    const int mid = y + (h - t) / 2;
    // The order must follow the bits of `lit`. The bars meet without overlapping, the flat ones
    // being inset by t at both ends, so an unlit segment painted later does not cut into a lit
    // one.
    const std::array<Rect, 7> segment{
        Rect{x + t, y, w - 2 * t, t},                      // a
        Rect{x + w - t, y + t, t, mid - y - t},            // b
        Rect{x + w - t, mid + t, t, y + h - t - mid - t},  // c
        Rect{x + t, y + h - t, w - 2 * t, t},              // d
        Rect{x, mid + t, t, y + h - t - mid - t},          // e
        Rect{x, y + t, t, mid - y - t},                    // f
        Rect{x + t, mid, w - 2 * t, t},                    // g
    };
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const bool isLit = (lit >> i) & 1U;
        canvas.fill(segment[i], isLit ? on : off);
    }
}

// A number in `places` seven-segment digits, right-aligned in a box of counter pixels: the
// unused places show their unlit segments, as a hall's lamp does. A number too long for its
// places shows its last ones after a minus-like bar, never a wrong short number.
void digits(Canvas& canvas, const View& at, const Rect& box, std::int64_t value, int places,
            Colour on, Colour off) {
    std::string shown = std::to_string(value < 0 ? -value : value);
    if (value < 0) shown.insert(shown.begin(), '-');
    // A text longer than `places` gets more cells instead of losing characters: 123456 in 5 places
    // is drawn as six narrower digits. The minus sign takes a cell too.
    const int n = std::max(places, static_cast<int>(shown.size()));
    const int gap = std::max(1, box.h / 8);
    // For the large box, 212 by 66 with 5 places, the gap is 8 and each digit (212 - 32) / 5 = 36
    // wide. Any remainder of the division stays empty at the right edge.
    const int w = (box.w - gap * (n - 1)) / n;
    const int pad = n - static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        const Rect cell = at.rect({box.x + i * (w + gap), box.y, w, box.h});
        std::uint8_t lit = 0;
        // Cells before `pad` keep lit = 0 and show only their unlit segments: 42 in 5 places has
        // pad = 3, so cells 3 and 4 carry the digits.
        if (i >= pad) {
            const char c = shown[static_cast<std::size_t>(i - pad)];
            lit = c == '-' ? MinusSegments : SegmentsOf[static_cast<std::size_t>(c - '0')];
        }
        digit(canvas, cell, lit, on, off);
    }
}

// A nice round bound at or above v: 1, 2 or 5 times a power of ten, at least `least`.
std::int64_t roundBound(std::int64_t v, std::int64_t least) {
    // b stays at `least` and is returned only when v does not exceed it; otherwise the loop ends
    // by returning the first, hence smallest, candidate that fits. With least = 500, v = 300 gives
    // 500, v = 600 gives 1000 and v = 1200 gives 2000. A positive `least` keeps the result
    // positive, which paintSlump() needs because it divides by it.
    std::int64_t b = least;
    for (std::int64_t p = 1; b < v; p *= 10) {
        for (const std::int64_t m : {1, 2, 5}) {
            if (m * p >= v && m * p >= least) return m * p;
        }
    }
    return b;
}

// Adds the plus that to_string leaves out; zero gets no sign.
std::string signedNumber(std::int64_t v) {
    std::string out = v > 0 ? "+" : "";
    out += std::to_string(v);
    return out;
}

// "12/15" of "2026-12-15".
std::string monthDay(const std::string& day) {
    // Only the length is checked: a text of any other length, an empty one included, is shown as
    // it is.
    if (day.size() != 10) return day;
    // Drops a leading zero, so "2026-03-07" becomes "3/7".
    auto part = [&](std::size_t at) {
        return day[at] == '0' ? day.substr(at + 1, 1) : day.substr(at, 2);
    };
    return part(5) + "/" + part(8);
}

}  // namespace

// An equal day raises nothing, so callers may pass the current day as often as they like without
// causing a repaint.
void DataCounter::show(CounterDay day) {
    if (day == day_) return;
    day_ = std::move(day);
    pending_ = true;
}

// Zeroing fontsAt_ makes the next paint open the fonts again, but their size follows
// drawnLegible_, so the texts grow only with the paint that takes up the news.
void DataCounter::setLegible(bool on) {
    if (on == legible_) return;
    legible_ = on;
    fontsAt_ = 0;
    pending_ = true;
}

void DataCounter::setTouch(bool on) {
    if (on == touch_) return;
    touch_ = on;
    pending_ = true;
}

// Left and top edges count as inside, right and bottom ones do not. The boxes cover x from 6 to
// 113 and from 122 to 229, so a point in the strip between them hits neither. The touch setting is
// not consulted here; that is up to the caller.
std::optional<DataCounter::Hint> DataCounter::hintAt(int x, int y) {
    const auto inside = [&](const Rect& r) {
        return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
    };
    if (inside(EarlierHintBox)) return Hint::Earlier;
    if (inside(LaterHintBox)) return Hint::Later;
    return std::nullopt;
}

// paintedAt_ starts at -CalmGap, so the first paint is due even at time 0 in calm mode. After news
// taken at 1000, the next is due from 1334.
bool DataCounter::due(Millis now) const {
    return pending_ && (!calm_ || now - paintedAt_ >= CalmGap);
}

// Without calm mode a pending change is not held, so there is no time to report. The time returned
// may already have passed if no full paint has come since.
std::optional<Millis> DataCounter::nextHeldChange() const {
    if (!pending_ || !calm_) return std::nullopt;
    return paintedAt_ + CalmGap;
}

Rect DataCounter::rect(const View& at) {
    return at.rect({0, 0, Width, Height});
}

// News is taken up only when `area` covers the whole counter, so a caller that finds due() true
// must damage all of rect(), or the change stays pending. paintedAt_ moves only then, so partial
// repaints do not lengthen the calm wait.
void DataCounter::paint(Canvas& canvas, const View& at, const Rect& area, Millis now) {
    const Rect whole = rect(at);
    const Rect part = intersection(area, whole);
    if (part.empty()) return;
    // A part repainted for the board's sake shows what was shown; the whole shows the news.
    if (part == whole && due(now)) {
        // These copies come before the font check below, which depends on drawnLegible_.
        drawn_ = day_;
        drawnLegible_ = legible_;
        drawnTouch_ = touch_;
        pending_ = false;
        paintedAt_ = now;
    }
    // Fonts depend on the scale and on the mode drawn; both are remembered so that ordinary frames
    // skip the reopening.
    if (fontsAt_ != at.scale || fontsLegible_ != drawnLegible_) {
        for (int r = 0; r < SlotCount; ++r) {
            const FontSpec& f = Fonts[static_cast<std::size_t>(r)];
            canvas.setFont(FirstSlot + r, f,
                           at.pixels(f.pixels + (drawnLegible_ ? LegibleGrowth : 0)));
        }
        fontsAt_ = at.scale;
        fontsLegible_ = drawnLegible_;
    }
    // Each painter draws its full section and leaves the cutting to this clip. paintFace() must
    // come first, since it fills the background that the others draw on.
    canvas.beginClip(part);
    paintFace(canvas, at);
    paintCounts(canvas, at);
    paintHistory(canvas, at);
    paintSlump(canvas, at);
    canvas.endClip();
}

// Must give the same size as the setFont() call in paint(), because label() derives the baseline
// from it.
int DataCounter::textPixels(const View& at, int role) const {
    return at.pixels(Fonts[static_cast<std::size_t>(role)].pixels +
                     (drawnLegible_ ? LegibleGrowth : 0));
}

// The width is measured on the canvas and subtracted after x has been scaled, so right-aligned and
// centred texts fit the glyphs as rendered at this zoom.
void DataCounter::label(Canvas& canvas, const View& at, int role, std::string_view s, Colour c,
                        int x, int top, Place align) const {
    if (s.empty()) return;
    const int slot = FirstSlot + role;
    const int px = textPixels(at, role);
    int left = at.x(x);
    if (align != Place::Left) {
        const int w = canvas.textWidth(slot, s, c);
        left = align == Place::Right ? left - w : left - w / 2;
    }
    canvas.text(slot, s, c, left, at.y(top) + emAscent(px), rect(at));
}

// Follows the mode drawn, not the mode wanted, so colours and font sizes change in the same frame.
Colour DataCounter::labelColour() const {
    return drawnLegible_ ? LegibleLabel : LabelColour;
}

Colour DataCounter::dimColour() const {
    return drawnLegible_ ? LegibleDim : DimColour;
}

void DataCounter::paintFace(Canvas& canvas, const View& at) const {
    const Rect whole = rect(at);
    const int u = at.line();
    canvas.fill(whole, FaceColour);
    canvas.fill({whole.x, whole.y, whole.w, u}, FrameColour);
    canvas.fill({whole.x, whole.y + whole.h - u, whole.w, u}, FrameColour);
    canvas.fill({whole.x, whole.y, u, whole.h}, FrameColour);
    canvas.fill({whole.x + whole.w - u, whole.y, u, whole.h}, FrameColour);

    // The title, and the day shown: today, or how many days back.
    label(canvas, at, Title, Data, LedOrange, 10, 9, Place::Left);
    const std::string when =
        drawn_.daysBack == 0 ? std::string(Today) : std::to_string(drawn_.daysBack).append(DaysAgo);
    label(canvas, at, Title, when + " " + monthDay(drawn_.summary.day), colour::White, Width - 10,
          9, Place::Right);
    canvas.fill(at.rect({8, 36, Width - 16, 1}), RuleColour);

    // Where the arrow keys lead, lit when they lead anywhere; on a touch screen two framed
    // buttons to tap instead.
    const Colour earlier = drawn_.earlier ? labelColour() : dimColour();
    const Colour later = drawn_.later ? labelColour() : dimColour();
    if (!drawnTouch_) {
        label(canvas, at, Small, EarlierHint, earlier, 10, 664, Place::Left);
        label(canvas, at, Small, LaterHint, later, Width - 10, 664, Place::Right);
        return;
    }
    // The frame is drawn on the same box that hintAt() tests, so the visible button is the area
    // that reacts. The 12 is the Small font's height before legible growth: (28 - 12) / 2 puts the
    // words 8 below the top.
    const auto hint = [&](const Rect& box, std::string_view words, Colour c) {
        const Rect r = at.rect(box);
        canvas.fill({r.x, r.y, r.w, u}, c);
        canvas.fill({r.x, r.y + r.h - u, r.w, u}, c);
        canvas.fill({r.x, r.y, u, r.h}, c);
        canvas.fill({r.x + r.w - u, r.y, u, r.h}, c);
        label(canvas, at, Small, words, c, box.x + box.w / 2, box.y + (box.h - 12) / 2,
              Place::Centre);
    };
    hint(EarlierHintBox, EarlierTap, earlier);
    hint(LaterHintBox, LaterTap, later);
}

void DataCounter::paintCounts(Canvas& canvas, const View& at) const {
    const records::DaySummary& s = drawn_.summary;
    // The spins since the last jackpot, the figure a player reads first.
    label(canvas, at, Label, SinceLastJackpot, labelColour(), 10, 44, Place::Left);
    digits(canvas, at, SinceLastBox, s.spinsSinceLastJackpot, 5, LedRed, LedRedOff);

    label(canvas, at, Label, TotalStarts, labelColour(), 10, 146, Place::Left);
    digits(canvas, at, {Width - 12 - 110, 142, 110, 24}, s.spins, 5, LedOrange, LedOrangeOff);

    label(canvas, at, Label, Jackpots, labelColour(), 10, 178, Place::Left);
    // The total is summed here from the two kinds shown below it, so the three figures agree.
    digits(canvas, at, {Width - 12 - 110, 174, 110, 24}, s.kakuhenJackpots + s.normalJackpots, 5,
           LedOrange, LedOrangeOff);

    label(canvas, at, Label, Kakuhen, LedRed, 10, 210, Place::Left);
    digits(canvas, at, {52, 206, 56, 24}, s.kakuhenJackpots, 3, LedRed, LedRedOff);
    label(canvas, at, Label, Normal, LedBlue, 124, 210, Place::Left);
    digits(canvas, at, {Width - 12 - 56, 206, 56, 24}, s.normalJackpots, 3, LedBlue, LedBlueOff);
    canvas.fill(at.rect({8, 240, Width - 16, 1}), RuleColour);
}

void DataCounter::paintHistory(Canvas& canvas, const View& at) const {
    label(canvas, at, Label, History, labelColour(), 10, 248, Place::Left);
    const auto& lines = drawn_.summary.lastJackpots;
    for (int i = 0; i < static_cast<int>(records::DaySummary::LastJackpots); ++i) {
        const int y = HistoryTop + i * HistoryRow;
        label(canvas, at, Small, std::to_string(i + 1), dimColour(), 26, y + 2, Place::Right);
        if (i >= static_cast<int>(lines.size())) {
            // Lit and unlit colours are the same here, so the 0 passed in cannot be read and the
            // row looks like a lamp that is off.
            digits(canvas, at, {34, y + 2, 62, 14}, 0, 5, LedOrangeOff, LedOrangeOff);
            continue;
        }
        const records::JackpotLine& j = lines[static_cast<std::size_t>(i)];
        const Colour c = j.kakuhenAfter ? LedRed : LedBlue;
        const Colour off = j.kakuhenAfter ? LedRedOff : LedBlueOff;
        digits(canvas, at, {34, y + 2, 62, 14}, j.spinsTook, 5, c, off);
        // Its kind on a lamp of its own colour.
        const Rect lamp = at.rect(historyLamp(i));
        canvas.fill(lamp, c);
        const std::string_view kind = j.kakuhenAfter ? Kakuhen : Normal;
        // 128 is the middle of the lamp: 106 + 44 / 2.
        label(canvas, at, Small, kind, colour::Black, 128, y + 2, Place::Centre);
        // A jackpot won in kakuhen mode continues a chain: its place in it.
        if (j.chain >= 2)
            label(canvas, at, Small, std::to_string(j.chain).append(Chain), LedYellow, Width - 12,
                  y + 2, Place::Right);
    }
    // The ten rows are written out here, while the loop runs to LastJackpots; a change in the
    // number of rows has to reach both. The rule falls at 268 + 190 + 4 = 462, above the slump
    // heading at 478.
    canvas.fill(at.rect({8, HistoryTop + 10 * HistoryRow + 4, Width - 16, 1}), RuleColour);
}

void DataCounter::paintSlump(Canvas& canvas, const View& at) const {
    const auto& points = drawn_.summary.slump;
    const Rect box = SlumpBox;
    label(canvas, at, Label, Slump, labelColour(), 10, 478, Place::Left);

    // The largest distance from zero on either side sets one bound for both, which keeps the zero
    // line in the middle: extremes of +1200 and -300 give a scale from +2000 to -2000.
    std::int64_t high = 0, lastSpin = 0;
    for (const records::SlumpPoint& p : points) {
        high = std::max(high, p.points < 0 ? -p.points : p.points);
        lastSpin = std::max(lastSpin, p.spin);
    }
    const std::int64_t bound = roundBound(high, 500);
    const std::int64_t spins = roundBound(lastSpin, 100);
    label(canvas, at, Tiny, signedNumber(bound), dimColour(), Width - 10, 480, Place::Right);

    const Rect area = at.rect(box);
    canvas.fill(area, colour::Black);
    const int u = at.line();
    // The zero line, dotted.
    const int zeroY = area.y + area.h / 2;
    for (int x = area.x; x < area.x + area.w; x += 4 * u)
        canvas.fill({x, zeroY, 2 * u, u}, ZeroLine);

    // The curve as a column of lit pixels for every pixel column it crosses.
    const int weight = drawnLegible_ ? 2 * u : u;
    // The stroke's weight is taken off the width so that the last point's column still ends inside
    // the box: 216 wide with weight 1, spin 50 of 100 lands at 50 * 215 / 100 = 107.
    const auto toX = [&](std::int64_t spin) {
        return area.x + static_cast<int>(spin * (area.w - weight) / spins);
    };
    // Canvas rows grow downwards, so a gain is subtracted from zeroY. The product is taken in 64
    // bits before the division.
    const auto toY = [&](std::int64_t pts) {
        const std::int64_t half = (area.h - weight) / 2;
        return zeroY - static_cast<int>(pts * half / bound);
    };
    // Lowest and highest row marked per pixel column. The starting pair has lo above hi, which is
    // how the drawing loop recognises a column without a curve.
    std::vector<std::pair<int, int>> column(static_cast<std::size_t>(std::max(area.w, 0)),
                                            {INT32_MAX, INT32_MIN});
    const auto mark = [&](int x, int y) {
        // std::clamp needs its upper limit not to be below the lower one, so a box without width
        // has to leave first.
        if (area.w <= 0) return;
        const int i = std::clamp(x - area.x, 0, area.w - 1);
        auto& [lo, hi] = column[static_cast<std::size_t>(i)];
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int x1 = toX(points[i].spin), y1 = toY(points[i].points);
        mark(x1, y1);
        if (i == 0) continue;
        const int x0 = toX(points[i - 1].spin), y0 = toY(points[i - 1].points);
        mark(x0, y0);
        // Each column it crosses reaches to where the next begins: no gaps, however steep.
        const auto yAt = [&](int x) { return y0 + (y1 - y0) * (x - x0) / std::max(1, x1 - x0); };
        // From (10, 50) to (12, 40), column 10 covers rows 50 to 45 and column 11 rows 45 to 40.
        // When both points fall in one column this loop does not run, and the two marks above
        // already span the vertical stroke.
        for (int x = x0; x < x1; ++x) {
            mark(x, yAt(x));
            mark(x, yAt(x + 1));
        }
    }
    for (int i = 0; i < area.w; ++i) {
        const auto [lo, hi] = column[static_cast<std::size_t>(i)];
        // Adding the weight gives a flat stretch, where lo equals hi, its full thickness.
        if (lo <= hi) canvas.fill({area.x + i, lo, weight, hi - lo + weight}, LedYellow);
    }
    label(canvas, at, Tiny, signedNumber(-bound), dimColour(), Width - 10, 640, Place::Right);
    // The spins along the bottom as a range with its unit: beside the points' "-500" a bare
    // "100" read as one scale running from one to the other.
    label(canvas, at, Tiny,
          "0" + std::string(RangeTo) + std::to_string(spins) + std::string(Starts), dimColour(), 10,
          640, Place::Left);
}

// The brief form drops the heading, the date, the history and the slump, leaving for instance
// "本日の大当り後スタート 12、総スタート 300、大当り 3回（確変 2、通常 1）。"
std::string counterWords(const CounterDay& day, bool brief) {
    using namespace counter_text;
    const records::DaySummary& s = day.summary;
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    const std::string when =
        day.daysBack == 0 ? std::string(Today) : n(day.daysBack) + std::string(DaysAgo);
    const std::string jackpots = std::string(Jackpots) + " " +
                                 n(s.kakuhenJackpots + s.normalJackpots) + "回（" +
                                 std::string(Kakuhen) + " " + n(s.kakuhenJackpots) + "、" +
                                 std::string(Normal) + " " + n(s.normalJackpots) + "）";
    std::string w = brief ? "" : std::string(Data) + " ";
    w += when + (brief ? "の" : " " + s.day + "。");
    w += std::string(SinceLastJackpot) + " " + n(s.spinsSinceLastJackpot) + "、";
    w += std::string(TotalStarts) + " " + n(s.spins) + "、" + jackpots + "。";
    if (brief) return w;
    if (!s.lastJackpots.empty()) {
        w += std::string(History) + "：";
        for (std::size_t i = 0; i < s.lastJackpots.size(); ++i) {
            const records::JackpotLine& l = s.lastJackpots[i];
            if (i > 0) w += "、";
            w += n(l.spinsTook) + std::string(Starts) + " " +
                 std::string(l.kakuhenAfter ? Kakuhen : Normal);
            if (l.chain > 1) w += " " + n(l.chain) + std::string(Chain);
        }
        w += "。";
    }
    // A single point makes no curve, so it is left out. Both extremes start from 0, so a day that
    // only gains reports a lowest of 0; unlike the graph's bound, `high` here ignores losses.
    if (s.slump.size() > 1) {
        std::int64_t high = 0, low = 0;
        for (const records::SlumpPoint& p : s.slump) {
            high = std::max(high, p.points);
            low = std::min(low, p.points);
        }
        w += std::string(Slump) + "：" + n(s.slump.back().points) + "（最高 " + n(high) +
             "、最低 " + n(low) + "）。";
    }
    return w;
}

}  // namespace forest::paint
