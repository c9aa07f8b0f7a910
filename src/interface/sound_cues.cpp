/*
 * Turns changes in the game's state, and purchases, into calls on the scene's audio service. Awake
 * publishes the component as `instance`, and the static entry points do nothing while there is
 * none. Update handles the mute key and then lets Watch compare this frame with the remembered
 * last one. Effects go out through Cue, which drops repeats within a frame.
 */
#include "interface/sound_cues.h"

#include <algorithm>
#include <cmath>

#include "economy/xp_manager.h"
#include "interface/game_settings.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/ui.h"

SoundCues* SoundCues::instance = nullptr;

namespace {
float Percent(Setting setting) { return static_cast<float>(GameSettings::Value(setting)) / 100.f; }
}  // namespace

void SoundCues::Awake() {
  instance = this;
  ApplySettings();
}

void SoundCues::ApplySettings() {
  if (platform::IAudio* a = audio()) {
    a->SetVolumes(Percent(Setting::effectsVolume), Percent(Setting::musicVolume));
    a->SetMuted(effectsMuted(), musicMuted());
  }
}

bool SoundCues::effectsMuted() const { return GameSettings::Value(Setting::effectsMuted) == 1; }
bool SoundCues::musicMuted() const { return GameSettings::Value(Setting::musicMuted) == 1; }

void SoundCues::OnDestroy() {
  // Music is stopped first, while the audio service can still be reached through this component;
  // `instance` is cleared only if no other component has taken it over.
  if (platform::IAudio* a = audio()) a->PlayMusic(platform::Music::None);
  if (instance == this) instance = nullptr;
}

void SoundCues::Cue(platform::Sound sound, float pitch) {
  if (!instance) return;
  const int64_t frame = instance->scene().time.frameCount;
  if (frame != instance->cuedFrame_) {
    instance->cuedFrame_ = frame;
    instance->cued_ = 0;
  }
  // Each sound owns one bit, so its enum value must stay below 32. Sound 3 sets bit value 8; a
  // second request in the same frame finds it set and returns, even if its pitch differs.
  const uint32_t bit = 1u << static_cast<unsigned>(sound);
  if (instance->cued_ & bit) return;
  instance->cued_ |= bit;
  if (platform::IAudio* a = instance->audio()) a->Play(sound, pitch);
}

void SoundCues::Purchase() {
  if (!instance) return;
  const double now = instance->scene().time.realtimeSinceStartup;
  // The window runs from the previous purchase, not the first of the series. Purchases at 0, 0.8
  // and 1.5 seconds give steps 0, 1 and 2, so pitches 1, about 1.06 and about 1.12. The cap of 8
  // steps stops the climb near 1.59.
  instance->repeatSteps_ =
      now - instance->lastPurchase_ <= kRepeatWindow ? std::min(instance->repeatSteps_ + 1, kMaxRepeatSteps) : 0;
  instance->lastPurchase_ = now;
  Cue(platform::Sound::Chime, std::exp2(static_cast<float>(instance->repeatSteps_) / 12.f));
}

void SoundCues::Duck(bool ducked) {
  if (!instance) return;
  if (platform::IAudio* a = instance->audio()) a->SetDucked(ducked);
}

void SoundCues::ToggleAll() {
  GameSettings* settings = GameSettings::instance;
  if (!settings) return;
  // Decided once before either write, so both settings get the same value; with just one muted,
  // the result is 1 and both end up muted.
  const int32_t mute = effectsMuted() && musicMuted() ? 0 : 1;
  settings->Set(Setting::effectsMuted, mute);
  settings->Set(Setting::musicMuted, mute);
}

void SoundCues::Update() {
  platform::Scene& s = scene();
  if (s.input.GetKeyDown("M")) ToggleAll();
  Watch();
}

// Sounds for what changes from one frame to the next: the first touch, the tournament's start,
// the music of the stage, the needle's climb, a burnout, a full level bar.
void SoundCues::Watch() {
  const platform::Scene& s = scene();
  GameSceneManager* game = GameSceneManager::instance;
  AnimationManager* director = AnimationManager::instance;
  PowerManager* power = PowerManager::instance;
  XPManager* xp = XPManager::instance;
  const bool playing = game && game->gameState == GameState::playing;
  const bool tournament = director && director->tournamentActive;
  const bool cooldown = power && power->cooldown;
  const bool barFull = xp && xp->xpProgressBar && xp->xpProgressBar->value >= 1;
  const float needle = power && power->needle && power->needle->needleTransform
                           ? power->needle->needleTransform->localPosition.y
                           : 0.f;
  // The first frame only records, so a state that already holds at the start is not heard as a
  // change.
  if (watching_) {
    if (playing && !wasPlaying_ && !tournament) Cue(platform::Sound::Tap);
    if (tournament && !wasTournament_) Cue(platform::Sound::Tap);  // the tap that starts the routine
    if (cooldown && !wasCooldown_) Cue(platform::Sound::Buzz);
    if (barFull && !wasBarFull_) Cue(platform::Sound::Fanfare);
    // The rising tone repeats while the needle climbs, each a little higher than it starts.
    if (needle > lastNeedle_ + 1e-3f && playing && !tournament && !cooldown && power && power->Holding() &&
        s.time.realtimeSinceStartup >= nextRise_) {
      Cue(platform::Sound::Rise);
      nextRise_ = s.time.realtimeSinceStartup + 0.3;
    }
  }
  if (platform::IAudio* a = audio()) a->PlayMusic(tournament ? platform::Music::Lively : platform::Music::Calm);
  watching_ = true;
  wasPlaying_ = playing;
  wasTournament_ = tournament;
  wasCooldown_ = cooldown;
  wasBarFull_ = barFull;
  lastNeedle_ = needle;
}
