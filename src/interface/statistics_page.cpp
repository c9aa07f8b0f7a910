/*
 * Writes the statistics page's value labels from one table that pairs each title with a statistic
 * and a display format. Refresh runs when the page is enabled and again from Update about once a
 * second. Rows and labels are matched by index, so the scene must fill `values` in the order
 * StatisticsRows() gives.
 */
#include "interface/statistics_page.h"

#include <iterator>

#include "interface/ui_manager.h"
#include "interface/value_format.h"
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

void StatisticsPage::Update() {
  // Unscaled time keeps the page refreshing when the game's time scale is changed or zero.
  sinceRefresh_ += scene().time.unscaledDeltaTime;
  if (sinceRefresh_ >= 1) Refresh();
}

void StatisticsPage::Refresh() {
  // Reset before the null checks, so a missing manager is tried again a second later instead of
  // every frame.
  sinceRefresh_ = 0;
  Statistics* stats = Statistics::instance;
  UIManager* ui = UIManager::instance;
  if (!stats || !ui) return;
  PlayStatistics values = stats->values();
  for (size_t i = 0; i < std::size(kRows) && i < this->values.size(); ++i) {
    const StatisticsRow& row = kRows[i];
    const int64_t v = values[row.stat];
    std::string shown;
    switch (row.shows) {
      case Shows::count: shown = std::to_string(v); break;
      case Shows::energy: shown = ui->ValueFormat(v); break;
      // Whole seconds, rounded down: 61999 milliseconds become 61.
      case Shows::duration: shown = FormatDuration(v / 1000, false); break;
      case Shows::days: shown = std::to_string(DaysBetween(v, stats->NowUtcTicks())); break;
    }
    this->values[i]->text = shown;
  }
}
