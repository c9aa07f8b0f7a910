#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

Mixer::Mixer(int sampleRate)
    : rate_(sampleRate), tracks_{TrackPlayer(static_cast<float>(sampleRate)), TrackPlayer(static_cast<float>(sampleRate))} {}

int Mixer::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.samples != nullptr;
  return n;
}

void Mixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Play: {
      if (!c.samples || c.length == 0) return;
      // A free voice, or else the one playing longest.
      Voice* voice = &voices_[0];
      for (Voice& v : voices_) {
        if (!v.samples) {
          voice = &v;
          break;
        }
        if (started_ - v.started > started_ - voice->started) voice = &v;
      }
      *voice = Voice{c.samples, c.length, 0.f, c.a, c.b, ++started_};
      break;
    }
    case Command::Kind::Music: {
      // The player already on this song fades back in; otherwise the quieter player starts it.
      int in = tracks_[0].song() == c.song ? 0 : tracks_[1].song() == c.song ? 1 : -1;
      if (in < 0) {
        in = trackGain_[0] <= trackGain_[1] ? 0 : 1;
        tracks_[in].Start(c.song);
        trackGain_[in] = 0;
      }
      trackTarget_[in] = 1;
      trackTarget_[1 - in] = 0;
      break;
    }
    case Command::Kind::Volumes:
      effectsVolume_ = c.a;
      musicVolume_ = c.b;
      break;
    case Command::Kind::Mute:
      effectsMuted_ = c.flagA;
      musicMuted_ = c.flagB;
      break;
    case Command::Kind::Duck: ducked_ = c.flagA; break;
  }
}

void Mixer::MixBlock(float* mono, int frames) {
  std::fill(mono, mono + frames, 0.f);
  const bool effectsIdle = activeVoices() == 0;
  // Effects: each voice steps through its samples at its pitch, between samples linearly.
  for (Voice& v : voices_) {
    if (!v.samples) continue;
    const float last = static_cast<float>(v.length - 1);
    int i = 0;
    for (; i < frames && v.position < last; ++i) {
      const uint32_t k = static_cast<uint32_t>(v.position);
      const float t = v.position - static_cast<float>(k);
      mono[i] += (v.samples[k] + (v.samples[k + 1] - v.samples[k]) * t) * v.gain;
      v.position += v.step;
    }
    if (v.position >= last) {
      if (i < frames && v.length == 1) mono[i] += v.samples[0] * v.gain;
      v.samples = nullptr;
    }
  }
  // Master levels glide to their targets over a few milliseconds, so changes never click.
  const float glide = 1.f - std::exp(-static_cast<float>(frames) / (0.01f * rate_));
  const float effectsTarget = effectsMuted_ ? 0.f : effectsVolume_;
  const float musicTarget = musicMuted_ ? 0.f : musicVolume_ * (ducked_ ? kDuckedLevel : 1.f);
  // Where nothing was sounding a level can jump straight to its target, so that a game started
  // muted is silent from its first sample.
  if (effectsIdle) effectsGain_ = effectsTarget;
  if (trackGain_[0] == 0 && trackGain_[1] == 0) musicGain_ = musicTarget;
  const float effectsFrom = effectsGain_, musicFrom = musicGain_;
  effectsGain_ += (effectsTarget - effectsGain_) * glide;
  musicGain_ += (musicTarget - musicGain_) * glide;
  if (std::fabs(effectsGain_ - effectsTarget) < 1e-4f) effectsGain_ = effectsTarget;
  if (std::fabs(musicGain_ - musicTarget) < 1e-4f) musicGain_ = musicTarget;
  const float effectsStep = (effectsGain_ - effectsFrom) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) mono[i] *= effectsFrom + effectsStep * static_cast<float>(i + 1);

  // Music: both players while a crossfade runs, each at its fade level times the master.
  const float fadeStep = static_cast<float>(frames) / (kFadeSeconds * rate_);
  for (int t = 0; t < 2; ++t) {
    float& g = trackGain_[t];
    const float from = g;
    g = trackTarget_[t] > g ? std::min(trackTarget_[t], g + fadeStep) : std::max(trackTarget_[t], g - fadeStep);
    if (!tracks_[t].song() || (from == 0 && g == 0)) continue;
    // The fade moves once per block; the block is short enough that no step is heard.
    tracks_[t].Mix(mono, frames, 0.5f * (from + g) * 0.5f * (musicFrom + musicGain_));
  }
}

void Mixer::Mix(float* out, int frames, int channels) {
  Command c;
  while (commands_.Pop(c)) Apply(c);
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    MixBlock(mono_.data(), n);
    for (int i = 0; i < n; ++i) {
      const float v = std::clamp(mono_[i], -1.f, 1.f);
      for (int ch = 0; ch < channels; ++ch) *out++ = v;
    }
    frames -= n;
  }
}

}  // namespace audio
