/*
 * Fills the value labels of the statistics page from a table that pairs a title with a statistic
 * and a way to print it. Update adds up unscaled frame time and calls Refresh once a full second
 * has gathered. Refresh takes one set of values and writes label i from row i, so the scene's
 * labels must stand in table order.
 */
#include "interface/statistics_page.h"

#include <cstdio>
#include <iterator>

#include "interface/ui_manager.h"
#include "platform/scene.h"

namespace {

using Shows = StatisticsRow::Shows;

constexpr StatisticsRow kRows[] = {
    {"Time played", Stat::millisecondsPlayed, Shows::duration},
    {"Total taps", Stat::taps, Shows::count},
    {"Moves bought", Stat::movesBought, Shows::count},
    {"Skills bought", Stat::skillsBought, Shows::count},
    {"Energy earned", Stat::energyEarned, Shows::energy},
    {"Best energy per second", Stat::bestEnergyPerSecond, Shows::energy},
    {"Gems earned", Stat::gemsEarned, Shows::count},
    {"Gems spent", Stat::gemsSpent, Shows::count},
    {"Tournaments won", Stat::tournamentsWon, Shows::count},
    {"Prestiges", Stat::prestiges, Shows::count},
    {"Boosts used", Stat::boostsUsed, Shows::count},
    {"Videos watched", Stat::videosWatched, Shows::count},
    {"Days since first start", Stat::firstStart, Shows::days},
};

}  // namespace

std::span<const StatisticsRow> StatisticsRows() { return kRows; }

// Integer division drops what is left over, so 59999 ms gives "59s". Only the two largest units
// appear: 11220 s is 187 minutes, shown as "3h 07m".
std::string FormatPlayed(int64_t milliseconds) {
  const int64_t s = milliseconds / 1000;
  char text[48];
  if (s < 60) std::snprintf(text, sizeof text, "%llds", static_cast<long long>(s));
  else if (s < 3600) std::snprintf(text, sizeof text, "%lldm %02llds", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  else if (s < 86400)
    std::snprintf(text, sizeof text, "%lldh %02lldm", static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60));
  else
    std::snprintf(text, sizeof text, "%lldd %02lldh", static_cast<long long>(s / 86400), static_cast<long long>(s / 3600 % 24));
  return text;
}

void StatisticsPage::Update() {
  sinceRefresh_ += scene().time.unscaledDeltaTime;
  if (sinceRefresh_ >= 1) Refresh();
}

void StatisticsPage::Refresh() {
  // Reset before the early return, so a missing manager delays the next try by a second instead of
  // retrying each frame.
  sinceRefresh_ = 0;
  Statistics* stats = Statistics::instance;
  UIManager* ui = UIManager::instance;
  if (!stats || !ui) return;
  PlayStatistics values = stats->values();
  // Stops at the shorter of table and labels, so a scene with fewer labels is not overrun.
  for (size_t i = 0; i < std::size(kRows) && i < this->values.size(); ++i) {
    const StatisticsRow& row = kRows[i];
    const int64_t v = values[row.stat];
    std::string shown;
    switch (row.shows) {
      case Shows::count: shown = std::to_string(v); break;
      case Shows::energy: shown = ui->ValueFormat(v); break;
      case Shows::duration: shown = FormatPlayed(v); break;
      case Shows::days: shown = std::to_string(DaysBetween(v, stats->NowUtcTicks())); break;
    }
    this->values[i]->text = shown;
  }
}
