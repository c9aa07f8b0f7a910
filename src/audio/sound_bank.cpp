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

// Every sound the game asks for: the name it is recorded by and how it is made, in Sound order.
struct SoundRow {
  Sound sound;
  const char* name;
  Effect (*make)();
};

constexpr SoundRow kSounds[] = {
    // A soft tap: a short sine falling in pitch over a muffled click of noise.
    {Sound::Tap, "tap",
     [] {
       return Effect{{
           {.wave = Wave::Sine, .attack = 0.002f, .decay = 0.06f, .freq = 520, .slide = -3.f},
           {.wave = Wave::Noise, .attack = 0.001f, .decay = 0.02f, .freq = 6000, .filter = Filter::LowPass,
            .cutoff = 1800, .gain = 0.35f},
       }, 0.35f, 11};
     }},

    // A coin: two bright notes a fourth apart, the second ringing on.
    {Sound::Chime, "chime",
     [] {
       return Effect{{
           {.wave = Wave::Triangle, .attack = 0.002f, .decay = 0.07f, .freq = Note(83)},
           {.wave = Wave::Sine, .start = 0.06f, .attack = 0.002f, .hold = 0.02f, .decay = 0.28f, .freq = Note(88)},
           {.wave = Wave::Sine, .start = 0.06f, .attack = 0.002f, .decay = 0.18f, .freq = Note(100), .gain = 0.2f},
       }, 0.4f, 12};
     }},

    // A short fanfare: a rising major arpeggio, the top note held with a little vibrato.
    {Sound::Fanfare, "fanfare",
     [] {
       Effect f;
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
       return f;
     }},

    // A gem clink: two struck inharmonic partials, twice.
    {Sound::Clink, "clink",
     [] {
       return Effect{{
           {.wave = Wave::Sine, .attack = 0.001f, .decay = 0.12f, .freq = 2350},
           {.wave = Wave::Sine, .attack = 0.001f, .decay = 0.08f, .freq = 3710, .gain = 0.5f},
           {.wave = Wave::Sine, .start = 0.07f, .attack = 0.001f, .decay = 0.2f, .freq = 2790, .gain = 0.8f},
           {.wave = Wave::Sine, .start = 0.07f, .attack = 0.001f, .decay = 0.12f, .freq = 4410, .gain = 0.4f},
       }, 0.35f, 14};
     }},

    // A whoosh: noise through a band-pass sweeping upwards, swelling and fading.
    {Sound::Whoosh, "whoosh",
     [] {
       return Effect{{
           {.wave = Wave::Noise, .attack = 0.15f, .decay = 0.3f, .freq = 20000, .filter = Filter::BandPass,
            .cutoff = 400, .cutoffSlide = 5.f, .resonance = 0.6f},
       }, 0.4f, 15};
     }},

    // A warm rising tone: a triangle and its octave gliding up under a soft low-pass.
    {Sound::Rise, "rise",
     [] {
       return Effect{{
           {.wave = Wave::Triangle, .attack = 0.04f, .hold = 0.12f, .decay = 0.14f, .freq = Note(57), .slide = 1.2f,
            .vibratoDepth = 0.15f, .vibratoRate = 5, .filter = Filter::LowPass, .cutoff = 1400},
           {.wave = Wave::Sine, .attack = 0.04f, .hold = 0.12f, .decay = 0.14f, .freq = Note(69), .slide = 1.2f,
            .gain = 0.4f},
       }, 0.3f, 16};
     }},

    // A warning buzz: a low square stuttering, twice.
    {Sound::Buzz, "buzz",
     [] {
       Effect b;
       for (int i = 0; i < 2; ++i)
         b.tones.push_back({.wave = Wave::Square, .start = 0.16f * i, .attack = 0.005f, .hold = 0.08f,
                            .decay = 0.05f, .freq = 98, .tremoloDepth = 0.6f, .tremoloRate = 28,
                            .filter = Filter::LowPass, .cutoff = 900});
       b.level = 0.4f;
       b.seed = 17;
       return b;
     }},

    // A crowd cheer: bands of noise with a slow unsteady swell, and a few voices crying out.
    {Sound::Cheer, "cheer",
     [] {
       Effect c;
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
       return c;
     }},

    // A deep chord: a low major triad with its root doubled, swelling in and ringing long.
    {Sound::Chord, "chord",
     [] {
       Effect c;
       const int notes[] = {36, 48, 52, 55, 60};
       for (int n : notes)
         c.tones.push_back({.wave = Wave::Saw, .attack = 0.06f, .hold = 0.3f, .decay = 1.1f, .freq = Note(n),
                            .vibratoDepth = 0.05f, .vibratoRate = 4.5f, .filter = Filter::LowPass, .cutoff = 900,
                            .cutoffSlide = -0.6f, .gain = n == 36 ? 1.f : 0.6f});
       c.level = 0.45f;
       c.seed = 19;
       return c;
     }},

    // A click: a very short high blip.
    {Sound::Click, "click",
     [] {
       return Effect{{
           {.wave = Wave::Sine, .attack = 0.001f, .decay = 0.025f, .freq = 1500, .slide = -2.f},
           {.wave = Wave::Noise, .attack = 0.001f, .decay = 0.008f, .freq = 20000, .filter = Filter::HighPass,
            .cutoff = 3000, .gain = 0.3f},
       }, 0.25f, 20};
     }},

    // A refusal thud: a low sine dropping in pitch over rumbling noise.
    {Sound::Thud, "thud",
     [] {
       return Effect{{
           {.wave = Wave::Sine, .attack = 0.003f, .hold = 0.02f, .decay = 0.16f, .freq = 120, .slide = -2.5f},
           {.wave = Wave::Noise, .attack = 0.003f, .decay = 0.1f, .freq = 900, .filter = Filter::LowPass,
            .cutoff = 400, .gain = 0.5f},
       }, 0.45f, 21};
     }},

    // A sparkle: four bell-like notes climbing a major chord, each with a faint shimmer above.
    {Sound::Sparkle, "sparkle",
     [] {
       Effect s;
       const int notes[] = {84, 88, 91, 96};
       for (int i = 0; i < 4; ++i) {
         s.tones.push_back({.wave = Wave::Sine, .start = 0.07f * i, .attack = 0.002f, .hold = 0.01f,
                            .decay = i == 3 ? 0.5f : 0.18f, .freq = Note(notes[i])});
         s.tones.push_back({.wave = Wave::Triangle, .start = 0.07f * i, .attack = 0.002f, .decay = 0.08f,
                            .freq = Note(notes[i] + 19), .vibratoDepth = 0.2f, .vibratoRate = 9, .gain = 0.25f});
       }
       s.level = 0.35f;
       s.seed = 22;
       return s;
     }},
};
static_assert(std::size(kSounds) == platform::kSoundCount, "a row for every sound");

constexpr bool InSoundOrder() {
  for (int i = 0; i < platform::kSoundCount; ++i)
    if (static_cast<int>(kSounds[i].sound) != i) return false;
  return true;
}
static_assert(InSoundOrder(), "the table is indexed by Sound");

const SoundRow* RowOf(Sound sound) {
  const int i = static_cast<int>(sound);
  return i < platform::kSoundCount ? &kSounds[i] : nullptr;
}

}  // namespace

const char* SoundName(Sound sound) {
  const SoundRow* row = RowOf(sound);
  return row ? row->name : "unknown";
}

const Effect& EffectOf(Sound sound) {
  static const std::array<Effect, platform::kSoundCount> effects = [] {
    std::array<Effect, platform::kSoundCount> e;
    for (const SoundRow& row : kSounds) e[static_cast<int>(row.sound)] = row.make();
    return e;
  }();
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
