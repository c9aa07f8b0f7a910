// Build-time tool of the web build: the glyphs the game can show, as codepoint ranges for the
// font baker, so that the page carries no glyph it never draws.
//   glyph_set DIR...   prints e.g. "32-126,304,8722"
// Scans the string literals of every .cpp and .h file under the folders (glyph_scan.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "glyph_scan.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: glyph_set DIR...\n");
    return 2;
  }
  std::set<uint32_t> found;
  for (int a = 1; a < argc; ++a) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[a], ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(it->path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      glyphs::ScanSource(text, found);
    }
    if (ec) {
      std::fprintf(stderr, "glyph_set: cannot read %s: %s\n", argv[a], ec.message().c_str());
      return 1;
    }
  }
  std::printf("%s\n", glyphs::FontRanges(found).c_str());
  return 0;
}
