// PowerManager and PowerNeedle: the hold-power meter, its bands and speeds, the burnout and
// its cooldown, and the needle that starts play at the first touch of a level.
//
// Burnout: holding the needle in the top band (at or above 525) for `burnoutHoldSeconds` of
// held play burns the meter out. Releasing the finger, or the needle dropping below the top
// band, starts the count again; a paused game neither adds to it nor clears it. A burnout greys
// the meter, arms one failed move and starts a 60-second cooldown, shown on the countdown
// display in whole seconds left (60 .. 1). When it runs out the burnout is reset, the meter and
// needle get their colours back and the display is hidden. A cooldown cleared early (the meter
// re-enabled at a level advance) is finished the same way on the next frame.
//
// While a challenge keeps the meter still (record/challenges.h), holding does not raise the needle.
#include "performance/power_manager.h"

#include <cmath>
#include <string>

#include "interface/game_settings.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/scene.h"
#include "platform/stores.h"
#include "record/challenges.h"
#include "record/statistics.h"

PowerManager* PowerManager::instance = nullptr;

namespace {
constexpr float kRest = -75;   // needle height at rest
constexpr float kTop = 675;    // the needle stops rising here
constexpr float kTopBand = 525;
constexpr float kCooldownSeconds = 60;
const platform::Color kBurntOut{75.f / 255.f, 75.f / 255.f, 75.f / 255.f, 75.f / 255.f};

bool Playing() {
  return GameSceneManager::instance && GameSceneManager::instance->gameState == GameState::playing;
}
bool TournamentRunning() { return AnimationManager::instance && AnimationManager::instance->tournamentActive; }

platform::Sprite* SpriteOf(platform::GameObject* obj) { return obj ? obj->GetComponent<platform::Sprite>() : nullptr; }
}  // namespace

void PowerManager::Awake() {
  instance = this;
  if (countdownDisplay) countdownDisplay->SetActive(false);
}

void PowerManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PowerManager::Start() { EnablePowerMeter(true); }

void PowerManager::EnablePowerMeter(bool activate) {
  toggledOn = false;
  if (!activate) {
    powerMeter->SetActive(false);
    needle->gameObject->SetActive(false);
    return;
  }
  powerMeter->SetActive(true);
  needle->transform().localPosition = platform::Vec3(powerMeter->transform.localPosition.x, kRest, 0);
  needle->gameObject->SetActive(true);
  cooldownTimer = 0;
  cooldown = false;
}

void PowerManager::ResetBurnout() {
  cooldownTimer = 0;
  cooldown = false;
}

void PowerManager::ActivateCooldown() {
  platform::Sprite* meter = SpriteOf(powerMeter);
  platform::Sprite* pointer = SpriteOf(needle->gameObject);
  if (!greyed) {
    if (meter) meterColor = meter->color;
    if (pointer) needleColor = pointer->color;
    greyed = true;
  }
  if (meter) meter->color = kBurntOut;
  if (pointer) pointer->color = kBurntOut;
  cooldownTimer = kCooldownSeconds;
  toggledOn = false;
  canAnimationsFail = true;
  cooldown = true;
  Statistics::Add(Stat::burnouts);
  topBandTime = 0;
  countdownText->text = "60";
  countdownDisplay->SetActive(true);
}

int PowerManager::GetMeterColorValue() const {
  const float y = needle->transform().localPosition.y;
  if (y < -50) return 0;
  if (y < 75) return 5;
  if (y < 225) return 10;
  if (y < 375) return 15;
  if (y < kTopBand) return 20;
  return 25;
}

float PowerManager::SpeedOfBand(int band) {
  switch (band) {
    case 25: return 2.0f;
    case 20: return 1.6f;
    case 15: return 1.4f;
    case 10: return 1.2f;
    default: return 1.0f;
  }
}

bool PowerManager::CanAddHoldPower() const { return Playing() && scene().time.timeScale >= 1 && !cooldown; }

void PowerManager::CountDownCooldown() {
  if (cooldown) {
    cooldownTimer -= scene().time.deltaTime;
    if (cooldownTimer > 0) {
      countdownText->text = std::to_string(static_cast<int>(std::ceil(cooldownTimer)));
      return;
    }
    ResetBurnout();
  }
  if (!greyed) return;
  // The cooldown is over (or was cleared by re-enabling the meter): give the colours back.
  if (platform::Sprite* meter = SpriteOf(powerMeter)) meter->color = meterColor;
  if (platform::Sprite* pointer = SpriteOf(needle->gameObject)) pointer->color = needleColor;
  greyed = false;
  countdownDisplay->SetActive(false);
}

bool PowerManager::Holding() const {
  return GameSettings::Value(Setting::holdToggle) == 1 ? toggledOn : scene().input.pointerHeld;
}

void PowerManager::TakeToggleTap() {
  const platform::Scene& s = scene();
  if (GameSettings::Value(Setting::holdToggle) != 1) {
    toggledOn = false;
    return;
  }
  // A press on the interface is a press of a button or a list, not of the meter; the tap that
  // starts a level's routine only starts it.
  if (s.input.pointerDown && Playing() && s.time.timeScale >= 1 && !cooldown && !TournamentRunning() &&
      !s.HitTestUI(s.input.pointerPosition))
    toggledOn = !toggledOn;
}

void PowerManager::Update() {
  const platform::Scene& s = scene();
  CountDownCooldown();
  TakeToggleTap();

  const bool holding = Holding();
  const bool playing = Playing();
  const bool tournament = TournamentRunning();
  AnimationManager* director = AnimationManager::instance;
  if (!director) return;

  if (holding && playing && s.time.timeScale >= 1 && !cooldown && !tournament) {
    const int band = GetMeterColorValue();
    director->SetAnimationSpeed(SpeedOfBand(band));
    // Keeping the needle in the top band burns the meter out.
    if (band == 25 && powerMeter->activeInHierarchy()) {
      topBandTime += s.time.deltaTime;
      if (topBandTime >= burnoutHoldSeconds) ActivateCooldown();
    } else {
      topBandTime = 0;
    }
  } else if (!holding || !playing || cooldown || tournament) {
    director->SetAnimationSpeed(1);
    topBandTime = 0;
  }
  // Otherwise the game is paused while holding: the speed stays as it was.
}

// ---- PowerNeedle ----

void PowerNeedle::Awake() { needleTransform = &transform(); }

void PowerNeedle::Update() {
  platform::Scene& s = scene();
  if (s.time.timeScale < 1) return;  // a dialog has paused the game: the needle stands still
  GameSceneManager* game = GameSceneManager::instance;
  AnimationManager* director = AnimationManager::instance;
  if (!game) return;

  // The first touch of a level starts the routine.
  if (s.input.pointerDown && game->gameState == GameState::idle && director) {
    director->PlayInitialHandstand();
    if (UIManager* ui = UIManager::instance; ui && !ui->tutorialAssets.empty())
      ui->tutorialAssets[tutorial_asset::startHint]->SetActive(false);
    if (s.services.prefs) s.services.prefs->SetInt("Tutorial_0", 1);
    game->gameState = GameState::playing;
  }

  const float dt = s.time.deltaTime;
  const float y = needleTransform->localPosition.y;
  PowerManager* power = PowerManager::instance;
  if ((power && power->cooldown) || game->gameState != GameState::playing) {
    if (director) director->SetAnimationSpeed(1);
    if (y > kRest) {
      needleTransform->Translate(platform::Vec3(0, -dt / 5, 0));
    } else {
      needleTransform->localPosition.y = kRest;
    }
  } else if ((power ? power->Holding() : s.input.pointerHeld) && !ChallengeRuleHolds(ChallengeRule::handsOff)) {
    if (y < kTop) needleTransform->Translate(platform::Vec3(0, dt / 10, 0));
  } else if (y > kRest) {
    needleTransform->Translate(platform::Vec3(0, -dt / 20, 0));
  }
}
