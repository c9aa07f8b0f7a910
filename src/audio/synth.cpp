/*
 * Mixes an effect's tones into one mono buffer. Each tone passes from its own oscillator through
 * its own filter, is shaped by envelope, gain and tremolo, and is added from its start time on, so
 * tones may overlap. Only after all are summed is the buffer scaled to the effect's level, which
 * makes tone gains relative to each other.
 */
#include "audio/synth.h"

#include <algorithm>

namespace audio {

namespace {

float ToneEnd(const Tone& t) { return t.start + t.attack + t.hold + t.decay; }

// The level of the envelope `t` seconds into the tone: a linear rise, a hold, and a decay that
// eases into silence.
float Envelope(const Tone& tone, float t) {
  if (t < 0) return 0;
  // A zero attack or decay never reaches its division, because the comparison sends it on first.
  if (t < tone.attack) return t / tone.attack;
  t -= tone.attack;
  if (t < tone.hold) return 1;
  t -= tone.hold;
  if (t >= tone.decay) return 0;
  // Squaring makes the fall steep at first: halfway through the decay the level is 0.25.
  const float x = 1.f - t / tone.decay;
  return x * x;
}

}  // namespace

float DeclaredLength(const Effect& effect) {
  float end = 0;
  for (const Tone& t : effect.tones) end = std::max(end, ToneEnd(t));
  return end;
}

std::vector<float> Render(const Effect& effect, int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  std::vector<float> out(static_cast<size_t>(DeclaredLength(effect) * rate), 0.f);
  uint32_t seed = effect.seed;
  for (const Tone& tone : effect.tones) {
    Oscillator osc;
    // Each tone draws a new seed from the last, so noise layers differ while repeated renders
    // match.
    osc.noise.state = seed = seed * 1664525u + 1013904223u;
    // Xorshift would stay at zero forever.
    if (osc.noise.state == 0) osc.noise.state = 1;
    StateFilter filter;
    const size_t first = static_cast<size_t>(tone.start * rate);
    const size_t last = std::min(out.size(), static_cast<size_t>(ToneEnd(tone) * rate));
    StateFilter::Tuning tuning;
    for (size_t i = first; i < last; ++i) {
      const float t = static_cast<float>(i - first) / rate;
      // A sliding cut-off is retuned every 32 samples, well under a millisecond.
      if (tone.filter != Filter::None && ((i - first) % 32 == 0))
        tuning = StateFilter::Tune(tone.cutoff * std::exp2(tone.cutoffSlide * t), tone.resonance, rate);
      // Slide is in octaves: 1.2 after half a second gives 7.2 semitones.
      float semis = tone.slide * 12.f * t;
      if (tone.vibratoDepth > 0)
        semis += tone.vibratoDepth * std::sin(2.f * std::numbers::pi_v<float> * tone.vibratoRate * t);
      const float freq = tone.freq * std::exp2(semis / 12.f);
      float v = osc.Next(tone.wave, freq / rate, tone.duty);
      v = filter.Process(tone.filter, v, tuning);
      float amp = Envelope(tone, t) * tone.gain;
      // A depth of 0.6 swings the level between 1 and 0.4.
      if (tone.tremoloDepth > 0)
        amp *= 1.f - tone.tremoloDepth * 0.5f *
                         (1.f + std::sin(2.f * std::numbers::pi_v<float> * tone.tremoloRate * t));
      out[i] += v * amp;
    }
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // A silent buffer has no peak to divide by.
  if (peak > 0 && std::isfinite(peak)) {
    const float scale = effect.level / peak;
    for (float& v : out) v *= scale;
  }
  return out;
}

}  // namespace audio
