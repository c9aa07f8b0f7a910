// Every example script in examples/ plays through on an empty data folder: no command fails and
// every click and pick lands, and each prints exactly what its golden copy in tests/app/golden
// holds (the whole run also has its own test of what it prints, rule by rule).
#include <gtest/gtest.h>

#include <filesystem>

#include "app_support.h"

#if defined(TUMBLE_BINARY) && defined(TUMBLE_SOURCE_DIR)

namespace {

TEST(Examples, EveryExampleScriptPlaysThrough) {
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TUMBLE_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".tumble") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const app_test::Result r = app_test::Run(
        "sim --clock \"2024-05-01 12:00:00\" --utc-offset +00:00 --culture en-US " + app_test::Quote(entry.path().string()));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(r.lines.empty());
    for (const std::string& l : r.lines) EXPECT_NE(l.rfind("# not", 0), 0u) << l;
    const std::string golden = std::string(TUMBLE_SOURCE_DIR) + "/tests/app/golden/" +
                               entry.path().stem().string() + ".out";
    EXPECT_EQ(r.out, app_test::ReadFile(golden)) << "differs from " << golden;
    ++played;
  }
  EXPECT_GE(played, 4);
}

}  // namespace

#endif
