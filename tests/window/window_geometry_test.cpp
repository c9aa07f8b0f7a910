// The window keeps its size and position between runs, in the preference store beside the record,
// and `--window` and `--fullscreen` choose them for one run. Under a virtual X display with no
// window manager, so every size and position asked for is the one given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/app_support.h"
#include "images.h"

#if defined(TUMBLE_BINARY) && defined(TUMBLE_HAS_WINDOW)

namespace {

using app_test::Folder;
using app_test::Quote;

bool HaveXvfb() { return access("/usr/bin/xvfb-run", X_OK) == 0 && access("/usr/bin/Xvfb", X_OK) == 0; }

// "key=value" lines of the data folder's preference file.
std::map<std::string, int> Preferences(const Folder& dir) {
  std::map<std::string, int> values;
  std::istringstream in(app_test::ReadFile(dir / "data/Preferences"));
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
  }
  return values;
}

// Runs `tumble play OPTIONS` on a 1280 x 1024 virtual screen, taking the shot "first", then
// once more with no options, taking the shot "second": the second run shows what was remembered.
struct TwoRuns {
  Folder dir;
  app_test::Result result;
  explicit TwoRuns(const std::string& options, const std::string& preferences = "") {
    std::filesystem::create_directories(dir / "data");
    if (!preferences.empty()) app_test::WriteFile(dir / "data/Preferences", preferences);
    app_test::WriteFile(dir / "first.tumble", "frame\nshot first\n");
    app_test::WriteFile(dir / "second.tumble", "frame\nshot second\n");
    auto play = [&](const std::string& script, const std::string& more) {
      return Quote(TUMBLE_BINARY) + " play --data " + Quote(dir / "data") + " --screenshots " + Quote(dir.path()) +
             " --script " + Quote(dir / script) + more;
    };
    const std::string both = play("first.tumble", " " + options) + " && " + play("second.tumble", "");
    result = app_test::Shell("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 "
                             "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh -c " + Quote(both));
  }
  shots::Image Shot(const std::string& name) const { return shots::Load(dir / (name + ".png")); }
};

TEST(WindowGeometry, SizeAndPositionAreRememberedBetweenRuns) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  struct Case {
    const char* name;
    const char* options;
    const char* preferences;
    int width, height, x, y;  // of both runs' windows, and remembered
  };
  const Case cases[] = {
      // A new data folder: the default size, centred on the screen.
      {"default", "", "", 540, 960, 370, 32},
      {"--window", "--window 360x640", "", 360, 640, 460, 192},
      {"remembered", "", "Window_Width=450\nWindow_Height=800\nWindow_X=30\nWindow_Y=40\n", 450, 800, 30, 40},
      // --window wins over the remembered size; the remembered position stays.
      {"--window over remembered", "--window 360x640", "Window_Width=450\nWindow_Height=800\nWindow_X=30\nWindow_Y=40\n",
       360, 640, 30, 40},
      // A position off every display (an unplugged screen) is centred instead.
      {"off screen", "", "Window_Width=450\nWindow_Height=800\nWindow_X=5000\nWindow_Y=40\n", 450, 800, 415, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TwoRuns runs(c.options, c.preferences);
    ASSERT_EQ(runs.result.code, 0) << runs.result.out << runs.result.err;
    EXPECT_EQ(Preferences(runs.dir), (std::map<std::string, int>{{"Window_Width", c.width},
                                                                  {"Window_Height", c.height},
                                                                  {"Window_X", c.x},
                                                                  {"Window_Y", c.y}}));
    for (const char* shot : {"first", "second"}) {
      const shots::Image img = runs.Shot(shot);
      EXPECT_EQ(img.width, c.width) << shot;
      EXPECT_EQ(img.height, c.height) << shot;
    }
  }
}

TEST(WindowGeometry, FullscreenFillsTheScreenAndKeepsTheWindowedPlacement) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string placed = "Window_Height=800\nWindow_Width=450\nWindow_X=30\nWindow_Y=40\n";
  const TwoRuns runs("--fullscreen", placed);
  ASSERT_EQ(runs.result.code, 0) << runs.result.out << runs.result.err;
  EXPECT_EQ(app_test::ReadFile(runs.dir / "data/Preferences"), placed);
  // The portrait canvas at the screen's full height; then the windowed run at the remembered size.
  EXPECT_EQ(runs.Shot("first").height, 1024);
  EXPECT_EQ(runs.Shot("second").width, 450);
  EXPECT_EQ(runs.Shot("second").height, 800);
}

}  // namespace

#endif
