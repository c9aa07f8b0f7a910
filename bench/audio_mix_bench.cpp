// Cost of mixing one 10 ms buffer on the audio thread: 16 effect voices at assorted pitches over
// the lively music, through a crossfade. The budget is 1% of a core: 100 us per buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/audio_engine.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = kRate / 100;

void BM_MixTenMilliseconds(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  audio::AudioEngine engine(kRate, false);
  while (engine.RenderSome(4)) {
  }
  // Effects long enough to outlast each round; music on both players.
  const std::vector<float> longEffect(kRate * 4, 0.01f);
  std::vector<float> out(kFrames * 2);
  engine.PlayMusic(platform::Music::Calm);
  engine.Mix(out.data(), kFrames, 2);
  engine.PlayMusic(platform::Music::Lively);
  int buffers = 0;
  for (auto _ : state) {
    if (buffers % 300 == 0) {
      state.PauseTiming();
      engine.mixer().Mix(out.data(), kFrames, 2);
      for (int i = 0; i < voices; ++i) {
        audio::Command c;
        c.samples = longEffect.data();
        c.length = static_cast<uint32_t>(longEffect.size());
        c.a = 0.8f + 0.03f * i;
        c.b = 1;
        engine.mixer().Post(c);
      }
      engine.PlayMusic(buffers % 600 == 0 ? platform::Music::Calm : platform::Music::Lively);
      state.ResumeTiming();
    }
    engine.Mix(out.data(), kFrames, 2);
    benchmark::DoNotOptimize(out.data());
    ++buffers;
  }
  state.counters["voices"] = engine.mixer().activeVoices();
}
BENCHMARK(BM_MixTenMilliseconds)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

// Rendering every effect once, as the worker thread does at start.
void BM_RenderAllEffects(benchmark::State& state) {
  for (auto _ : state) {
    audio::SoundBank bank(kRate);
    bank.RenderAll();
    benchmark::DoNotOptimize(bank.Ready(platform::Sound::Thud));
  }
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
