// The synthesiser: pitch and slides come out at the asked frequencies, the filter takes away
// what it should, and every effect of the game renders clean.
#include "audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio/sound_bank.h"

namespace {

using namespace audio;
using platform::Sound;

constexpr int kRate = 48000;

// Upward zero crossings between two sample indices: the frequency of a clean tone times the span.
int Crossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.f;
}

TEST(Synth, TonesStartAtTheirPitchAndSlideByOctavesPerSecond) {
  struct Case {
    Wave wave;
    float slide;
    int first, last;  // cycles in the first and the last tenth of a second
  };
  for (const Case c : {Case{Wave::Sine, 0, 100, 100}, Case{Wave::Square, 0, 100, 100},
                       Case{Wave::Saw, 1, 104, 193}, Case{Wave::Triangle, -1, 97, 52}}) {
    Effect e{{{.wave = c.wave, .attack = 0.001f, .hold = 1.f, .decay = 0.01f, .freq = 1000, .slide = c.slide}}};
    const std::vector<float> s = Render(e, kRate);
    EXPECT_NEAR(Crossings(s, 0, kRate / 10), c.first, 2) << int(c.wave);
    EXPECT_NEAR(Crossings(s, kRate - kRate / 10, kRate), c.last, 3) << int(c.wave);
  }
}

TEST(Synth, FiltersPassTheirBandAndTakeAwayTheRest) {
  struct Case {
    Filter mode;
    float freq;
    bool passes;
  };
  // Cut-off 1 kHz; a tone three octaves or more away is far outside (the band-pass falls off
  // half as steeply as the others).
  for (const Case c : {Case{Filter::LowPass, 100, true}, Case{Filter::LowPass, 8000, false},
                       Case{Filter::HighPass, 8000, true}, Case{Filter::HighPass, 100, false},
                       Case{Filter::BandPass, 1000, true}, Case{Filter::BandPass, 100, false},
                       Case{Filter::BandPass, 7000, false}}) {
    StateFilter f;
    double in = 0, out = 0;
    for (int i = 0; i < kRate / 4; ++i) {
      const float x = std::sin(2.f * std::numbers::pi_v<float> * c.freq * float(i) / kRate);
      const float y = f.Process(c.mode, x, 1000, 0.3f, kRate);
      if (i < kRate / 20) continue;  // past the filter's settling
      in += double(x) * x;
      out += double(y) * y;
    }
    const double gain = std::sqrt(out / in);
    if (c.passes)
      EXPECT_GT(gain, 0.6) << int(c.mode) << " at " << c.freq;
    else
      EXPECT_LT(gain, 0.2) << int(c.mode) << " at " << c.freq;
  }
}

TEST(Synth, NoiseIsDeterministicPerSeed) {
  Effect e{{{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.05f, .freq = 20000}}};
  const std::vector<float> a = Render(e, kRate), b = Render(e, kRate);
  e.seed = 2;
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Render(e, kRate));
}

class GameEffect : public testing::TestWithParam<Sound> {};

TEST_P(GameEffect, RendersFiniteBoundedAudibleAndWithinItsLength) {
  const Effect& e = EffectOf(GetParam());
  const std::vector<float> s = Render(e, kRate);
  ASSERT_FALSE(s.empty());
  EXPECT_LE(s.size(), static_cast<size_t>(DeclaredLength(e) * kRate));
  EXPECT_LT(DeclaredLength(e), 2.5f) << "an effect is short";
  float peak = 0;
  for (float v : s) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
  }
  EXPECT_LE(peak, 1.f);
  EXPECT_NEAR(peak, e.level, 1e-5f);
  EXPECT_GT(Rms(s, 0, s.size()), 0.02f) << "audible";
  // It fades out rather than stopping on a click.
  EXPECT_LT(Rms(s, s.size() - kRate / 500, s.size()), 0.01f);
}

std::vector<Sound> EverySound() {
  std::vector<Sound> all;
  for (int i = 0; i < platform::kSoundCount; ++i) all.push_back(Sound(i));
  return all;
}

INSTANTIATE_TEST_SUITE_P(All, GameEffect, testing::ValuesIn(EverySound()),
                         [](const auto& info) { return std::string(SoundName(info.param)); });

TEST(SoundBank, PublishesEachEffectOnceRendered) {
  SoundBank bank(kRate);
  EXPECT_EQ(bank.Ready(Sound::Tap), nullptr);
  ASSERT_TRUE(bank.RenderNext());
  ASSERT_NE(bank.Ready(Sound::Tap), nullptr);
  EXPECT_EQ(bank.Ready(Sound::Chime), nullptr);
  bank.RenderAll();
  for (int i = 0; i < platform::kSoundCount; ++i) EXPECT_NE(bank.Ready(Sound(i)), nullptr) << i;
  EXPECT_FALSE(bank.RenderNext());
}

}  // namespace
