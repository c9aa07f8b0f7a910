#pragma once
// The synthesiser: oscillators, a resonant filter, envelopes and pitch slides. An effect is a
// few tones described by small parameter records and rendered once into a buffer.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace audio {

enum class Wave : uint8_t { Sine, Triangle, Square, Saw, Noise };
enum class Filter : uint8_t { None, LowPass, BandPass, HighPass };

// A fast deterministic noise source (xorshift).
struct Noise {
  uint32_t state = 0x9e3779b9u;
  // A value in [-1, 1).
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.f / 16777216.f) - 1.f;
  }
};

// One oscillator: a phase in [0, 1) advanced by frequency / sample rate each sample. Noise
// holds each random value for one period, so its frequency sets how bright it sounds.
struct Oscillator {
  float phase = 0;
  float held = 0;
  Noise noise;

  float Next(Wave wave, float step, float duty = 0.5f) {
    float v = 0;
    switch (wave) {
      case Wave::Sine: v = std::sin(phase * 2.f * std::numbers::pi_v<float>); break;
      case Wave::Triangle: v = phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase; break;
      case Wave::Square: v = phase < duty ? 0.8f : -0.8f; break;
      case Wave::Saw: v = 2.f * phase - 1.f; break;
      case Wave::Noise: v = held; break;
    }
    phase += step;
    if (phase >= 1.f) {
      phase -= std::floor(phase);
      held = noise.Next();
    }
    if (wave == Wave::Noise && step >= 1.f) held = noise.Next();  // faster than the samples: white
    return v;
  }
};

// A state-variable filter (two integrators) giving low-, band- and high-pass at once.
struct StateFilter {
  // The filter's coefficients for a cut-off in Hz and a resonance from 0 (none) to 1 (ringing).
  struct Tuning {
    float f = 1, damping = 2;
  };
  static Tuning Tune(float cutoff, float resonance, float sampleRate) {
    Tuning t;
    t.damping = 2.f - 1.8f * std::fmin(std::fmax(resonance, 0.f), 1.f);
    const float fc = std::fmin(std::fmax(cutoff, 20.f), sampleRate / 4.f);
    // This form is stable while f^2 + 2 damping f < 4: kept well inside that.
    const float limit = 0.8f * (std::sqrt(t.damping * t.damping + 4.f) - t.damping);
    t.f = std::fmin(2.f * std::sin(std::numbers::pi_v<float> * fc / sampleRate), limit);
    return t;
  }

  float low = 0, band = 0;

  float Process(Filter mode, float in, Tuning t) {
    if (mode == Filter::None) return in;
    low += t.f * band;
    const float high = in - low - t.damping * band;
    band += t.f * high;
    switch (mode) {
      case Filter::LowPass: return low;
      case Filter::BandPass: return band;
      case Filter::HighPass: return high;
      case Filter::None: break;
    }
    return in;
  }
  float Process(Filter mode, float in, float cutoff, float resonance, float sampleRate) {
    return Process(mode, in, Tune(cutoff, resonance, sampleRate));
  }
};

// One voice of an effect. Times in seconds, frequencies in Hz, slides in octaves per second.
struct Tone {
  Wave wave = Wave::Sine;
  float start = 0;  // after the effect begins
  float attack = 0.005f;
  float hold = 0;
  float decay = 0.1f;
  float freq = 440;
  float slide = 0;
  float vibratoDepth = 0;  // semitones
  float vibratoRate = 0;
  float tremoloDepth = 0;  // 0..1 of the level
  float tremoloRate = 0;
  float duty = 0.5f;  // square waves
  Filter filter = Filter::None;
  float cutoff = 4000;
  float cutoffSlide = 0;
  float resonance = 0.3f;
  float gain = 1;
};

struct Effect {
  std::vector<Tone> tones;
  float level = 0.5f;  // the loudest sample once rendered
  uint32_t seed = 1;   // of the noise
};

// How long `effect` lasts: the end of its last tone, in seconds.
float DeclaredLength(const Effect& effect);

// Renders `effect` at `sampleRate`: at most DeclaredLength seconds of samples, peaking at its
// level, fading to silence at the end.
std::vector<float> Render(const Effect& effect, int sampleRate);

}  // namespace audio
