// The game's sound from a real window under a virtual X display. SDL's disk driver writes what
// the device played to a file: a purchase is heard, a muted game writes silence, and without any
// driver the game plays on and says so once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_support.h"

#if defined(TUMBLE_BINARY) && defined(TUMBLE_HAS_WINDOW)

namespace {

using app_test::Folder;
using app_test::Quote;

bool HaveXvfb() { return access("/usr/bin/xvfb-run", X_OK) == 0 && access("/usr/bin/Xvfb", X_OK) == 0; }

// Starts with both toggles off and the music at volume 0, so the character selection's clicks
// are not heard and nothing but the effects can ever sound. `key M` turns both toggles on.
constexpr const char* kQuietStart = "SoundMuted=1\nMusicMuted=1\nMusicVolume=0\n";

std::string Script(bool unmute) {
  return std::string("frame\npick Male_HP\nwait 1\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\n") +
         (unmute ? "key M\n" : "") +
         "wait 1\nset record.currentEnergy 1000000000\nclick Button_Upgrade_1\nwait 1\n"
         "print record.handstandLevel\n";
}

struct Played {
  app_test::Result result;
  size_t samples = 0;
  float peak = 0;  // of the samples; a non-finite one counts as 9
};

// Plays `script` in the window with the audio driver `driver`, the device's output in a file.
Played Play(const std::string& script, const std::string& driver) {
  Folder dir;
  std::filesystem::create_directories(dir / "data");
  app_test::WriteFile(dir / "data/Preferences", kQuietStart);
  app_test::WriteFile(dir / "s.tumble", script);
  const std::string raw = dir / "played.raw";
  Played p;
  p.result = app_test::Shell(
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=" + driver +
      " SDL_DISKAUDIOFILE=" + Quote(raw) + " timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' " +
      Quote(TUMBLE_BINARY) + " play --data " + Quote(dir / "data") + " --script " + Quote(dir / "s.tumble"));
  const std::string bytes = app_test::ReadFile(raw);
  std::vector<float> samples(bytes.size() / sizeof(float));  // stereo, 32-bit float
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  p.samples = samples.size();
  for (float v : samples) p.peak = std::max(p.peak, std::isfinite(v) ? std::fabs(v) : 9.f);
  return p;
}

TEST(DesktopSound, APurchaseIsHeardAndAMutedGameIsSilent) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const Played heard = Play(Script(true), "disk");
  ASSERT_EQ(heard.result.code, 0) << heard.result.err;
  EXPECT_EQ(heard.result.Value("record.handstandLevel"), "2") << "the purchase was made";
  EXPECT_GT(heard.samples, 2u * 48000 / 10) << "a tenth of a second at least";
  EXPECT_GT(heard.peak, 0.05f) << "the purchase's chime, the only sound not muted";
  EXPECT_LE(heard.peak, 1.f);
  EXPECT_EQ(heard.result.err.find("without sound"), std::string::npos) << heard.result.err;

  const Played muted = Play(Script(false), "disk");
  ASSERT_EQ(muted.result.code, 0) << muted.result.err;
  EXPECT_EQ(muted.result.Value("record.handstandLevel"), "2");
  EXPECT_GT(muted.samples, 2u * 48000 / 10);
  EXPECT_EQ(muted.peak, 0.f);
}

TEST(DesktopSound, WithoutADeviceTheGamePlaysOnAndSaysSoOnce) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const Played p = Play(Script(true), "no-such-driver");
  ASSERT_EQ(p.result.code, 0) << p.result.err;
  EXPECT_EQ(p.result.Value("record.handstandLevel"), "2");
  const std::string& err = p.result.err;
  const size_t line = err.find("tumble: no audio");
  ASSERT_NE(line, std::string::npos) << err;
  EXPECT_NE(err.find("playing without sound\n", line), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line, and nothing from the sound libraries:\n" << err;
}

}  // namespace

#endif
