#pragma once
// Small charts drawn as inline SVG text: lines over time, bars with a spread, and a heat strip
// per row. Each returns one <svg> element that sizes itself to the page's width.
#include <optional>
#include <string>
#include <vector>

namespace balance::chart {

struct Axis {
  std::string title;
  bool log = false;
  // Writes a tick value for the axis ("3h", "1.2M").
  std::string (*format)(double) = nullptr;
  // Where the ticks go, when not at round steps (powers of ten on a log axis).
  std::vector<double> ticks;
};

struct Point {
  double x = 0, y = 0;
};

struct Line {
  std::string label;  // legend text; empty: not in the legend
  std::string color;
  bool dashed = false;
  std::vector<Point> points;  // in order of x; points a log axis cannot show are left out
};

std::string LineChart(const std::string& title, const Axis& x, const Axis& y, const std::vector<Line>& lines);

struct Bar {
  std::string label;
  std::string color;
  bool dashed = false;
  std::optional<double> value;  // the bar's height (median); none: "not reached"
  double low = 0, high = 0;     // the spread, drawn as a whisker when it differs from value
};

struct BarGroup {
  std::string label;
  std::vector<Bar> bars;
};

// Bars grow from 0 (or from the axis' bottom on a log axis); negative values grow downward.
std::string BarChart(const std::string& title, const Axis& y, const std::vector<BarGroup>& groups);

struct HeatRow {
  std::string label;
  std::vector<double> cells;  // one per column, 0 and up; 0 is blank
};

// Rows of cells over columns that stand for spans of `x` (columns[i] .. columns[i + 1]).
std::string HeatMap(const std::string& title, const Axis& x, const std::vector<double>& columns,
                    const std::vector<HeatRow>& rows, const std::string& color);

// Text safe inside an HTML or SVG element or attribute.
std::string Escape(const std::string& text);

}  // namespace balance::chart
