#pragma once
// The game's sounds: which effect goes with which moment of play and the music of the scene (calm
// in training, lively in a tournament, ducked under a rewarded video), at the volumes and mutes
// of the player's settings (interface/game_settings.h).
#include <cstdint>

#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"

class SoundCues : public platform::Component {
 public:
  static SoundCues* instance;

  // Purchases within this many seconds of each other climb in pitch, a semitone each.
  static constexpr double kRepeatWindow = 1.0;
  static constexpr int kMaxRepeatSteps = 8;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Plays `sound` through the scene's audio, if there is a scene with sounds; once a frame, so
  // that ten fingers landing together are one tap, not one ten times as loud.
  static void Cue(platform::Sound sound, float pitch = 1.f);
  // A purchase: the chime, a little higher for each purchase soon after the one before.
  static void Purchase();
  // Lowers the music while a rewarded video plays.
  static void Duck(bool ducked);

  // Hands the settings' volumes and mutes to the audio service.
  void ApplySettings();
  // Mutes both unless both are muted already, then unmutes both (the M key).
  void ToggleAll();
  bool effectsMuted() const;
  bool musicMuted() const;

 private:
  platform::IAudio* audio() const { return scene().services.audio; }
  void Watch();

  double lastPurchase_ = -1e9;
  int repeatSteps_ = 0;
  double nextRise_ = 0;
  // The effects asked for in frame `cuedFrame_`, one bit each: an effect plays once a frame.
  uint32_t cued_ = 0;
  int64_t cuedFrame_ = -1;
  // What was seen last frame, to sound the moments things change.
  bool wasPlaying_ = false, wasCooldown_ = false, wasBarFull_ = false, wasTournament_ = false;
  float lastNeedle_ = 0;
  bool watching_ = false;
};
