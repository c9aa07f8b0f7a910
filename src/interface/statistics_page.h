#pragma once
// The Statistics page of the gear's panel: one row a statistic, its name and its value, shown
// fresh once a second while the page is up.
#include <span>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/ui.h"
#include "record/statistics.h"

// One row of the page.
struct StatisticsRow {
  enum class Shows { count, energy, duration, days };
  const char* title;
  Stat stat;  // for `days`: firstStart
  Shows shows;
};

// The rows in the order they are shown.
std::span<const StatisticsRow> StatisticsRows();

class StatisticsPage : public platform::Component {
 public:
  // Set by the scene: the value label of each row of StatisticsRows().
  std::vector<platform::Text*> values;

  void OnEnable() override { Refresh(); }
  void Update() override;
  // Writes every value label.
  void Refresh();

 private:
  double sinceRefresh_ = 0;
};
