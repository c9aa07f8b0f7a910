// Fuzzes the preference store's file: any bytes as "Preferences". Loading must never crash,
// what the store keeps must survive a rewrite and a reload unchanged, and the game's settings
// read from it are each one of their values: the stored one when it is, else the default.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "interface/game_settings.h"
#include "platform/file_stores.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "preferences fuzz: %s\n", what);
  std::abort();
}

struct Quiet : platform::ILog {
  int lines = 0;
  void Log(const std::string&) override { ++lines; }
};

// A folder of this process on a memory file system when there is one (syncs cost nothing),
// removed when the process ends.
struct Folder {
  std::string path;
  Folder() {
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    path = base + "/tumble-fuzz-prefs-" + std::to_string(::getpid());
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text before the last '=' of every line: every key the file could hold.
std::vector<std::string> CandidateKeys(const std::string& text) {
  std::vector<std::string> keys;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.rfind('=');
    if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
    pos = end + 1;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folder folder;
  const std::string& dir = folder.path;
  const std::string path = dir + "/Preferences";
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  const std::vector<std::string> keys = CandidateKeys(input);
  const std::string probe = "fuzz.probe";

  Quiet log;
  platform::FilePreferenceStore first(dir, &log);
  // A change rewrites the file from what was kept.
  first.SetInt(probe, first.GetInt(probe, 0) == 1 ? 2 : 1);
  const std::string written = ReadFile(path);

  platform::FilePreferenceStore second(dir, &log);
  for (const std::string& k : keys) {
    Require(second.HasKey(k) == first.HasKey(k), "a key changed presence through a rewrite");
    if (first.HasKey(k)) Require(second.GetInt(k) == first.GetInt(k), "a value changed through a rewrite");
  }
  Require(second.GetInt(probe) == first.GetInt(probe), "the changed key did not read back");
  const int32_t v = second.GetInt(probe);
  second.SetInt(probe, v + 1);
  second.SetInt(probe, v);
  Require(ReadFile(path) == written, "a rewritten file does not read back as written");

  const SettingValues settings = ReadSettings(&second, &log, false);
  for (const SettingInfo& info : Settings()) {
    const int32_t v = settings[static_cast<int>(info.setting)];
    Require(v >= info.min && v <= info.max, "a setting outside its range");
    const int32_t stored = second.GetInt(info.key, info.fallback);
    const bool usable = second.HasKey(info.key) && stored >= info.min && stored <= info.max;
    // A clamped setting (a volume) past a stop reads as that stop.
    const int32_t expected = usable ? stored
                             : second.HasKey(info.key) && info.clamped ? std::clamp(stored, info.min, info.max)
                                                                        : info.fallback;
    Require(v == expected, "a setting is neither what is stored, its nearer stop, nor its default");
  }

  second.DeleteAll();
  Require(!std::filesystem::exists(path), "DeleteAll left the file");
  platform::FilePreferenceStore third(dir, &log);
  for (const std::string& k : keys) Require(!third.HasKey(k), "a key survived DeleteAll");
  return 0;
}
