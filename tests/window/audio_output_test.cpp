// The desktop's speaker through SDL's audio: with the disk driver what the device played lands in
// a file, so a test can hear it; without any driver the game keeps a silent service.
#include "backends/desktop/audio_output.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

// The peak of the 32-bit float samples in `path`, and how many there are.
std::pair<float, size_t> PeakOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::isfinite(v) ? std::fabs(v) : 9.f);
  return {peak, samples.size()};
}

// Plays a chime over the calm music for a little while, muted or not; returns the file's peak.
std::pair<float, size_t> PlayToDisk(const TempFolder& dir, bool muted) {
  const std::string file = dir / "played.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file);
  {
    AudioOutput output;
    std::string error;
    EXPECT_TRUE(output.Open(&error)) << error;
    if (!output.open()) return {0.f, 0};
    while (!output.engine()->bank().Ready(platform::Sound::Chime)) std::this_thread::yield();
    platform::IAudio& audio = output.service();
    audio.SetMuted(muted, muted);
    audio.PlayMusic(platform::Music::Calm);
    audio.Play(platform::Sound::Chime);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  return PeakOf(file);
}

TEST(AudioOutput, TheDiskDriverRecordsWhatWasPlayedAndSilenceWhenMuted) {
  TempFolder dir;
  const auto [peak, samples] = PlayToDisk(dir, false);
  EXPECT_GT(samples, 48000u / 10) << "a tenth of a second at least";
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 1.f);

  TempFolder quiet;
  const auto [mutedPeak, mutedSamples] = PlayToDisk(quiet, true);
  EXPECT_GT(mutedSamples, 48000u / 10);
  EXPECT_EQ(mutedPeak, 0.f);
}

TEST(AudioOutput, WithoutADriverTheServiceIsSilentAndKeepsItsSettings) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioOutput output;
  std::string error;
  EXPECT_FALSE(output.Open(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(output.open());
  platform::IAudio& audio = output.service();
  audio.SetMuted(true, false);
  audio.SetVolumes(3, -2);
  audio.Play(platform::Sound::Tap);
  const auto& settings = dynamic_cast<audio::AudioControls&>(audio).settings();
  EXPECT_TRUE(settings.effectsMuted);
  EXPECT_EQ(settings.effectsVolume, 1.f);
  EXPECT_EQ(settings.musicVolume, 0.f);
}

}  // namespace
