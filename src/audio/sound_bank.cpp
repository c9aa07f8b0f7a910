#include "audio/sound_bank.h"

namespace audio {

namespace {

using platform::Sound;

// Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
constexpr float Note(int midi) {
  float f = 440.f;
  for (int n = midi; n > 69; --n) f *= 1.0594630943592953f;
  for (int n = midi; n < 69; ++n) f /= 1.0594630943592953f;
  return f;
}

std::array<Effect, platform::kSoundCount> MakeEffects() {
  std::array<Effect, platform::kSoundCount> e;

  // A soft tap: a short sine falling in pitch over a muffled click of noise.
  e[int(Sound::Tap)] = {{
      {.wave = Wave::Sine, .attack = 0.002f, .decay = 0.06f, .freq = 520, .slide = -3.f},
      {.wave = Wave::Noise, .attack = 0.001f, .decay = 0.02f, .freq = 6000, .filter = Filter::LowPass,
       .cutoff = 1800, .gain = 0.35f},
  }, 0.35f, 11};

  // A coin: two bright notes a fourth apart, the second ringing on.
  e[int(Sound::Chime)] = {{
      {.wave = Wave::Triangle, .attack = 0.002f, .decay = 0.07f, .freq = Note(83)},
      {.wave = Wave::Sine, .start = 0.06f, .attack = 0.002f, .hold = 0.02f, .decay = 0.28f, .freq = Note(88)},
      {.wave = Wave::Sine, .start = 0.06f, .attack = 0.002f, .decay = 0.18f, .freq = Note(100), .gain = 0.2f},
  }, 0.4f, 12};

  // A short fanfare: a rising major arpeggio, the top note held with a little vibrato.
  {
    Effect& f = e[int(Sound::Fanfare)];
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
      f.tones.push_back({.wave = Wave::Square, .start = 0.09f * i, .attack = 0.005f, .hold = 0.05f,
                         .decay = 0.08f, .freq = Note(notes[i]), .duty = 0.3f, .filter = Filter::LowPass,
                         .cutoff = 2600, .gain = 0.8f});
    f.tones.push_back({.wave = Wave::Square, .start = 0.27f, .attack = 0.01f, .hold = 0.18f, .decay = 0.3f,
                       .freq = Note(84), .vibratoDepth = 0.25f, .vibratoRate = 6, .duty = 0.3f,
                       .filter = Filter::LowPass, .cutoff = 2600});
    f.tones.push_back({.wave = Wave::Triangle, .start = 0.27f, .attack = 0.01f, .hold = 0.18f, .decay = 0.3f,
                       .freq = Note(60), .gain = 0.6f});
    f.level = 0.45f;
    f.seed = 13;
  }

  // A gem clink: two struck inharmonic partials, twice.
  e[int(Sound::Clink)] = {{
      {.wave = Wave::Sine, .attack = 0.001f, .decay = 0.12f, .freq = 2350},
      {.wave = Wave::Sine, .attack = 0.001f, .decay = 0.08f, .freq = 3710, .gain = 0.5f},
      {.wave = Wave::Sine, .start = 0.07f, .attack = 0.001f, .decay = 0.2f, .freq = 2790, .gain = 0.8f},
      {.wave = Wave::Sine, .start = 0.07f, .attack = 0.001f, .decay = 0.12f, .freq = 4410, .gain = 0.4f},
  }, 0.35f, 14};

  // A whoosh: noise through a band-pass sweeping upwards, swelling and fading.
  e[int(Sound::Whoosh)] = {{
      {.wave = Wave::Noise, .attack = 0.15f, .decay = 0.3f, .freq = 20000, .filter = Filter::BandPass,
       .cutoff = 400, .cutoffSlide = 5.f, .resonance = 0.6f},
  }, 0.4f, 15};

  // A warm rising tone: a triangle and its octave gliding up under a soft low-pass.
  e[int(Sound::Rise)] = {{
      {.wave = Wave::Triangle, .attack = 0.04f, .hold = 0.12f, .decay = 0.14f, .freq = Note(57), .slide = 1.2f,
       .vibratoDepth = 0.15f, .vibratoRate = 5, .filter = Filter::LowPass, .cutoff = 1400},
      {.wave = Wave::Sine, .attack = 0.04f, .hold = 0.12f, .decay = 0.14f, .freq = Note(69), .slide = 1.2f,
       .gain = 0.4f},
  }, 0.3f, 16};

  // A warning buzz: a low square stuttering, twice.
  for (int i = 0; i < 2; ++i)
    e[int(Sound::Buzz)].tones.push_back({.wave = Wave::Square, .start = 0.16f * i, .attack = 0.005f,
                                         .hold = 0.08f, .decay = 0.05f, .freq = 98, .tremoloDepth = 0.6f,
                                         .tremoloRate = 28, .filter = Filter::LowPass, .cutoff = 900});
  e[int(Sound::Buzz)].level = 0.4f;
  e[int(Sound::Buzz)].seed = 17;

  // A crowd cheer: bands of noise with a slow unsteady swell, and a few voices crying out.
  {
    Effect& c = e[int(Sound::Cheer)];
    const float bands[] = {700, 1300, 2400};
    const float wobble[] = {3.1f, 4.7f, 6.3f};
    for (int i = 0; i < 3; ++i)
      c.tones.push_back({.wave = Wave::Noise, .start = 0.02f * i, .attack = 0.25f, .hold = 0.5f, .decay = 0.7f,
                         .freq = 20000, .tremoloDepth = 0.4f, .tremoloRate = wobble[i],
                         .filter = Filter::BandPass, .cutoff = bands[i], .resonance = 0.4f});
    const float cries[] = {520, 610, 740};
    for (int i = 0; i < 3; ++i)
      c.tones.push_back({.wave = Wave::Saw, .start = 0.1f + 0.13f * i, .attack = 0.08f, .hold = 0.15f,
                         .decay = 0.3f, .freq = cries[i], .slide = 0.4f, .vibratoDepth = 0.6f,
                         .vibratoRate = 7, .filter = Filter::BandPass, .cutoff = 1100, .gain = 0.12f});
    c.level = 0.4f;
    c.seed = 18;
  }

  // A deep chord: a low major triad with its root doubled, swelling in and ringing long.
  {
    Effect& c = e[int(Sound::Chord)];
    const int notes[] = {36, 48, 52, 55, 60};
    for (int n : notes)
      c.tones.push_back({.wave = Wave::Saw, .attack = 0.06f, .hold = 0.3f, .decay = 1.1f, .freq = Note(n),
                         .vibratoDepth = 0.05f, .vibratoRate = 4.5f, .filter = Filter::LowPass, .cutoff = 900,
                         .cutoffSlide = -0.6f, .gain = n == 36 ? 1.f : 0.6f});
    c.level = 0.45f;
    c.seed = 19;
  }

  // A click: a very short high blip.
  e[int(Sound::Click)] = {{
      {.wave = Wave::Sine, .attack = 0.001f, .decay = 0.025f, .freq = 1500, .slide = -2.f},
      {.wave = Wave::Noise, .attack = 0.001f, .decay = 0.008f, .freq = 20000, .filter = Filter::HighPass,
       .cutoff = 3000, .gain = 0.3f},
  }, 0.25f, 20};

  // A refusal thud: a low sine dropping in pitch over rumbling noise.
  e[int(Sound::Thud)] = {{
      {.wave = Wave::Sine, .attack = 0.003f, .hold = 0.02f, .decay = 0.16f, .freq = 120, .slide = -2.5f},
      {.wave = Wave::Noise, .attack = 0.003f, .decay = 0.1f, .freq = 900, .filter = Filter::LowPass,
       .cutoff = 400, .gain = 0.5f},
  }, 0.45f, 21};

  return e;
}

}  // namespace

const char* SoundName(Sound sound) {
  switch (sound) {
    case Sound::Tap: return "tap";
    case Sound::Chime: return "chime";
    case Sound::Fanfare: return "fanfare";
    case Sound::Clink: return "clink";
    case Sound::Whoosh: return "whoosh";
    case Sound::Rise: return "rise";
    case Sound::Buzz: return "buzz";
    case Sound::Cheer: return "cheer";
    case Sound::Chord: return "chord";
    case Sound::Click: return "click";
    case Sound::Thud: return "thud";
  }
  return "unknown";
}

const Effect& EffectOf(Sound sound) {
  static const std::array<Effect, platform::kSoundCount> effects = MakeEffects();
  return effects[static_cast<int>(sound)];
}

bool SoundBank::RenderNext() {
  if (next_ >= platform::kSoundCount) return false;
  const int i = next_++;
  buffers_[i] = Render(EffectOf(static_cast<Sound>(i)), sampleRate_);
  ready_[i].store(true, std::memory_order_release);
  return true;
}

}  // namespace audio
