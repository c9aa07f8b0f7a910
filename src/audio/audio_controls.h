#pragma once
// What every audio service keeps whether or not it can play: the volumes, the mutes, the
// ducking and the track asked for. NullAudio is the service of a device without output.
#include "platform/services.h"

namespace audio {

struct AudioSettings {
  float effectsVolume = platform::kDefaultEffectsVolume / 100.f;
  float musicVolume = platform::kDefaultMusicVolume / 100.f;
  bool effectsMuted = false;
  bool musicMuted = false;
  bool ducked = false;
  platform::Music track = platform::Music::None;
};

// A volume within 0..1 (anything not a number: silent).
float ClampVolume(float v);
// A playback pitch within 0.25..4 (anything not a number: 1).
float ClampPitch(float p);

// Keeps the settings and hands each call that changes something on to the implementation.
class AudioControls : public platform::IAudio {
 public:
  void Play(platform::Sound sound, float pitch = 1.f) final;
  void PlayMusic(platform::Music track) final;
  void SetVolumes(float effects, float music) final;
  void SetMuted(bool effects, bool music) final;
  void SetDucked(bool ducked) final;
  const AudioSettings& settings() const { return settings_; }

 protected:
  // An effect to play (never while muted), its pitch clamped.
  virtual void OnPlay(platform::Sound sound, float pitch) {}
  // A different track was asked for.
  virtual void OnMusic(platform::Music track) {}
  // Volumes, mutes or ducking changed.
  virtual void OnSettings() {}

 private:
  AudioSettings settings_;
};

class NullAudio final : public AudioControls {};

}  // namespace audio
