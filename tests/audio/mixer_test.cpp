// The mixer: voices sum and clip, follow their pitch, obey the master levels; music loops,
// crossfades and fades out; and the audio thread's side never allocates.
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "audio/audio_engine.h"

// Counts allocations made while `g_counting` is set (on any thread). Only this file's tests
// switch it on; everywhere else the counting new is plain malloc.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The forms that return null instead of throwing (std::stable_sort's buffer, say) come from the
// same malloc, so whichever delete frees them pairs with it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
// Out of line, so the compiler does not pair a visible free with a new it cannot see through.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace audio;

constexpr int kRate = 48000;

Command PlayOf(const std::vector<float>& samples, float pitch = 1) {
  Command c;
  c.kind = Command::Kind::Play;
  c.samples = samples.data();
  c.length = static_cast<uint32_t>(samples.size());
  c.a = pitch;
  c.b = 1;
  return c;
}

Command MusicOf(platform::Music track) {
  Command c;
  c.kind = Command::Kind::Music;
  c.song = SongOf(track);
  return c;
}

// `frames` stereo frames from the mixer, left channel only (checking both match).
std::vector<float> MixLeft(Mixer& m, int frames) {
  std::vector<float> stereo(size_t(frames) * 2), left(frames);
  m.Mix(stereo.data(), frames, 2);
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    left[i] = stereo[2 * i];
  }
  return left;
}

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / double(s.size())));
}

TEST(Mixer, VoicesSumAndTheSumClipsAtFullScale) {
  struct Case {
    float a, b, expected;
  };
  for (const Case c : {Case{0.25f, 0.5f, 0.75f}, Case{0.75f, 0.5f, 1.f}, Case{-0.75f, -0.5f, -1.f},
                       Case{0.9f, -0.4f, 0.5f}}) {
    Mixer m(kRate);
    const std::vector<float> a(100, c.a), b(100, c.b);
    m.Post(PlayOf(a));
    m.Post(PlayOf(b));
    const std::vector<float> out = MixLeft(m, 50);
    for (float v : out) ASSERT_FLOAT_EQ(v, c.expected) << c.a << " + " << c.b;
    EXPECT_EQ(m.activeVoices(), 2);
    // Once played out, the voices are free and the output silent.
    const std::vector<float> after = MixLeft(m, 100);
    EXPECT_FLOAT_EQ(after.back(), 0.f);
    EXPECT_EQ(m.activeVoices(), 0);
  }
}

TEST(Mixer, PitchStepsThroughTheSamplesBetweenThemLinearly) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.f;
  for (const float pitch : {0.5f, 1.f, 2.f}) {
    Mixer m(kRate);
    m.Post(PlayOf(ramp, pitch));
    const std::vector<float> out = MixLeft(m, 400);
    for (int i : {0, 1, 7, 399}) EXPECT_NEAR(out[i], pitch * float(i) / 1000.f, 1e-5f) << pitch;
  }
}

TEST(Mixer, MoreEffectsThanVoicesTakeOverTheOldest) {
  Mixer m(kRate);
  std::vector<float> older(kRate, 0.01f), newer(kRate, 0.02f);
  m.Post(PlayOf(older));
  for (int i = 0; i < Mixer::kVoices; ++i) m.Post(PlayOf(newer));
  const std::vector<float> out = MixLeft(m, 10);
  EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
  EXPECT_NEAR(out[0], 0.02f * Mixer::kVoices, 1e-5f) << "the first voice gave way";
}

// The level an effect of constant 0.5 comes out at once the master levels have settled.
TEST(Mixer, EffectsFollowTheirVolumeAndMute) {
  struct Case {
    float volume;
    bool muted;
    float expected;
  };
  for (const Case c : {Case{1, false, 0.5f}, Case{0.5f, false, 0.25f}, Case{1, true, 0.f}, Case{0, false, 0.f}}) {
    Mixer m(kRate);
    Command volumes;
    volumes.kind = Command::Kind::Volumes;
    volumes.a = c.volume;
    volumes.b = 0.5f;
    m.Post(volumes);
    Command mute;
    mute.kind = Command::Kind::Mute;
    mute.flagA = c.muted;
    m.Post(mute);
    MixLeft(m, kRate / 5);  // the levels glide over a few milliseconds
    const std::vector<float> half(kRate, 0.5f);
    m.Post(PlayOf(half));
    EXPECT_NEAR(MixLeft(m, 64)[10], c.expected, 1e-3f) << c.volume << (c.muted ? " muted" : "");
  }
}

TEST(Mixer, MusicPlaysCrossfadesDucksAndFadesOut) {
  Mixer m(kRate);
  m.Post(MusicOf(platform::Music::Calm));
  MixLeft(m, kRate);  // past the fade-in
  const float calm = Rms(MixLeft(m, kRate * 2));
  EXPECT_GT(calm, 0.01f);

  // Switching keeps sound going through the crossfade, in every tenth of a second.
  m.Post(MusicOf(platform::Music::Lively));
  for (int i = 0; i < 20; ++i) EXPECT_GT(Rms(MixLeft(m, kRate / 10)), 0.005f) << "gap at " << i;
  const float lively = Rms(MixLeft(m, kRate * 2));

  Command duck;
  duck.kind = Command::Kind::Duck;
  duck.flagA = true;
  m.Post(duck);
  MixLeft(m, kRate / 5);
  EXPECT_NEAR(Rms(MixLeft(m, kRate * 2)) / lively, Mixer::kDuckedLevel, 0.05f);

  m.Post(MusicOf(platform::Music::None));
  MixLeft(m, int(kRate * Mixer::kFadeSeconds) + 512);
  for (float v : MixLeft(m, kRate / 10)) ASSERT_EQ(v, 0.f);
}

TEST(Music, StepsReadNotesHoldsAndRests) {
  const std::vector<int8_t> steps = ParseSteps("C4  F#3 Bb5 - . H2 C9 A0");
  const std::vector<int8_t> expected = {60, 54, 82, kHold, kRest, kRest, kRest, 21};
  EXPECT_EQ(steps, expected);
  const auto hits = ParseHits("x...x");
  EXPECT_TRUE(hits[0] && hits[4]);
  EXPECT_FALSE(hits[1] || hits[5] || hits[15]);
}

TEST(Music, EveryLineOfEachSongFillsItsBars) {
  for (platform::Music track : {platform::Music::Calm, platform::Music::Lively}) {
    const Song* s = SongOf(track);
    ASSERT_NE(s, nullptr);
    const size_t steps = size_t(s->bars) * kStepsPerBar;
    EXPECT_EQ(s->bass.size(), steps) << int(track);
    EXPECT_EQ(s->lead.size(), steps) << int(track);
    ASSERT_EQ(s->chords.size(), size_t(s->bars));
    for (const auto& chord : s->chords)
      for (int8_t n : chord) EXPECT_GE(n, 0) << "a chord of three notes";
  }
  EXPECT_EQ(SongOf(platform::Music::None), nullptr);
  EXPECT_LT(SongOf(platform::Music::Calm)->bpm, SongOf(platform::Music::Lively)->bpm);
}

TEST(Music, EachSongLoopsFiniteBoundedAndAudible) {
  for (platform::Music track : {platform::Music::Calm, platform::Music::Lively}) {
    const Song* s = SongOf(track);
    TrackPlayer player(kRate);
    player.Start(s);
    // Two loops and a bit: filters and envelopes that drift show up late.
    const int frames = int(2.2f * s->bars * kStepsPerBar * kRate * 15.f / s->bpm);
    std::vector<float> out(frames, 0.f);
    for (int i = 0; i < frames; i += 256) player.Mix(out.data() + i, std::min(256, frames - i), 1.f);
    float peak = 0;
    for (float v : out) {
      ASSERT_TRUE(std::isfinite(v)) << int(track);
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(peak, 1.f) << int(track);
    EXPECT_GT(Rms(out), 0.02f) << int(track);
  }
}

TEST(AudioEngine, PlayingAndMixingAllocateNothing) {
  AudioEngine engine(kRate, false);
  while (engine.RenderSome(4)) {
  }
  std::vector<float> out(480 * 2);
  engine.Mix(out.data(), 480, 2);  // the settings posted at construction

  g_allocations = 0;
  g_counting = true;
  engine.PlayMusic(platform::Music::Lively);
  for (int i = 0; i < 16; ++i) engine.Play(platform::Sound(i % platform::kSoundCount), 1.f + 0.05f * i);
  engine.SetVolumes(0.8f, 0.4f);
  float peak = 0;
  for (int b = 0; b < 100; ++b) {  // a second of 10 ms buffers, through a crossfade
    if (b == 50) engine.PlayMusic(platform::Music::Calm);
    engine.Mix(out.data(), 480, 2);
    for (float v : out) peak = std::max(peak, std::fabs(v));
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(peak, 0.05f) << "it played";
  EXPECT_LE(peak, 1.f);
}

TEST(AudioEngine, EffectsRenderedInTheBackgroundArePlayedOnceReady) {
  AudioEngine engine(kRate, true);
  while (!engine.bank().Ready(platform::Sound::Thud)) std::this_thread::yield();
  std::vector<float> out(480 * 2);
  engine.Play(platform::Sound::Thud);
  engine.Mix(out.data(), 480, 2);
  EXPECT_EQ(engine.mixer().activeVoices(), 1);
  engine.SetMuted(true, false);
  engine.Play(platform::Sound::Thud);
  engine.Mix(out.data(), 480, 2);
  EXPECT_EQ(engine.mixer().activeVoices(), 1) << "nothing starts while muted";
}

}  // namespace
