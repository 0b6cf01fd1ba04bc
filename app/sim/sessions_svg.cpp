#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sim/sessions.h"

namespace forest::sim {

namespace {

constexpr double Width = 960, Height = 540;
constexpr double Left = 84, Right = 28, Top = 74, Bottom = 58;
constexpr double PlotW = Width - Left - Right, PlotH = Height - Top - Bottom;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts` pieces.
double niceStep(double range, int parts) {
    const double raw = std::max(range, 1.0) / parts;
    const double p = std::pow(10, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) return m * p;
    }
    return 10 * p;
}

std::string label(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    std::string digits = buf, out = v < 0 ? "\u2212" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

// Bins of a nice width over the end points; the share of sessions in each.
struct Bins {
    double from = 0, width = 1;
    std::vector<std::uint64_t> counts;
};

Bins binsOf(const std::vector<SessionResult>& results) {
    Bins b;
    if (results.empty()) return b;
    std::int64_t lo = results[0].endPoints, hi = lo;
    for (const SessionResult& r : results) {
        lo = std::min(lo, r.endPoints);
        hi = std::max(hi, r.endPoints);
    }
    b.width = niceStep(static_cast<double>(hi - lo), 60);
    b.from = std::floor(static_cast<double>(lo) / b.width) * b.width;
    const auto count =
        static_cast<std::size_t>(std::floor((static_cast<double>(hi) - b.from) / b.width) + 1);
    b.counts.assign(count, 0);
    for (const SessionResult& r : results) {
        const auto i = static_cast<std::size_t>(
            std::floor((static_cast<double>(r.endPoints) - b.from) / b.width));
        ++b.counts[std::min(i, count - 1)];
    }
    return b;
}

}  // namespace

std::string sessionsSvg(const std::vector<SessionResult>& results, const SessionFigures& f,
                        const std::string& subtitle) {
    const Bins b = binsOf(results);
    const double xMin = b.from, xMax = b.from + b.width * static_cast<double>(b.counts.size());
    std::uint64_t most = 1;
    for (const std::uint64_t c : b.counts) most = std::max(most, c);
    const double total = std::max<double>(1, static_cast<double>(f.sessions));
    const double yMax = static_cast<double>(most) / total * 1.08;
    const auto X = [&](double v) { return Left + (v - xMin) / (xMax - xMin) * PlotW; };
    const auto Y = [&](double share) { return Top + (1 - share / yMax) * PlotH; };

    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" viewBox=\"0 0 960 "
        "540\" font-family=\"DejaVu Sans, Noto Sans CJK JP, sans-serif\">\n"
        "<rect width=\"960\" height=\"540\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + num(Left) +
         "\" y=\"30\" font-size=\"19\" font-weight=\"bold\" fill=\"#1b3a2a\">森の湧水SP \u2014 "
         "points at the end of " +
         label(static_cast<double>(f.spins)) + "-spin sessions</text>\n";
    char line[256];
    std::snprintf(line, sizeof line, " \u00b7 mean %.1f \u00b7 exact %.1f \u00b7 ahead %.1f %%",
                  f.endPoints.mean, f.exact, 100 * f.aheadShare);
    s += "<text x=\"" + num(Left) + "\" y=\"50\" font-size=\"12.5\" fill=\"#4a5a50\">" +
         escaped(subtitle) + line + "</text>\n";

    // Grid: shares of sessions up the side, points along the bottom.
    const double yStep = niceStep(yMax * 100, 6) / 100;
    const double xStep = niceStep(xMax - xMin, 8);
    s += "<g stroke=\"#e3e7e4\" stroke-width=\"1\">\n";
    for (double v = 0; v <= yMax; v += yStep) {
        s += "<line x1=\"" + num(Left) + "\" x2=\"" + num(Left + PlotW) + "\" y1=\"" + num(Y(v)) +
             "\" y2=\"" + num(Y(v)) + "\"/>\n";
    }
    s += "</g>\n<g font-size=\"11.5\" fill=\"#3c4a42\">\n";
    for (double v = 0; v <= yMax; v += yStep) {
        char pc[32];
        std::snprintf(pc, sizeof pc, "%g %%", std::round(v * 1000) / 10);
        s += "<text x=\"" + num(Left - 8) + "\" y=\"" + num(Y(v) + 4) + "\" text-anchor=\"end\">" +
             pc + "</text>\n";
    }
    for (double v = std::ceil(xMin / xStep) * xStep; v <= xMax; v += xStep) {
        s += "<text x=\"" + num(X(v)) + "\" y=\"" + num(Top + PlotH + 18) +
             "\" text-anchor=\"middle\">" + label(v) + "</text>\n";
    }
    s += "</g>\n";

    // The bars: behind (red) and ahead (green) of where the session started.
    s += "<g stroke=\"#ffffff\" stroke-width=\"0.5\">\n";
    for (std::size_t i = 0; i < b.counts.size(); ++i) {
        if (b.counts[i] == 0) continue;
        const double x0 = b.from + b.width * static_cast<double>(i);
        const double share = static_cast<double>(b.counts[i]) / total;
        s += "<rect x=\"" + num(X(x0)) + "\" y=\"" + num(Y(share)) + "\" width=\"" +
             num(std::max(0.5, X(x0 + b.width) - X(x0))) + "\" height=\"" + num(Y(0) - Y(share)) +
             "\" fill=\"" + (x0 >= 0 ? "#1f6f4a" : "#c0504d") + "\"/>\n";
    }
    s += "</g>\n";
    s += "<rect x=\"" + num(Left) + "\" y=\"" + num(Top) + "\" width=\"" + num(PlotW) +
         "\" height=\"" + num(PlotH) + "\" fill=\"none\" stroke=\"#9aa59e\"/>\n";

    // Zero, the mean and the exact expectation.
    const auto marker = [&](double v, const char* colour, const char* dash, const char* name,
                            double ty) {
        if (v < xMin || v > xMax) return;
        s += "<line x1=\"" + num(X(v)) + "\" x2=\"" + num(X(v)) + "\" y1=\"" + num(Top) +
             "\" y2=\"" + num(Top + PlotH) + "\" stroke=\"" + colour + "\" stroke-width=\"1.4\"" +
             (dash[0] ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + "/>\n";
        s += "<text x=\"" + num(X(v) + 5) + "\" y=\"" + num(ty) + "\" font-size=\"12\" fill=\"" +
             colour + "\">" + name + "</text>\n";
    };
    marker(0, "#3c4a42", "", "0", Top + 14);
    marker(f.exact, "#f08c00", "5 3", "exact", Top + 30);
    marker(f.endPoints.mean, "#1b3a2a", "2 2", "mean", Top + 46);

    s += "<text x=\"" + num(Left + PlotW / 2) + "\" y=\"" + num(Height - 14) +
         "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1b3a2a\">points at the end "
         "(森ポイント)</text>\n";
    s += "<text transform=\"translate(22 " + num(Top + PlotH / 2) +
         ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1b3a2a\">share of "
         "sessions</text>\n";
    return s + "</svg>\n";
}

}  // namespace forest::sim
