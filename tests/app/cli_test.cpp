// The `tumble` tool as a newcomer first meets it: help, version, mistakes on the command line, and
// `tumble play` on a machine with no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

#include "app_support.h"

#ifdef TUMBLE_BINARY

namespace {

using app_test::Folder;
using app_test::Result;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(Cli, EachCommandLineAnswersWithItsCodeAndFirstLine) {
  struct Case {
    const char* args;
    int code;
    const char* first;  // of standard output when the code is 0, of standard error otherwise
  };
  const Case cases[] = {
      {"", 2, "tumble: a command is missing"},
      {"dance", 2, "tumble: unknown command dance"},
      {"--bogus", 2, "tumble: unknown option --bogus"},
      {"play --bogus", 2, "tumble: unknown option --bogus"},
      {"play extra", 2, "tumble: play takes no argument extra"},
      {"play --window 540", 2, "tumble: --window takes WIDTHxHEIGHT, each from 100 to 16384, for example 540x960"},
      {"play --window 99x960", 2, "tumble: --window takes WIDTHxHEIGHT, each from 100 to 16384, for example 540x960"},
      {"play --data", 2, "tumble: --data takes a folder"},
      {"sim --bogus -", 2, "tumble: unknown option --bogus"},
      {"record", 2, "tumble: record takes: show FILE, export FILE, export --data DIR or import CODE --data DIR"},
      {"record show", 2, "tumble: record takes: show FILE, export FILE, export --data DIR or import CODE --data DIR"},
      {"--help", 0, "usage: tumble COMMAND [OPTIONS]"},
      {"-h", 0, "usage: tumble COMMAND [OPTIONS]"},
      {"help", 0, "usage: tumble COMMAND [OPTIONS]"},
      {"help dance", 2, "tumble: no help for dance"},
      // Help comes before any check of the other options and before the game starts.
      {"play --help", 0, "usage: tumble play [--data DIR] [--window WxH | --fullscreen] [--script FILE] [--screenshots DIR]"},
      {"play --window 1x1 --help", 2, "tumble: --window takes WIDTHxHEIGHT, each from 100 to 16384, for example 540x960"},
      {"play --fullscreen --help", 0, "usage: tumble play [--data DIR] [--window WxH | --fullscreen] [--script FILE] [--screenshots DIR]"},
      {"help play", 0, "usage: tumble play [--data DIR] [--window WxH | --fullscreen] [--script FILE] [--screenshots DIR]"},
      {"sim --help", 0, "usage: tumble sim [--data DIR] [--seed N] [--fps N] [--clock \"YYYY-MM-DD HH:MM:SS\"]"},
      {"sim --seed 3 --help nothing.tumble", 0, "usage: tumble sim [--data DIR] [--seed N] [--fps N] [--clock \"YYYY-MM-DD HH:MM:SS\"]"},
      {"record --help", 0, "usage: tumble record show FILE"},
      {"record show --help", 0, "usage: tumble record show FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Help never waits for a script on standard input; a timeout turns a wait into a failure.
    const Result r = app_test::Run(c.args, "", "timeout 20");
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code == 0) {
      EXPECT_EQ(FirstLine(r.out), c.first);
      EXPECT_TRUE(r.err.empty()) << r.err;
      EXPECT_NE(r.out.find("--help"), std::string::npos) << "help names --help";
    } else {
      EXPECT_EQ(FirstLine(r.err), c.first);
      EXPECT_NE(r.err.find("\nusage: tumble "), std::string::npos) << "the usage follows the message: " << r.err;
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
}

TEST(Cli, VersionNamesTheProjectVersionAndTheCheckoutsCommit) {
  const Result r = app_test::Run("--version");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  std::smatch m;
  const std::string line = FirstLine(r.out);
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(tumble (\d+\.\d+\.\d+)(?: \(commit ([0-9a-f]{7,40})\+?\))?)")))
      << line;
  // Built from a checkout: the commit is the one checked out now.
  const Result head = app_test::Shell("git -C " + app_test::Quote(TUMBLE_SOURCE_DIR) + " rev-parse --short=12 HEAD");
  const std::string commit = head.code == 0 ? FirstLine(head.out) : "";
  if (!commit.empty()) {
    EXPECT_EQ(m[2].str(), commit) << line;
  }
}

TEST(Cli, PlayWithoutADisplayExplainsWhereToPlayAndWritesNothing) {
  struct Case {
    const char* name;
    const char* env;
    const char* first;
  };
  const Case cases[] = {
      {"no display variables", "env -u DISPLAY -u WAYLAND_DISPLAY",
       "tumble: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set)."},
      // A display variable is set but the video system can only draw off-screen.
      {"off-screen driver only", "env -u WAYLAND_DISPLAY DISPLAY=:8765 SDL_VIDEODRIVER=offscreen",
       "tumble: no display was found (the video system offers only its \"offscreen\" driver)"},
      // A display variable naming no server: the window cannot be made.
      {"no server behind DISPLAY", "env -u WAYLAND_DISPLAY DISPLAY=:8765 SDL_VIDEODRIVER=x11",
       "tumble: cannot start the video system: x11 not available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder data;
    // Without the checks the game would run unseen until killed: the timeout makes that a failure.
    const Result r = app_test::Run("play --data " + app_test::Quote(data.path()), "", std::string(c.env) + " timeout 20");
#ifdef TUMBLE_HAS_WINDOW
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.first), std::string::npos) << r.err;
    for (const char* advice : {"./run web", "--host 0.0.0.0", "./run sim"})
      EXPECT_NE(r.err.find(advice), std::string::npos) << advice << " in " << r.err;
#else
    EXPECT_EQ(r.code, 1) << r.err;  // a build without a window says so
#endif
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_TRUE(data.Entries().empty());
  }
}

TEST(RunScript, HelpListsEveryCommandOnALineOfItsOwn) {
  const std::string root = TUMBLE_SOURCE_DIR;
  const Result r = app_test::Shell(app_test::Quote(root + "/run") + " help");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> names = {"play", "test", "sim", "help"};
  for (const auto& e : std::filesystem::directory_iterator(root + "/tools")) {
    const std::string file = e.path().filename().string();
    if (file.rfind("run-", 0) == 0) names.push_back(file.substr(4));
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto line = std::find_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
      return l.rfind("  ./run " + name + " ", 0) == 0 || l == "  ./run " + name;
    });
    ASSERT_NE(line, r.lines.end()) << r.out;
    EXPECT_EQ(line->find("(see tools/"), std::string::npos) << "no help line of its own: " << *line;
  }
}

}  // namespace

#endif  // TUMBLE_BINARY
