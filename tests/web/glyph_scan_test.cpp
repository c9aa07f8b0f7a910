// The web build's font subset: which glyphs the scan of the sources finds.
#include "backends/web/tools/glyph_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string RangesOf(const std::string& source) {
  std::set<uint32_t> found;
  glyphs::ScanSource(source, found);
  return glyphs::FontRanges(found);
}

constexpr const char* kBase = "32-126,304";

TEST(GlyphScan, FindsTheCodepointsOfStringLiteralsAsTheCompilerReadsThem) {
  struct Case {
    const char* source;
    const char* ranges;
  };
  const Case cases[] = {
      {R"(auto s = "plain ASCII";)", kBase},
      {"auto s = \"caf\xC3\xA9\";", "32-126,233,304"},                // UTF-8 in the file
      {R"(auto s = "\xE2\x88\x92";)", "32-126,304,8722"},           // hex escapes of UTF-8
      {R"(auto s = "\342\200\246";)", "32-126,304,8230"},           // octal escapes
      {R"(auto s = u8"\u00D7 \U000020AC";)", "32-126,215,304,8364"},  // universal names
      {"auto s = R\"x(\xE2\x80\x93 \\xC3)x\";", "32-126,304,8211"},  // raw: no escapes
      {R"(auto s = "a\"\xC3\xA9\"b";)", "32-126,233,304"},           // escaped quotes inside
  };
  for (const Case& c : cases) EXPECT_EQ(RangesOf(c.source), c.ranges) << c.source;
}

TEST(GlyphScan, SkipsCommentsCharactersAndNumbers) {
  const std::string source =
      "// \"\xE2\x80\xA6 in a line comment\"\n"
      "/* \"\xC3\xA9 in a block\" */\n"
      "char q = '\"'; char e = '\\''; long n = 1'000'000;\n"
      "auto s = \"\xC3\xB6\";\n";
  EXPECT_EQ(RangesOf(source), "32-126,246,304");
}

TEST(GlyphScan, IgnoresControlsAndBrokenUtf8) {
  EXPECT_EQ(RangesOf(R"(auto s = "\x85\xC3\t\x7F";)"), kBase);
}

}  // namespace
