/*
 * Draws the points after each spin as one 960 by 540 SVG picture, returned as a string. plotOf
 * first fixes the axes from the whole series, and the drawing steps share that Plot, so bands,
 * grid, line and markers agree on where a spin lies. SVG paints later elements over earlier ones,
 * so the order in which slumpSvg appends the parts is their stacking order. Entry i of the series
 * ends at x = i + 1, because x = 0 is the start, before any spin.
 */
#include "app/sim/slump_svg.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/sim/report_parts.h"

namespace forest::sim {

namespace {

// The header writes 960 and 540 as literals in its SVG text, so a new size has to be changed there
// as well.
constexpr double Width = 960, Height = 540;
constexpr double Left = 84, Right = 28, Top = 74, Bottom = 58;
// The plot area comes to 848 by 408: 960 - 84 - 28 and 540 - 74 - 58.
constexpr double PlotW = Width - Left - Right, PlotH = Height - Top - Bottom;
// With more jackpots than this, slumpSvg leaves out the markers and their legend entry; the header
// still gives the count.
constexpr std::size_t MaxMarkers = 2500;

// The axes' ranges and the mapping from spins and points to the picture.
struct Plot {
    // X and Y divide by xMax and by yMax - yMin, so plotOf must keep both above zero.
    double yStep, yMin, yMax, xMax, xStep;
    double X(double spin) const { return Left + spin / xMax * PlotW; }
    // SVG's y grows downwards, hence the subtraction from yMax: yMax lands on Top and yMin on Top
    // + PlotH.
    double Y(double points) const { return Top + (yMax - points) / (yMax - yMin) * PlotH; }
};

Plot plotOf(std::span<const SpinPoint> spins) {
    // Starting both at 0 keeps zero inside the range even if every value lies on one side of it;
    // gridAndAxes draws a line there, and the points line starts there.
    std::int64_t lo = 0, hi = 0;
    for (const SpinPoint& s : spins) {
        lo = std::min(lo, s.points);
        hi = std::max(hi, s.points);
    }
    // A flat or empty series would give a range of zero. The range is widened upwards only: lo =
    // -30, hi = 20 becomes -30 to 70.
    if (hi - lo < 100) hi = lo + 100;
    Plot p;
    p.yStep = niceStep(static_cast<double>(hi - lo), 6);
    // Both ends are rounded outwards to whole steps, so the grid lines, counted up from yMin,
    // include zero. With a step of 500, values from -730 to 1200 get an axis from -1000 to 1500.
    p.yMin = std::floor(static_cast<double>(lo) / p.yStep) * p.yStep;
    p.yMax = std::ceil(static_cast<double>(hi) / p.yStep) * p.yStep;
    // An empty series still gets an axis of one spin, which keeps X from dividing by zero.
    p.xMax = std::max<double>(1, static_cast<double>(spins.size()));
    p.xStep = niceStep(p.xMax, 8);
    return p;
}

std::string header(std::span<const SpinPoint> spins, const std::string& subtitle,
                   std::size_t jackpotCount) {
    const std::size_t n = spins.size();
    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" viewBox=\"0 0 960 "
         "540\" "
         "font-family=\"DejaVu Sans, Noto Sans CJK JP, sans-serif\">\n";
    s += "<rect width=\"960\" height=\"540\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + svgNumber(Left) +
         "\" y=\"30\" font-size=\"19\" font-weight=\"bold\" fill=\"#1b3a2a\">"
         "森の湧水SP \u2014 slump graph</text>\n";
    // An empty series has no last entry to read and reports 0 points.
    const std::int64_t final = n ? spins[n - 1].points : 0;
    // The subtitle is the caller's free text: an unescaped & or < in it would make the picture
    // invalid XML.
    s += "<text x=\"" + svgNumber(Left) + "\" y=\"50\" font-size=\"12.5\" fill=\"#4a5a50\">" +
         xmlEscaped(subtitle) + " \u00b7 " + std::to_string(jackpotCount) + " jackpots \u00b7 " +
         axisLabel(static_cast<double>(final)) + " points at the end</text>\n";
    return s;
}

// Kakuhen stretches, merged where they touch on screen: spin i covers [i - 1, i].
std::string kakuhenBands(std::span<const SpinPoint> spins, const Plot& p) {
    std::string s = "<g fill=\"#f9d3f4\">\n";
    // A negative openX means that no band is open. Real positions start at Left, so they can't be
    // mistaken for it.
    double openX = -1, endX = -1;
    const auto flush = [&] {
        if (openX >= 0) {
            // In a long run one spin is far narrower than a pixel, 0.085 at 10,000 spins, so a
            // band gets at least 0.8 to stay visible.
            s += "<rect x=\"" + svgNumber(openX) + "\" y=\"" + svgNumber(Top) + "\" width=\"" +
                 svgNumber(std::max(0.8, endX - openX)) + "\" height=\"" + svgNumber(PlotH) +
                 "\"/>\n";
        }
        openX = -1;
    };
    for (std::size_t i = 0; i < spins.size(); ++i) {
        if (!spins[i].kakuhen) continue;
        const double x0 = p.X(static_cast<double>(i)), x1 = p.X(static_cast<double>(i + 1));
        // Gaps of up to half a pixel are bridged, which keeps the number of rectangles down. At
        // 10,000 spins, five normal spins between two stretches (0.42 pixels) are shaded over,
        // while six (0.51) split the band.
        if (openX >= 0 && x0 <= endX + 0.5) {
            endX = x1;
            continue;
        }
        flush();
        openX = x0;
        endX = x1;
    }
    // The loop writes a band only when the next one opens, so the last band is still pending here.
    flush();
    return s + "</g>\n";
}

std::string gridAndAxes(const Plot& p) {
    std::string s = "<g stroke=\"#e3e7e4\" stroke-width=\"1\">\n";
    // Repeated adding of yStep gathers rounding errors; the extra half step keeps the line at yMax
    // from being lost to them.
    for (double v = p.yMin; v <= p.yMax + p.yStep / 2; v += p.yStep) {
        s += "<line x1=\"" + svgNumber(Left) + "\" x2=\"" + svgNumber(Left + PlotW) + "\" y1=\"" +
             svgNumber(p.Y(v)) + "\" y2=\"" + svgNumber(p.Y(v)) + "\"/>\n";
    }
    for (double v = 0; v <= p.xMax + p.xStep / 2; v += p.xStep) {
        s += "<line x1=\"" + svgNumber(p.X(v)) + "\" x2=\"" + svgNumber(p.X(v)) + "\" y1=\"" +
             svgNumber(Top) + "\" y2=\"" + svgNumber(Top + PlotH) + "\"/>\n";
    }
    s += "</g>\n";
    // Drawn after the grid so that the darker zero line covers the grid line at the same height.
    s += "<line x1=\"" + svgNumber(Left) + "\" x2=\"" + svgNumber(Left + PlotW) + "\" y1=\"" +
         svgNumber(p.Y(0)) + "\" y2=\"" + svgNumber(p.Y(0)) +
         "\" stroke=\"#7d8a82\" stroke-width=\"1.2\"/>\n";
    s += "<rect x=\"" + svgNumber(Left) + "\" y=\"" + svgNumber(Top) + "\" width=\"" +
         svgNumber(PlotW) + "\" height=\"" + svgNumber(PlotH) +
         "\" fill=\"none\" stroke=\"#9aa59e\"/>\n";
    s += "<g font-size=\"11.5\" fill=\"#3c4a42\">\n";
    for (double v = p.yMin; v <= p.yMax + p.yStep / 2; v += p.yStep) {
        // SVG places text by its baseline; 4 units down brings the label's middle close to its
        // grid line.
        s += "<text x=\"" + svgNumber(Left - 8) + "\" y=\"" + svgNumber(p.Y(v) + 4) +
             "\" text-anchor=\"end\">" + axisLabel(v) + "</text>\n";
    }
    for (double v = 0; v <= p.xMax + p.xStep / 2; v += p.xStep) {
        s += "<text x=\"" + svgNumber(p.X(v)) + "\" y=\"" + svgNumber(Top + PlotH + 18) +
             "\" text-anchor=\"middle\">" + axisLabel(v) + "</text>\n";
    }
    s += "</g>\n";
    s += "<text x=\"" + svgNumber(Left + PlotW / 2) + "\" y=\"" + svgNumber(Height - 14) +
         "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1b3a2a\">spins</text>\n";
    // The translate comes first, so the text turns about its own anchor at the middle of the
    // plot's height, not about the picture's corner.
    s += "<text transform=\"translate(22 " + svgNumber(Top + PlotH / 2) +
         ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1b3a2a\">points "
         "(森ポイント)</text>\n";
    return s;
}

// The points line. Many spins to a pixel column keep their first, lowest, highest and
// last values, in spin order, so the envelope stays exact.
std::string pointsLine(std::span<const SpinPoint> spins, const Plot& p) {
    const std::size_t n = spins.size();
    std::vector<std::pair<double, double>> line{{p.X(0), p.Y(0)}};
    // Two groups to a pixel column make 1696 groups. 100,000 spins give 58 spins a group; below
    // 3392 spins each group is a single spin and nothing is dropped.
    const std::size_t perColumn = std::max<std::size_t>(1, n / static_cast<std::size_t>(PlotW * 2));
    for (std::size_t b = 0; b < n; b += perColumn) {
        const std::size_t e = std::min(n, b + perColumn);
        std::size_t iMin = b, iMax = b;
        for (std::size_t i = b; i < e; ++i) {
            if (spins[i].points < spins[iMin].points) iMin = i;
            if (spins[i].points > spins[iMax].points) iMax = i;
        }
        // The four indices may coincide, and the lowest may come before or after the highest.
        // Sorting restores spin order and unique, which drops only neighbouring duplicates, needs
        // that sorting; a group of one spin ends up as one point.
        std::vector<std::size_t> keep{b, iMin, iMax, e - 1};
        std::sort(keep.begin(), keep.end());
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        for (const std::size_t i : keep) {
            line.emplace_back(p.X(static_cast<double>(i + 1)),
                              p.Y(static_cast<double>(spins[i].points)));
        }
    }
    std::string s =
        "<polyline fill=\"none\" stroke=\"#1f6f4a\" stroke-width=\"1.6\" "
        "stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i) s += ' ';
        s += svgNumber(line[i].first) + "," + svgNumber(line[i].second);
    }
    return s + "\"/>\n";
}

// Jackpots: where the payout lands, at the end of the jackpot spin.
std::string jackpotMarkers(std::span<const SpinPoint> spins, const Plot& p) {
    std::string s = "<g fill=\"#f08c00\" stroke=\"#ffffff\" stroke-width=\"0.8\">\n";
    for (std::size_t i = 0; i < spins.size(); ++i) {
        if (!spins[i].jackpot) continue;
        s += "<circle cx=\"" + svgNumber(p.X(static_cast<double>(i + 1))) + "\" cy=\"" +
             svgNumber(p.Y(static_cast<double>(spins[i].points))) + "\" r=\"3\"/>\n";
    }
    return s + "</g>\n";
}

// Legend, right-aligned above the plot.
std::string legend(bool marked) {
    const double ly = 44;
    // The offsets are the widths set aside for the entries, so they must change along with the
    // steps added to lx below. The kakuhen swatch ends up at 778 with the jackpot entry (602 + 96
    // + 80) and at 780 without it (700 + 96 - 16).
    double lx = Left + PlotW - (marked ? 330 : 232);
    std::string s = "<g font-size=\"12\" fill=\"#3c4a42\">\n";
    s += "<line x1=\"" + svgNumber(lx) + "\" x2=\"" + svgNumber(lx + 22) + "\" y1=\"" +
         svgNumber(ly) + "\" y2=\"" + svgNumber(ly) +
         "\" stroke=\"#1f6f4a\" stroke-width=\"2\"/>\n";
    s += "<text x=\"" + svgNumber(lx + 28) + "\" y=\"" + svgNumber(ly + 4) + "\">points</text>\n";
    lx += 96;
    if (marked) {
        s += "<circle cx=\"" + svgNumber(lx) + "\" cy=\"" + svgNumber(ly) +
             "\" r=\"3.5\" fill=\"#f08c00\" stroke=\"#ffffff\" stroke-width=\"0.8\"/>\n";
        s += "<text x=\"" + svgNumber(lx + 8) + "\" y=\"" + svgNumber(ly + 4) +
             "\">jackpot</text>\n";
        lx += 80;
    } else {
        lx -= 16;
    }
    s += "<rect x=\"" + svgNumber(lx) + "\" y=\"" + svgNumber(ly - 7) +
         "\" width=\"18\" height=\"14\" fill=\"#f9d3f4\" stroke=\"#e7a9df\"/>\n";
    s += "<text x=\"" + svgNumber(lx + 24) + "\" y=\"" + svgNumber(ly + 4) +
         "\">kakuhen mode</text>\n";
    return s + "</g>\n";
}

}  // namespace

std::string slumpSvg(std::span<const SpinPoint> spins, const std::string& subtitle) {
    std::size_t jackpots = 0;
    for (const SpinPoint& p : spins) jackpots += p.jackpot ? 1 : 0;
    const Plot plot = plotOf(spins);
    // One flag rules both the markers and the legend, so the legend can't name a marker that isn't
    // drawn.
    const bool marked = jackpots <= MaxMarkers;
    std::string s = header(spins, subtitle, jackpots);
    s += kakuhenBands(spins, plot);
    s += gridAndAxes(plot);
    s += pointsLine(spins, plot);
    if (marked) s += jackpotMarkers(spins, plot);
    s += legend(marked);
    return s + "</svg>\n";
}

}  // namespace forest::sim
