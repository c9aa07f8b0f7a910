// OfflineManagement: the leaving time, the earnings curve of an absence and its message.
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "platform/scene.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "platform/numeric.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "record/save_manager.h"
#include "record/statistics.h"

OfflineManagement* OfflineManagement::instance = nullptr;

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kOfflineCap = 10'000'000'000;  // ten billion
constexpr double kStartupGuardSeconds = 5;

// The latest device time the game has seen, kept beside the record (whose layout stays as
// it is) as universal seconds since 2000-01-01 (the 32 bits of the preference read as
// unsigned, which lasts until 2136), so that a clock set back and forward again
// pays an absence only once.
constexpr const char* kClockSeenKey = "ClockSeen";
constexpr int64_t kYear2000Ticks = 630'822'816'000'000'000;  // 2000-01-01 00:00:00
// A latest-seen time this far ahead of the clock means that clock was wrong.
constexpr int64_t kWrongClockTicks = 30 * 24 * 3600 * kTicksPerSecond;

// The latest local time seen, or nullopt when none is kept.
std::optional<int64_t> LatestSeen(platform::Services& s) {
  if (!s.prefs || !s.prefs->HasKey(kClockSeenKey)) return std::nullopt;
  const int64_t seconds = static_cast<uint32_t>(s.prefs->GetInt(kClockSeenKey));
  return kYear2000Ticks + seconds * kTicksPerSecond + s.clock->UtcOffsetTicks();
}

// Keeps `localNow` as the latest time seen when it is later than the kept one (always with
// `restart`). Times before 2000 are not kept.
void NoteSeen(platform::Services& s, int64_t localNow, bool restart = false) {
  if (!s.prefs) return;
  // Saturating: a clock at either end of its range is simply not kept.
  const int64_t seconds =
      num::SaturatingSub(num::SaturatingSub(localNow, s.clock->UtcOffsetTicks()), kYear2000Ticks) / kTicksPerSecond;
  if (seconds < 0 || seconds > UINT32_MAX) return;
  if (!restart && s.prefs->HasKey(kClockSeenKey) &&
      static_cast<uint32_t>(s.prefs->GetInt(kClockSeenKey)) >= seconds)
    return;
  s.prefs->SetInt(kClockSeenKey, static_cast<int32_t>(static_cast<uint32_t>(seconds)));
}
}  // namespace

void OfflineManagement::Awake() {
  if (!instance) instance = this;  // the first one wins
}

void OfflineManagement::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int64_t OfflineManagement::EarningsValue(int32_t skillLevel, float baseMultiplier) {
  return XPManager::EarningsValue(skillLevel, baseMultiplier);
}

int64_t OfflineManagement::OfflineBaseRate() {
  const SaveGameData& d = *SaveManager::data;
  int64_t rate = 0;
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 1 || !IsUnlocked(m, d)) continue;
    rate += EarningsValue(d.*m.level, static_cast<float>(m.earningsWeight));
  }
  return rate;
}

void OfflineManagement::OnApplicationQuit() {
  SaveGameData* d = SaveManager::data;
  if (!d || d->player < 1) return;
  d->dateTime = scene().services.clock->NowLocalTicks();
  NoteSeen(scene().services, d->dateTime);
  SaveManager::SaveGameData();
}

void OfflineManagement::OnApplicationPause(bool pause) {
  SaveGameData* d = SaveManager::data;
  platform::Services& s = scene().services;
  if (scene().time.realtimeSinceStartup <= kStartupGuardSeconds || !d || !s.saves->Exists(SaveManager::kRecordId) ||
      d->player < 1)
    return;
  if (pause) {
    d->dateTime = s.clock->NowLocalTicks();
    NoteSeen(s, d->dateTime);
    SaveManager::SaveGameData();
    suspended = true;
  } else if (suspended) {
    CalculateOfflineEarnings();
    suspended = false;
  }
}

void OfflineManagement::CalculateOfflineEarnings() {
  platform::Services& s = scene().services;
  const int64_t now = s.clock->NowLocalTicks();
  oldDateTime = SaveManager::data->dateTime;
  const std::optional<int64_t> seen = LatestSeen(s);
  if (oldDateTime < kYear2000Ticks || (seen && *seen - now > kWrongClockTicks)) {
    // A clock that was wrong when the record was stamped or while the game ran: no time
    // away is paid, and time counts again from now.
    oldDateTime = now;
    NoteSeen(s, now, /*restart=*/true);
    return;
  }
  // Time away counts from the latest moment seen, not from a stamp the clock was set back to
  // (that moment lies within the second after the kept whole second).
  if (seen && *seen > oldDateTime) oldDateTime = *seen + kTicksPerSecond;
  if (oldDateTime > now) oldDateTime = now;  // the clock was set back: no award
  NoteSeen(s, now);
  const int64_t spanTicks = now - oldDateTime;
  const double totalSeconds = static_cast<double>(spanTicks) / kTicksPerSecond;
  const int32_t seconds = num::RoundToInt32(totalSeconds);
  if (seconds < 1) return;
  Statistics::Add(Stat::longestAway, seconds);

  const int64_t rate = OfflineBaseRate();
  const float f = static_cast<float>(seconds);
  auto count = [&](double unitSeconds) {
    return std::to_string(static_cast<int64_t>(num::RoundHalfEven(totalSeconds / unitSeconds)));
  };
  std::string message = "You were away for ";
  int64_t effective;
  if (seconds <= 59) {
    message += std::to_string(seconds) + " Seconds";
    effective = num::TruncToInt64(f);
  } else if (seconds <= 3599) {
    message += count(60) + " Minutes";
    effective = num::TruncToInt64(f - 60.f) / 2 + 60;
  } else if (seconds <= 86399) {
    message += count(3600) + " Hours";
    effective = num::TruncToInt64(f - 3600.f) / 24 + 1860;
  } else {
    message += count(86400) + " Days";
    effective = num::TruncToInt64(f - 86400.f) / 240 + 5310;
  }
  UIManager::instance->awayText->text = message;

  int64_t award;
  if (__builtin_mul_overflow(effective, rate, &award) || award >= kOfflineCap) award = kOfflineCap;
  offlineXP = award;
  scene().time.timeScale = 0.0001f;
  UIManager::instance->DisplayOfflineReward(offlineXP);
}
