/*
 * Builds each chart as one string of SVG markup, appended in drawing order so that later shapes
 * lie over earlier ones. A chart function first scans its data for the range an axis can show,
 * turns that into a Scale through Fit, then passes values through the Scale to get pixels for the
 * grid, the shapes and the labels. When too little can be shown, it returns early with a "no data"
 * text in place of the plot. Open starts the element and leaves it open, so every return path has
 * to append the closing tag. No state is kept between calls.
 */
#include "balance/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace balance::chart {

namespace {

constexpr double kWidth = 900, kHeight = 360;
// With these margins the plot of a line or bar chart spans x 80 to 880 and y 40 to 290; the space
// below holds tick labels and the axis title.
constexpr double kLeft = 80, kRight = 20, kTop = 40, kBottom = 70;

// Rounds pixel coordinates to one decimal, which keeps the markup short: 346.67 becomes "346.7".
std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// Used for tick values without a format function. %g keeps six significant digits and drops
// trailing zeros, so 0.5 stays "0.5" but 1000000 becomes "1e+06".
std::string Plain(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Whether an axis can show the value (a log axis shows only what is above 0).
bool Shows(double v, bool log) { return std::isfinite(v) && (!log || v > 0); }

// Maps values of one axis onto a pixel range.
struct Scale {
  // In data units. The two must differ, and both must be above 0 on a log axis, because the
  // mapping divides by their distance (or that of their logarithms).
  double lo = 0, hi = 1;
  bool log = false;
  // from may be the larger one: a y axis passes the chart's bottom as from, so larger values land
  // higher up, at smaller y.
  double from = 0, to = 1;  // pixels of lo and hi
  std::vector<double> given;  // the axis' own ticks

  // Linear interpolation, done on log10 values for a log axis. With lo 1, hi 1000 and pixels 80 to
  // 880, the value 10 gives t = 1/3 and pixel 346.7. Values outside lo..hi are not clamped and
  // land outside the pixel range.
  double operator()(double v) const {
    const double a = log ? std::log10(lo) : lo, b = log ? std::log10(hi) : hi;
    const double t = ((log ? std::log10(v) : v) - a) / (b - a);
    return from + t * (to - from);
  }
  bool Shows(double v) const { return balance::chart::Shows(v, log); }

  // Tick values: powers of ten on a log axis, about five round steps on a linear one.
  std::vector<double> Ticks() const {
    std::vector<double> t;
    // The axis' own ticks replace the computed ones entirely; those outside the range are dropped,
    // so a chart can end up with none.
    if (!given.empty()) {
      for (double v : given)
        if (v >= lo * 0.9999 && v <= hi * 1.0001) t.push_back(v);
      return t;
    }
    if (log) {
      // Starts at the power of ten at or below lo. The small tolerances keep the end ticks when
      // pow or the repeated multiplication is slightly off: 1 to 1000 gives 1, 10, 100 and 1000.
      for (double p = std::pow(10, std::floor(std::log10(lo))); p <= hi * 1.0001; p *= 10)
        if (p >= lo * 0.9999) t.push_back(p);
      return t;
    }
    // raw / mag lies between 1 and 10 and is rounded up to 2, 5 or 10. A range of 0 to 70 has raw
    // 14 and mag 10, so the step is 20 and the ticks are 0, 20, 40 and 60.
    const double raw = (hi - lo) / 5, mag = std::pow(10, std::floor(std::log10(raw)));
    const double step = raw / mag < 2 ? 2 * mag : raw / mag < 5 ? 5 * mag : 10 * mag;
    // Begins at the first multiple of step not below lo. The tiny allowance keeps a last tick that
    // rounding pushed just past hi, and values next to zero become exactly 0 so that no label
    // reads like "1e-17" or "-0".
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) t.push_back(std::fabs(v) < step * 1e-9 ? 0 : v);
    return t;
  }
};

Scale Fit(double lo, double hi, const Axis& axis, double from, double to) {
  const bool log = axis.log;
  // A single value would give an empty range and a division by zero in Scale, so it is widened: 7
  // becomes 6 to 8 on a linear axis, 50 becomes 5 to 500 on a log axis.
  if (!(lo < hi)) {
    lo = log ? lo / 10 : lo - 1;
    hi = log ? hi * 10 : hi + 1;
  }
  // Log ends move outward to whole powers of ten, 30 to 2000 becoming 10 to 10000. This comes
  // after the widening, since a lone 100 would otherwise round to 100 at both ends.
  if (log) {
    lo = std::pow(10, std::floor(std::log10(lo)));
    hi = std::pow(10, std::ceil(std::log10(hi)));
  }
  return Scale{lo, hi, log, from, to, axis.ticks};
}

std::string Open(const std::string& title, double height = kHeight) {
  return "<svg class=\"chart\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) +
         "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"" + Escape(title) + "\">\n<text x=\"" +
         Num(kWidth / 2) + "\" y=\"22\" text-anchor=\"middle\" class=\"title\">" + Escape(title) + "</text>\n";
}

// Escapes the text itself, so callers pass it raw; escaping it beforehand would show "&amp;" to
// the reader.
std::string Label(double x, double y, const std::string& text, const char* anchor, const char* cls = "tick") {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" class=\"" + cls + "\">" +
         Escape(text) + "</text>\n";
}

std::string YAxis(const Scale& y, const Axis& axis, double left, double right) {
  std::string s;
  for (double v : y.Ticks()) {
    const double py = y(v);
    s += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(right) + "\" y1=\"" + Num(py) + "\" y2=\"" + Num(py) +
         "\" class=\"grid\"/>\n";
    // SVG places text by its baseline; the extra 4 pixels centre the label roughly on its grid
    // line.
    s += Label(left - 6, py + 4, axis.format ? axis.format(v) : Plain(v), "end");
  }
  s += "<text transform=\"translate(16 " + Num((y.from + y.to) / 2) + ") rotate(-90)\" text-anchor=\"middle\" class=\"axis\">" +
       Escape(axis.title) + "</text>\n";
  return s;
}

std::string XAxis(const Scale& x, const Axis& axis, double bottom) {
  std::string s;
  for (double v : x.Ticks()) {
    const double px = x(v);
    s += "<line x1=\"" + Num(px) + "\" x2=\"" + Num(px) + "\" y1=\"" + Num(kTop) + "\" y2=\"" + Num(bottom) +
         "\" class=\"grid\"/>\n";
    s += Label(px, bottom + 16, axis.format ? axis.format(v) : Plain(v), "middle");
  }
  s += Label((x.from + x.to) / 2, bottom + 36, axis.title, "middle", "axis");
  return s;
}

std::string Dash(bool dashed) { return dashed ? " stroke-dasharray=\"6 4\"" : ""; }

// One legend entry per distinct label, in a row under the chart.
template <typename T>
std::string Legend(const std::vector<T>& items, double y) {
  std::string s;
  std::vector<std::string> seen;
  double x = kLeft;
  for (const T& it : items) {
    // The first item with a label decides the colour and dash shown for it; later ones with the
    // same label add nothing.
    if (it.label.empty() || std::find(seen.begin(), seen.end(), it.label) != seen.end()) continue;
    seen.push_back(it.label);
    s += "<line x1=\"" + Num(x) + "\" x2=\"" + Num(x + 24) + "\" y1=\"" + Num(y) + "\" y2=\"" + Num(y) + "\" stroke=\"" +
         it.color + "\" stroke-width=\"3\"" + Dash(it.dashed) + "/>\n";
    s += Label(x + 30, y + 4, it.label, "start", "legend");
    // Text width is estimated at 7.5 pixels per byte, so a four-letter label moves the next entry
    // 70 pixels on.
    x += 40 + 7.5 * static_cast<double>(it.label.size());
  }
  return s;
}

}  // namespace

// Works in one pass over the input, so the ampersands it adds are not escaped again. Single quotes
// pass unchanged, so attributes holding the result must use double quotes, as those here do.
std::string Escape(const std::string& text) {
  std::string s;
  for (char c : text) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string LineChart(const std::string& title, const Axis& xAxis, const Axis& yAxis, const std::vector<Line>& lines) {
  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
  for (const Line& l : lines)
    for (const Point& p : l.points)
      if (Shows(p.x, xAxis.log) && Shows(p.y, yAxis.log)) {
        xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x), ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
      }
  const double chartBottom = kHeight - kBottom;
  std::string s = Open(title, kHeight + 20);
  // The four bounds are updated together, so an xlo still at infinity means that no point can be
  // shown on both axes.
  if (!std::isfinite(xlo)) return s + Label(kWidth / 2, kHeight / 2, "no data", "middle", "axis") + "</svg>\n";
  const Scale x = Fit(xlo, xhi, xAxis, kLeft, kWidth - kRight);
  // A linear y axis reaches down to 0 even when the data starts higher: values of 40 to 60 give an
  // axis of 0 to 60. A log axis has no 0 and starts from the data.
  const Scale y = Fit(yAxis.log ? ylo : std::min(0.0, ylo), yhi, yAxis, chartBottom, kTop);
  s += YAxis(y, yAxis, kLeft, kWidth - kRight) + XAxis(x, xAxis, chartBottom);
  for (const Line& l : lines) {
    std::string d;
    // A point that cannot be shown does not break the path: its neighbours are joined by a
    // straight segment.
    for (const Point& p : l.points)
      if (x.Shows(p.x) && y.Shows(p.y)) d += (d.empty() ? "M" : " L") + Num(x(p.x)) + " " + Num(y(p.y));
    if (d.empty()) continue;
    s += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + l.color + "\" stroke-width=\"1.8\"" + Dash(l.dashed) +
         " class=\"series\"><title>" + Escape(l.label) + "</title></path>\n";
  }
  return s + Legend(lines, kHeight + 8) + "</svg>\n";
}

std::string BarChart(const std::string& title, const Axis& yAxis, const std::vector<BarGroup>& groups) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  std::vector<Bar> all;
  for (const BarGroup& g : groups)
    for (const Bar& b : g.bars) {
      // Collected before the value check, so a bar without a value still gets its legend entry.
      all.push_back(b);
      if (!b.value) continue;
      // The spread counts towards the range too, so that whiskers fit inside the plot.
      for (double v : {*b.value, b.low, b.high})
        if (Shows(v, yAxis.log)) lo = std::min(lo, v), hi = std::max(hi, v);
    }
  const double chartBottom = kHeight - kBottom;
  std::string s = Open(title, kHeight + 20);
  if (!std::isfinite(lo)) return s + Label(kWidth / 2, kHeight / 2, "no data", "middle", "axis") + "</svg>\n";
  // Zero is always inside a linear range, which puts the base line y(0) within the plot even when
  // all values are negative.
  const Scale y = yAxis.log ? Fit(lo, hi, yAxis, chartBottom, kTop)
                            : Fit(std::min(0.0, lo), std::max(0.0, hi), yAxis, chartBottom, kTop);
  s += YAxis(y, yAxis, kLeft, kWidth - kRight);
  const double groupWidth = (kWidth - kLeft - kRight) / static_cast<double>(std::max<size_t>(groups.size(), 1));
  const double base = yAxis.log ? chartBottom : y(0);
  for (size_t g = 0; g < groups.size(); ++g) {
    const double gx = kLeft + groupWidth * static_cast<double>(g);
    s += Label(gx + groupWidth / 2, chartBottom + 16, groups[g].label, "middle");
    const size_t n = std::max<size_t>(groups[g].bars.size(), 1);
    // The bars share the middle 80% of their group. With four groups of two bars, a group is 200
    // pixels wide, each bar gets 80 and the first starts 20 pixels in.
    const double bw = groupWidth * 0.8 / static_cast<double>(n);
    for (size_t i = 0; i < groups[g].bars.size(); ++i) {
      const Bar& b = groups[g].bars[i];
      const double bx = gx + groupWidth * 0.1 + bw * static_cast<double>(i);
      // The bar keeps its slot and shows a dash, so the others in the group stay in place.
      if (!b.value || !y.Shows(*b.value)) {
        s += Label(bx + bw / 2, base - 4, "–", "middle");
        continue;
      }
      const double top = y(*b.value);
      // A rect needs its upper edge and a height that is not negative, hence the min and fabs for
      // bars that hang below the base. The minimum height of 1 keeps a value of 0 visible.
      s += "<rect x=\"" + Num(bx + 1) + "\" y=\"" + Num(std::min(top, base)) + "\" width=\"" + Num(bw - 2) +
           "\" height=\"" + Num(std::max(std::fabs(base - top), 1.0)) + "\" fill=\"" + b.color + "\" fill-opacity=\"" +
           (b.dashed ? "0.45" : "0.85") + "\" class=\"bar\"><title>" + Escape(groups[g].label + " " + b.label) + ": " +
           Escape(yAxis.format ? yAxis.format(*b.value) : Plain(*b.value)) + "</title></rect>\n";
      // Both ends must be showable: on a log axis a low of 0 drops the whole whisker, while the
      // bar stays.
      if ((b.low != *b.value || b.high != *b.value) && y.Shows(b.low) && y.Shows(b.high)) {
        const double cx = bx + bw / 2;
        s += "<path d=\"M" + Num(cx) + " " + Num(y(b.low)) + " V" + Num(y(b.high)) + " M" + Num(cx - 4) + " " +
             Num(y(b.low)) + " H" + Num(cx + 4) + " M" + Num(cx - 4) + " " + Num(y(b.high)) + " H" + Num(cx + 4) +
             "\" stroke=\"#222\" fill=\"none\"/>\n";
      }
    }
  }
  return s + Legend(all, kHeight + 8) + "</svg>\n";
}

std::string HeatMap(const std::string& title, const Axis& xAxis, const std::vector<double>& columns,
                    const std::vector<HeatRow>& rows, const std::string& color) {
  constexpr double kRow = 14, kLabel = 190;
  // The height follows the row count: ten rows give 40 + 140 + 50 = 230.
  const double height = kTop + kRow * static_cast<double>(rows.size()) + 50;
  std::string s = Open(title, height);
  if (columns.size() < 2) return s + Label(kWidth / 2, height / 2, "no data", "middle", "axis") + "</svg>\n";
  // Takes columns to be in ascending order. A log axis starts at the smallest column above 0,
  // since the first may be 0.
  double lo = columns.front(), hi = columns.back();
  if (xAxis.log) {
    lo = std::numeric_limits<double>::infinity();
    for (double c : columns)
      if (c > 0) lo = std::min(lo, c);
  }
  const Scale x = Fit(lo, hi, xAxis, kLabel, kWidth - kRight);
  // One maximum for all rows, so shades can be compared between rows.
  double most = 0;
  for (const HeatRow& r : rows)
    for (double c : r.cells) most = std::max(most, c);
  const double bottom = kTop + kRow * static_cast<double>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const double ry = kTop + kRow * static_cast<double>(r);
    s += Label(kLabel - 6, ry + kRow - 3, rows[r].label, "end");
    // A cell needs a right edge, so n columns draw at most n - 1 cells per row.
    for (size_t c = 0; c + 1 < columns.size() && c < rows[r].cells.size(); ++c) {
      const double v = rows[r].cells[c];
      if (v <= 0 || !x.Shows(columns[c + 1])) continue;
      // A span whose start a log axis cannot show, such as 0, begins at the plot's left edge.
      const double x0 = x.Shows(columns[c]) ? std::max(x(columns[c]), kLabel) : kLabel, x1 = x(columns[c + 1]);
      // The square root lifts small values: a hundredth of the maximum gets 0.15 + 0.85 * 0.1 =
      // 0.235. Only cells above 0 get here, so most is above 0 as well.
      const double alpha = 0.15 + 0.85 * std::sqrt(v / most);
      s += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(ry + 1) + "\" width=\"" + Num(std::max(x1 - x0, 1.0)) +
           "\" height=\"" + Num(kRow - 2) + "\" fill=\"" + color + "\" fill-opacity=\"" + Plain(std::round(alpha * 100) / 100) +
           "\" class=\"cell\"/>\n";
    }
  }
  for (double v : x.Ticks()) s += Label(x(v), bottom + 16, xAxis.format ? xAxis.format(v) : Plain(v), "middle");
  return s + Label((kLabel + kWidth) / 2, bottom + 36, xAxis.title, "middle", "axis") + "</svg>\n";
}

}  // namespace balance::chart
