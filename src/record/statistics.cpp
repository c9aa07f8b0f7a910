#include "record/statistics.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/datetime.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/copy_recovery.h"
#include "record/save_code.h"
#include "record/save_manager.h"

Statistics* Statistics::instance = nullptr;

namespace {

enum class How { first, sum, best };

struct StatInfo {
  std::string_view name;
  How how;
  int64_t PlayStatistics::*member;
};

constexpr StatInfo kStats[] = {
#define TUMBLE_STAT_INFO(name, how) {#name, How::how, &PlayStatistics::name},
    TUMBLE_STATISTICS_FIELDS(TUMBLE_STAT_INFO)
#undef TUMBLE_STAT_INFO
};

constexpr std::string_view kHeader = "tumble statistics 1";
constexpr std::string_view kCrc = "crc ";
constexpr double kSaveInterval = 1.0;

}  // namespace

int64_t& PlayStatistics::operator[](Stat s) { return this->*kStats[static_cast<size_t>(s)].member; }

std::vector<uint8_t> EncodeStatistics(const PlayStatistics& stats) {
  std::string text(kHeader);
  text += '\n';
  for (const StatInfo& f : kStats) text += std::string(f.name) + " " + std::to_string(stats.*f.member) + "\n";
  std::vector<uint8_t> bytes(text.begin(), text.end());
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x\n", Crc32(bytes));
  text = std::string(kCrc) + crc;
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

std::string DecodeStatistics(std::span<const uint8_t> bytes, PlayStatistics& out) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The checksum line is the last one, over every byte before it.
  if (text.empty() || text.back() != '\n') return "it does not end with a whole line";
  const size_t last = text.rfind('\n', text.size() - 2);
  const size_t crcAt = last == std::string_view::npos ? 0 : last + 1;
  const std::string_view crcLine = text.substr(crcAt, text.size() - 1 - crcAt);
  uint32_t stored = 0;
  if (!crcLine.starts_with(kCrc) || crcLine.size() != kCrc.size() + 8 ||
      std::from_chars(crcLine.data() + kCrc.size(), crcLine.data() + crcLine.size(), stored, 16).ptr !=
          crcLine.data() + crcLine.size())
    return "its last line is not a checksum";
  if (Crc32(bytes.first(crcAt)) != stored) return "its checksum does not match";

  PlayStatistics read;
  std::string_view rest = text.substr(0, crcAt);
  bool header = true;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (header) {
      if (line != kHeader) return "it is not a statistics file";
      header = false;
      continue;
    }
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return "a line holds no value";
    int64_t value = 0;
    const char* first = line.data() + space + 1;
    const char* lastChar = line.data() + line.size();
    auto [ptr, err] = std::from_chars(first, lastChar, value);
    if (err != std::errc() || ptr != lastChar || value < 0) return "a value is not a count";
    for (const StatInfo& f : kStats)
      if (f.name == line.substr(0, space)) read.*f.member = value;
  }
  if (header) return "it is not a statistics file";
  out = read;
  return "";
}

int64_t DaysBetween(int64_t firstStart, int64_t nowUtcTicks) {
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
  Statistics* self = instance;
  if (!self || amount <= 0 || !SaveManager::data || SaveManager::data->player <= 0) return;
  const StatInfo& f = kStats[static_cast<size_t>(stat)];
  int64_t& v = self->values_.*f.member;
  const int64_t next = f.how == How::best ? std::max(v, amount) : num::SaturatingAdd(v, amount);
  if (next == v) return;
  v = next;
  self->dirty_ = true;
}

void Statistics::Awake() {
  instance = this;
  const platform::Services& s = scene().services;
  if (!s.saves) return;
  if (SaveManager::instance && SaveManager::instance->deleteSave) s.saves->Delete(kStatisticsId);
  std::vector<uint8_t> buffer;
  LoadNewestSoundCopy(
      *s.saves, kStatisticsId, buffer,
      [&](int, std::span<const uint8_t> bytes, std::string& why) {
        why = DecodeStatistics(bytes, values_);
        return why.empty();
      },
      s.log, "statistics", "statistics", "started new statistics");
}

int64_t Statistics::NowUtcTicks() {
  platform::IClock* clock = scene().services.clock;
  return clock ? num::SaturatingSub(clock->NowLocalTicks(), clock->UtcOffsetTicks()) : 0;
}

void Statistics::Update() {
  if (!SaveManager::data || SaveManager::data->player <= 0) return;
  if (values_.firstStart == 0) {
    values_.firstStart = NowUtcTicks();
    dirty_ = true;
  }
  const platform::Time& time = scene().time;
  playedRemainder_ += static_cast<double>(time.unscaledDeltaTime) * 1000.0;
  if (playedRemainder_ >= 1) {
    const double whole = static_cast<double>(static_cast<int64_t>(playedRemainder_));
    Add(Stat::millisecondsPlayed, static_cast<int64_t>(whole));
    playedRemainder_ -= whole;
  }
  Add(Stat::taps, scene().input.touchesBegan);
  sinceSave_ += time.unscaledDeltaTime;
  if (sinceSave_ >= kSaveInterval) Save();
}

void Statistics::Save() {
  sinceSave_ = 0;
  if (!dirty_) return;
  if (platform::ISaveStore* saves = scene().services.saves) saves->Save(kStatisticsId, EncodeStatistics(values_));
  dirty_ = false;
}

void Statistics::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void Statistics::OnApplicationQuit() { Save(); }

void Statistics::OnDestroy() {
  if (instance == this) instance = nullptr;
}
