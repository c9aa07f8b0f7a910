/*
 * Keeps the current settings and passes a call on to the OnPlay, OnMusic or OnSettings hook only
 * when it has an effect. The setters store the new state before calling the hook, because
 * AudioEngine's OnSettings reads it back through settings().
 */
#include "audio/audio_controls.h"

#include <algorithm>
#include <cmath>

namespace audio {

float ClampVolume(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
float ClampPitch(float p) { return std::isnan(p) ? 1.f : std::clamp(p, 0.25f, 4.f); }

void AudioControls::Play(platform::Sound sound, float pitch) {
  if (settings_.effectsMuted || static_cast<int>(sound) >= platform::kSoundCount) return;
  OnPlay(sound, ClampPitch(pitch));
}

void AudioControls::PlayMusic(platform::Music track) {
  if (track == settings_.track) return;
  settings_.track = track;
  OnMusic(track);
}

void AudioControls::SetVolumes(float effects, float music) {
  effects = ClampVolume(effects);
  music = ClampVolume(music);
  // Compared after clamping, so asking for 1.5 while the volume is already 1 changes nothing and
  // calls no hook.
  if (effects == settings_.effectsVolume && music == settings_.musicVolume) return;
  settings_.effectsVolume = effects;
  settings_.musicVolume = music;
  OnSettings();
}

void AudioControls::SetMuted(bool effects, bool music) {
  if (effects == settings_.effectsMuted && music == settings_.musicMuted) return;
  settings_.effectsMuted = effects;
  settings_.musicMuted = music;
  OnSettings();
}

void AudioControls::SetDucked(bool ducked) {
  if (ducked == settings_.ducked) return;
  settings_.ducked = ducked;
  OnSettings();
}

}  // namespace audio
