/*
 * Draws a histogram of shares as an SVG document in a string. For a set of sessions, the end
 * points are first sorted into bins, the bins become shares in a HistogramPlot with its markers,
 * and histogramSvg draws that plot. The drawing step reads nothing but the plot, so it serves any
 * plot with bars, a line or both. Later elements paint over earlier ones: grid, bars, line, frame,
 * then markers.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sim/report_parts.h"
#include "app/sim/sessions.h"

namespace forest::sim {

namespace {

// The canvas size is also written out as literals in the svg and rect tags of histogramSvg, so
// both places must change together.
constexpr double Width = 960, Height = 540;
constexpr double Left = 84, Right = 28, Top = 74, Bottom = 58;
// The plot area comes to 848 by 408.
constexpr double PlotW = Width - Left - Right, PlotH = Height - Top - Bottom;

// Bins of a nice width over the end points; the share of sessions in each.
struct Bins {
    double from = 0, width = 1;
    std::vector<std::uint64_t> counts;
};

Bins binsOf(const std::vector<SessionResult>& results) {
    Bins b;
    // Leaves before results[0] is read; the caller then gets no bins.
    if (results.empty()) return b;
    std::int64_t lo = results[0].endPoints, hi = lo;
    for (const SessionResult& r : results) {
        lo = std::min(lo, r.endPoints);
        hi = std::max(hi, r.endPoints);
    }
    // The range is at least 1 because niceStep needs one above 0, and all sessions may end on the
    // same points.
    b.width = niceStep(std::max<double>(1, static_cast<double>(hi - lo)), 60);
    // Rounds down to a multiple of the width, below zero too: a lowest value of -1230 with a width
    // of 100 starts at -1300. Zero therefore always falls on a bin's edge, never inside a bin.
    b.from = std::floor(static_cast<double>(lo) / b.width) * b.width;
    // The added 1 counts the bin that holds the highest value, even when it lies on an edge: 0 to
    // 200 with a width of 100 needs three bins.
    const auto count =
        static_cast<std::size_t>(std::floor((static_cast<double>(hi) - b.from) / b.width) + 1);
    b.counts.assign(count, 0);
    for (const SessionResult& r : results) {
        const auto i = static_cast<std::size_t>(
            std::floor((static_cast<double>(r.endPoints) - b.from) / b.width));
        // The clamp keeps the index inside `counts` however the division rounds.
        ++b.counts[std::min(i, count - 1)];
    }
    return b;
}

}  // namespace

std::string histogramSvg(const HistogramPlot& plot) {
    // Bars and line share the first bin's start and the width, so the longer of the two sets the
    // right end.
    const double xMin = plot.from,
                 xMax = plot.from + plot.width * static_cast<double>(
                                                     std::max(plot.bars.size(), plot.line.size()));
    double most = 0;
    for (const double v : plot.bars) most = std::max(most, v);
    for (const double v : plot.line) most = std::max(most, v);
    // Leaves 8 % of air above the tallest share: 0.05 gives a top of 0.054. If all shares are 0
    // the top is based on 1, so Y never divides by zero.
    const double yMax = (most > 0 ? most : 1) * 1.08;
    const auto X = [&](double v) { return Left + (v - xMin) / (xMax - xMin) * PlotW; };
    // SVG's y grows downwards, so share 0 lies at 482, the plot's bottom, and yMax at 74, its top.
    const auto Y = [&](double share) { return Top + (1 - share / yMax) * PlotH; };

    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" viewBox=\"0 0 960 "
        "540\" font-family=\"DejaVu Sans, Noto Sans CJK JP, sans-serif\">\n"
        "<rect width=\"960\" height=\"540\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + svgNumber(Left) +
         "\" y=\"30\" font-size=\"19\" font-weight=\"bold\" fill=\"#1b3a2a\">森の湧水SP \u2014 " +
         plot.title + "</text>\n";
    s += "<text x=\"" + svgNumber(Left) + "\" y=\"50\" font-size=\"12.5\" fill=\"#4a5a50\">" +
         xmlEscaped(plot.subtitle) + "</text>\n";

    // Grid: shares up the side, points along the bottom.
    const double yStep = niceStep(yMax * 100, 6) / 100;
    const double xStep = niceStep(xMax - xMin, 8);
    s += "<g stroke=\"#e3e7e4\" stroke-width=\"1\">\n";
    for (double v = 0; v <= yMax; v += yStep) {
        s += "<line x1=\"" + svgNumber(Left) + "\" x2=\"" + svgNumber(Left + PlotW) + "\" y1=\"" +
             svgNumber(Y(v)) + "\" y2=\"" + svgNumber(Y(v)) + "\"/>\n";
    }
    s += "</g>\n<g font-size=\"11.5\" fill=\"#3c4a42\">\n";
    // Takes the same steps as the grid loop, so that each label meets its line.
    for (double v = 0; v <= yMax; v += yStep) {
        char pc[32];
        // Rounds to a tenth of a per cent, which also hides the error that repeated adding of
        // yStep builds up: 0.015 prints as "1.5 %".
        std::snprintf(pc, sizeof pc, "%g %%", std::round(v * 1000) / 10);
        s += "<text x=\"" + svgNumber(Left - 8) + "\" y=\"" + svgNumber(Y(v) + 4) +
             "\" text-anchor=\"end\">" + pc + "</text>\n";
    }
    // Starts at the first multiple of xStep inside the plot, so labels are round numbers: from
    // -1300 with a step of 1000 the first is -1000.
    for (double v = std::ceil(xMin / xStep) * xStep; v <= xMax; v += xStep) {
        s += "<text x=\"" + svgNumber(X(v)) + "\" y=\"" + svgNumber(Top + PlotH + 18) +
             "\" text-anchor=\"middle\">" + axisLabel(v) + "</text>\n";
    }
    s += "</g>\n";

    // The bars: behind (red) and ahead (green) of where the session started.
    if (!plot.bars.empty()) {
        s += "<g stroke=\"#ffffff\" stroke-width=\"0.5\">\n";
        for (std::size_t i = 0; i < plot.bars.size(); ++i) {
            if (plot.bars[i] == 0) continue;
            const double x0 = plot.from + plot.width * static_cast<double>(i);
            const double share = plot.bars[i];
            // A bar is at least half a unit wide, so narrow bins stay visible. The colour goes by
            // the bin's left edge, so a bin starting at 0 is green, though it may also hold
            // sessions that ended on exactly 0.
            s += "<rect x=\"" + svgNumber(X(x0)) + "\" y=\"" + svgNumber(Y(share)) + "\" width=\"" +
                 svgNumber(std::max(0.5, X(x0 + plot.width) - X(x0))) + "\" height=\"" +
                 svgNumber(Y(0) - Y(share)) + "\" fill=\"" + (x0 >= 0 ? "#1f6f4a" : "#c0504d") +
                 "\"/>\n";
        }
        s += "</g>\n";
    }
    // The exact chance of each bin, through the bins' middles.
    if (!plot.line.empty()) {
        s += "<polyline fill=\"none\" stroke=\"#1d4f91\" stroke-width=\"2\" "
             "stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < plot.line.size(); ++i) {
            // The half puts the point in the middle of its bin, where the bar uses the left edge.
            const double x = plot.from + plot.width * (static_cast<double>(i) + 0.5);
            s += (i ? " " : "") + svgNumber(X(x)) + "," + svgNumber(Y(plot.line[i]));
        }
        s += "\"/>\n";
        s += "<text x=\"" + svgNumber(Left + PlotW - 8) + "\" y=\"" + svgNumber(Top + 16) +
             "\" font-size=\"12\" text-anchor=\"end\" fill=\"#1d4f91\">line: the exact "
             "chance</text>\n";
    }
    s += "<rect x=\"" + svgNumber(Left) + "\" y=\"" + svgNumber(Top) + "\" width=\"" +
         svgNumber(PlotW) + "\" height=\"" + svgNumber(PlotH) +
         "\" fill=\"none\" stroke=\"#9aa59e\"/>\n";

    double ty = Top + 14;
    for (const HistogramPlot::Marker& m : plot.markers) {
        if (m.value >= xMin && m.value <= xMax) {
            // An empty dash string gives a solid line. The pointer itself must not be null, since
            // its first character is read.
            s += "<line x1=\"" + svgNumber(X(m.value)) + "\" x2=\"" + svgNumber(X(m.value)) +
                 "\" y1=\"" + svgNumber(Top) + "\" y2=\"" + svgNumber(Top + PlotH) +
                 "\" stroke=\"" + m.colour + "\" stroke-width=\"1.4\"" +
                 (m.dash[0] ? std::string(" stroke-dasharray=\"") + m.dash + "\"" : "") + "/>\n";
            s += "<text x=\"" + svgNumber(X(m.value) + 5) + "\" y=\"" + svgNumber(ty) +
                 "\" font-size=\"12\" fill=\"" + m.colour + "\">" + m.name + "</text>\n";
        }
        // Moves down even for a marker outside the range, so each name keeps its own row and names
        // of close markers do not overlap.
        ty += 16;
    }

    s += "<text x=\"" + svgNumber(Left + PlotW / 2) + "\" y=\"" + svgNumber(Height - 14) +
         "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1b3a2a\">points at the end "
         "(森ポイント)</text>\n";
    // Rotated a quarter turn about its anchor, so the label reads upwards, centred on the plot's
    // height.
    s += "<text transform=\"translate(22 " + svgNumber(Top + PlotH / 2) +
         ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1b3a2a\">" + plot.yLabel +
         "</text>\n";
    return s + "</svg>\n";
}

HistogramPlot sessionsPlot(const std::vector<SessionResult>& results, const SessionFigures& f,
                           const std::string& subtitle) {
    const Bins b = binsOf(results);
    HistogramPlot plot;
    plot.title =
        "points at the end of " + axisLabel(static_cast<double>(f.spins)) + "-spin sessions";
    char line[256];
    std::snprintf(line, sizeof line, " \u00b7 mean %.1f \u00b7 exact %.1f \u00b7 ahead %.1f %%",
                  f.endPoints.mean, f.exact, 100 * f.aheadShare);
    plot.subtitle = subtitle + line;
    plot.from = b.from;
    plot.width = b.width;
    // At least 1, so that no sessions do not mean a division by zero. The shares add up to 1 only
    // if `f` was made from these same results.
    const double total = std::max<double>(1, static_cast<double>(f.sessions));
    for (const std::uint64_t c : b.counts) plot.bars.push_back(static_cast<double>(c) / total);
    // The order sets the rows of the names, from the top down. A Marker holds bare pointers, so
    // its strings must outlive the plot, as these literals do.
    plot.markers = {{0, "#3c4a42", "", "0"},
                    {f.exact, "#f08c00", "5 3", "exact"},
                    {f.endPoints.mean, "#1b3a2a", "2 2", "mean"}};
    plot.yLabel = "share of sessions";
    return plot;
}

std::string sessionsSvg(const std::vector<SessionResult>& results, const SessionFigures& f,
                        const std::string& subtitle) {
    return histogramSvg(sessionsPlot(results, f, subtitle));
}

}  // namespace forest::sim
