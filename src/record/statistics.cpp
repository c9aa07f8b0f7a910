/*
 * Play counts, bests and the moment of the first start live as keys in the side store, which does
 * the saving. One macro list of fields is expanded twice, into member pointers and into side store
 * keys, and a Stat value is the index into both tables. The component itself holds only played
 * time not yet passed on, which Update, a pause and quit hand over through Add. Add counts only
 * while a record with a chosen player is live.
 */
#include "record/statistics.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/datetime.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/save_manager.h"

Statistics* Statistics::instance = nullptr;

namespace {

enum class How { first, sum, best };

struct StatInfo {
  std::string_view name;
  How how;
  int64_t PlayStatistics::*member;
};

// The rows here and in kKeys follow the order of the field list, which lets StatisticsIn walk both
// with one index. The values of Stat must be numbered in that order too, or a count would land
// under another name.
constexpr StatInfo kStats[] = {
#define TUMBLE_STAT_INFO(name, how) {#name, How::how, &PlayStatistics::name},
    TUMBLE_STATISTICS_FIELDS(TUMBLE_STAT_INFO)
#undef TUMBLE_STAT_INFO
};

// How an import joins a statistic's two values: the earlier first start, the larger count or best.
constexpr SideMerge MergeOf(How how) { return how == How::first ? SideMerge::earlier : SideMerge::larger; }

// The statistics' table of the side store.
constexpr SideKey kKeys[] = {
#define TUMBLE_STAT_KEY(name, how) {"statistics." #name, 0, 0, INT64_MAX, MergeOf(How::how)},
    TUMBLE_STATISTICS_FIELDS(TUMBLE_STAT_KEY)
#undef TUMBLE_STAT_KEY
};

// Time played is handed to the side store a tenth of a second at a time, and the rest at a pause
// and at quit: a step each frame would cost the headless game a twentieth of its time.
constexpr double kPlayedStep = 100;  // milliseconds

}  // namespace

int64_t& PlayStatistics::operator[](Stat s) { return this->*kStats[static_cast<size_t>(s)].member; }
int64_t PlayStatistics::operator[](Stat s) const { return this->*kStats[static_cast<size_t>(s)].member; }

std::span<const SideKey> StatisticsKeys() { return kKeys; }

PlayStatistics StatisticsIn(const SideStoreData& store) {
  PlayStatistics stats;
  for (size_t i = 0; i < std::size(kKeys); ++i) stats.*kStats[i].member = store.Get(kKeys[i]);
  return stats;
}

int64_t DaysBetween(int64_t firstStart, int64_t nowUtcTicks) {
  // A first start not yet known, or a clock set back before it, gives 0 rather than a negative
  // count. Days are whole and rounded down: 47 hours give 1.
  if (firstStart <= 0 || nowUtcTicks <= firstStart) return 0;
  return (nowUtcTicks - firstStart) / platform::kTicksPerDay;
}

nlohmann::ordered_json StatisticsToJson(const PlayStatistics& stats, int64_t nowUtcTicks) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const StatInfo& f : kStats) j[std::string(f.name)] = stats.*f.member;
  j["daysSinceFirstStart"] = DaysBetween(stats.firstStart, nowUtcTicks);
  return j;
}

std::vector<std::string> StatisticsFieldNames() {
  std::vector<std::string> names;
  for (const StatInfo& f : kStats) names.emplace_back(f.name);
  names.emplace_back("daysSinceFirstStart");
  return names;
}

// ---------------------------------------------------------------------------------------------

void Statistics::Add(Stat stat, int64_t amount) {
  // Amounts of 0 or less are dropped, so a count cannot go down. A best is replaced only by a
  // larger value: with 40 stored, 35 changes nothing and 52 is kept.
  if (!instance || amount <= 0 || !SaveManager::data || SaveManager::data->player <= 0) return;
  const SideKey& key = kKeys[static_cast<size_t>(stat)];
  if (kStats[static_cast<size_t>(stat)].how != How::best) SideStore::Add(key, amount);
  else if (amount > SideStore::Get(key)) SideStore::Set(key, amount);
}

void Statistics::Awake() { instance = this; }

PlayStatistics Statistics::values() const {
  return SideStore::instance ? StatisticsIn(SideStore::instance->data()) : PlayStatistics{};
}

int64_t Statistics::NowUtcTicks() {
  platform::IClock* clock = scene().services.clock;
  // Local time minus the offset gives UTC, so the stored moment does not depend on the time zone.
  return clock ? num::SaturatingSub(clock->NowLocalTicks(), clock->UtcOffsetTicks()) : 0;
}

void Statistics::Update() {
  if (!SaveManager::data || SaveManager::data->player <= 0) return;
  // The side store is asked once per run. A 0 there means no moment is stored yet; one that was
  // loaded stays as it is.
  if (!firstStartKept_) {
    const SideKey& firstStart = kKeys[static_cast<size_t>(Stat::firstStart)];
    if (SideStore::Get(firstStart) == 0) SideStore::Set(firstStart, NowUtcTicks());
    firstStartKept_ = true;
  }
  playedRemainder_ += static_cast<double>(scene().time.unscaledDeltaTime) * 1000.0;
  if (playedRemainder_ >= kPlayedStep) CountPlayed();
  Add(Stat::taps, scene().input.touchesBegan);
}

void Statistics::CountPlayed() {
  // The cast drops the fraction, which stays for the next step: 116.7 milliseconds hand over 116
  // and leave 0.7, so short frames lose no time to rounding.
  const double whole = static_cast<double>(static_cast<int64_t>(playedRemainder_));
  Add(Stat::millisecondsPlayed, static_cast<int64_t>(whole));
  playedRemainder_ -= whole;
}

void Statistics::OnApplicationPause(bool paused) {
  // Without this, up to a tenth of a second still held here would be missing from the store if the
  // game is ended while paused.
  if (paused) CountPlayed();
}

void Statistics::OnApplicationQuit() { CountPlayed(); }

void Statistics::OnDestroy() {
  if (instance == this) instance = nullptr;
}
