// CurrencyManager: the tournament's taps. The start tap sets the routine going; every counted
// tap after it buzzes, and every tenth throws a gem body and adds a gem to the tournament's count.
#include <string>

#include "economy/currency_manager.h"
#include "interface/game_settings.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

void CurrencyManager::Update() {
  platform::Scene& s = scene();
  AnimationManager* director = AnimationManager::instance;
  UIManager* ui = UIManager::instance;
  if (!director || !ui) return;

  // Counted taps come first, so the tap that starts the routine is not counted as well.
  const bool playing = GameSceneManager::instance && GameSceneManager::instance->gameState == GameState::playing;
  if (s.time.timeScale >= 1 && playing && director->tournamentActive && tournamentBar && !CountdownOver()) {
    for (int i = 0; i < s.input.touchesBegan; ++i) CurrencyLogic();
    if (GameSettings::Value(Setting::tournamentHold) == 1) CountHeldPress(s.input.touchesBegan > 0);
  } else {
    heldFor = 0;
  }

  if (ui->Active(panel::tournament) && !director->tournamentActive && s.input.pointerDown) director->StartTournament();
}

void CurrencyManager::CountHeldPress(bool touched) {
  const platform::Scene& s = scene();
  if (!s.input.pointerHeld || touched) {
    heldFor = 0;
    return;
  }
  constexpr float kInterval = 1 / kHeldTapsPerSecond;
  heldFor += s.time.deltaTime;
  if (heldFor + 1e-4f < kInterval) return;  // the slack keeps ten frames of 1/60 s one interval
  CurrencyLogic();
  heldFor = 0;  // the next after a whole interval more: a long frame never leaves a burst behind
}

void CurrencyManager::DisplayTournamentUI() {
  currentCurrency = 0;
  tournamentCurrencyLabel->text = std::to_string(currentCurrency);
  PowerManager::instance->EnablePowerMeter(false);
}

void CurrencyManager::CurrencyLogic() {
  SoundCues::Cue(platform::Sound::Tap);
  platform::Rigidbody* gem = nullptr;
  for (platform::Rigidbody* body : tournamentCurrency) {
    if (!body->gameObject->activeSelf()) {
      gem = body;
      break;
    }
  }
  if (!gem) return;  // every gem is in the air: the tap does not count

  tapCount = num::SaturatingAdd(tapCount, 1);
  if (tapCount % 10 == 0) {
    gem->velocity = platform::Vec3(0);
    gem->transform().SetPosition(currencySpawnPoint->transform.position());
    gem->transform().SetRotation(platform::Quat(1, 0, 0, 0));
    gem->gameObject->SetActive(true);
    const int r = scene().services.random->Range(-5, 5);
    gem->AddForce(platform::Vec3(5.f * static_cast<float>(r), 100.f, 0));
    SoundCues::Cue(platform::Sound::Clink);
    currentCurrency = num::SaturatingAdd(currentCurrency, 1);
    Statistics::Add(Stat::tournamentGems);
    tournamentCurrencyLabel->text = std::to_string(currentCurrency);
  }
  if (PluginsManager::instance) PluginsManager::instance->TriggerHaptic(platform::HapticKind::LightImpact);
}
