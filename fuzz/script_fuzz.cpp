// Fuzzes the `tumble sim` script parser: any text as a script. Parsing must never crash;
// it either names the first faulty line (and keeps no commands) or returns the commands of
// the script's lines in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "backends/headless/script.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "script fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text)
    if (c == '\n') ++lines;

  const ParsedScript parsed = ParseScript(text);
  if (parsed.error) {
    Require(parsed.commands.empty(), "a faulty script kept commands");
    Require(parsed.error->line >= 1 && parsed.error->line <= lines, "the faulty line is not a line of the script");
    Require(!parsed.error->message.empty(), "a faulty script has no message");
    return 0;
  }
  int previous = 0;
  for (const ScriptCommand& c : parsed.commands) {
    Require(c.line > previous && c.line <= lines, "commands are not in line order");
    previous = c.line;
  }
  return 0;
}
