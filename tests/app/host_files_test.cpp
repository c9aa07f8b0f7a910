// The files the host keeps beside the record: numbered screenshots and the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/game_fixture.h"
#include "support/temp_folder.h"

namespace {

// Both tests look at files in the data folder itself, so file names are turned into paths from the
// running host's own options.
class HostFilesTest : public GameFixture {
 protected:
  std::string Path(const std::string& name) { return host().options().dataDir + "/" + name; }
};

TEST_F(HostFilesTest, ScreenshotsContinueFromTheHighestNumberInTheFolder) {
  Start();
  // Only SS_3 and SS_7 end in a whole number, with or without an extension, so counting goes on at
  // 8. Were the 12 of SS_12b read as a number, the first new picture would be SS_13.
  for (const char* name : {"SS_3.png", "SS_7", "SS_x", "SS_12b"}) WriteBytes(Path(name), {1, 2, 3});
  scene().input.keysDown.insert("I");
  Frame();
  Run(1.1);
  EXPECT_EQ(host().app().screenshots, (std::vector<std::string>{"SS_8", "SS_9"}));
  EXPECT_EQ(ReadBytes(Path("SS_7")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_GT(std::filesystem::file_size(Path("SS_8")), 100u);  // a picture
}

TEST_F(HostFilesTest, LogLinesCarryAUtcTimeAndTheLogIsRotatedAtOneMegabyte) {
  Start();
  platform::ILog& log = *scene().services.log;
  log.Log("first line");
  const std::vector<uint8_t> bytes = ReadBytes(Path("tumble.log"));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ first line\n)"))) << text;

  // Each entry is 1022 bytes: a 20-character time, a space, 1000 letters and a newline. The 2500
  // entries, 2,555,000 bytes, fill the 1,048,576-byte limit twice, yet no second old file may
  // appear.
  const std::string line(1000, 'x');
  for (int i = 0; i < 2500; ++i) log.Log(line);  // about 2.5 MB in all
  const auto size = std::filesystem::file_size(Path("tumble.log"));
  const auto old = std::filesystem::file_size(Path("tumble.log.1"));
  EXPECT_LE(size, 1u << 20);
  EXPECT_LE(old, 1u << 20);
  EXPECT_GT(old, (1u << 20) - 2000);
  EXPECT_FALSE(std::filesystem::exists(Path("tumble.log.2")));
}

}  // namespace
