// OfflineManagement: the leaving time, the earnings curve of an absence and its message.
#include <cmath>
#include <string>

#include "platform/scene.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "platform/numeric.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "record/save_manager.h"

OfflineManagement* OfflineManagement::instance = nullptr;

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kOfflineCap = 10'000'000'000;  // ten billion
constexpr double kStartupGuardSeconds = 5;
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
    SaveManager::SaveGameData();
    suspended = true;
  } else if (suspended) {
    CalculateOfflineEarnings();
    suspended = false;
  }
}

void OfflineManagement::CalculateOfflineEarnings() {
  const int64_t now = scene().services.clock->NowLocalTicks();
  oldDateTime = SaveManager::data->dateTime;
  if (oldDateTime > now) oldDateTime = now;  // the clock was set back: no award
  const int64_t spanTicks = now - oldDateTime;
  const double totalSeconds = static_cast<double>(spanTicks) / kTicksPerSecond;
  const int32_t seconds = num::RoundToInt32(totalSeconds);
  if (seconds < 1) return;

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
