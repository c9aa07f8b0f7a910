// The windowed game ends, saved, on SIGINT or SIGTERM and when its X display goes away, also while
// its loop hangs in the GL driver (a swap that never returns, loaded before SDL).
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/app_support.h"

#if defined(TUMBLE_BINARY) && defined(TUMBLE_HAS_WINDOW) && defined(TUMBLE_STALL_SWAP)

namespace {

using app_test::Folder;
using app_test::Quote;

bool HaveXvfb() { return access("/usr/bin/Xvfb", X_OK) == 0; }

// Chooses a gymnast, sets a balance nothing saves until the game ends, says it is there with a
// shot, and plays on.
constexpr const char* kScript =
    "pick Female_HP\nwait 0.6\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\n"
    "set record.currentEnergy 777777\nshot ready\nwait 600\n";

TEST(WindowEnd, SignalsAndALostDisplayEndTheGameSavedEvenWhileTheDriverHangs) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  struct Case {
    const char* name;
    bool stalled;     // the driver hangs once the balance is set
    const char* end;  // what the shell does to end the game
    int code;
    const char* says;  // on standard error
  };
  const Case cases[] = {
      {"SIGTERM", false, "kill -TERM $game", 143, ""},
      {"SIGINT while the driver hangs", true, "kill -INT $game", 130, "did not end within 3 s of SIGINT; it was saved"},
      {"the display gone", false, "kill $display", 1, "the display went away; it was saved"},
      {"the display gone while the driver hangs", true, "kill $display", 1, "the display went away; it was saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    app_test::WriteFile(dir / "end.tumble", kScript);
    const std::string data = dir / "data", note = dir / "stalled";
    const std::string ready = c.stalled ? "[ -e " + Quote(note) + " ]" : "[ -e " + Quote(data + "/ready.png") + " ]";
    // The game runs in the background, where the shell ignores SIGINT for it: env gives it back.
    // A game that outlives its end by a minute is killed.
    const app_test::Result r = app_test::Shell(
        "Xvfb -displayfd 3 -screen 0 1280x1024x24 3>" + Quote(dir / "number") + " 2>/dev/null & display=$!\n"
        "for i in $(seq 300); do [ -s " + Quote(dir / "number") + " ] && break; sleep 0.1; done\n"
        "env --default-signal=INT DISPLAY=:$(cat " + Quote(dir / "number") + ") LIBGL_ALWAYS_SOFTWARE=1 XDG_CACHE_HOME=" + Quote(dir / "cache") +
        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:verify_asan_link_order=0\"" +
        (c.stalled ? " TUMBLE_STALL_AFTER=100 TUMBLE_STALL_NOTE=" + Quote(note) + " LD_PRELOAD=" + Quote(TUMBLE_STALL_SWAP)
                   : std::string()) +
        " " + Quote(TUMBLE_BINARY) + " play --data " + Quote(data) + " --screenshots " + Quote(data) +
        " --script " + Quote(dir / "end.tumble") + " & game=$!\n"
        "for i in $(seq 600); do " + ready + " && break; sleep 0.1; done\n" +
        c.end + "\n"
        "for i in $(seq 600); do kill -0 $game 2>/dev/null || break; sleep 0.1; done\n"
        "kill -KILL $game 2>/dev/null; wait $game; code=$?\n"
        "kill $display 2>/dev/null; wait $display\n"
        "exit $code\n");
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    const app_test::Result shown = app_test::Run("record show " + Quote(data + "/Data"));
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out)["currentEnergy"], 777777);
  }
}

}  // namespace

#endif
