// Writes the fuzzers' seed corpora and dictionaries into a folder:
//   record/       records as the game stores them (new, chosen, late game, at the limits)
//   preferences/  preference files as the store writes them, and hand-made odd ones
//   script/       game scripts using every command
//   side_store/   side stores as the game writes them, an older game's statistics, odd ones
//   record.dict, script.dict, side_store.dict   tokens for the fuzzers
// Usage: make_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "record/achievements.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "record/save_code.h"
#include "record/side_store.h"

namespace fs = std::filesystem;

namespace {

// Opens in binary so that line ends and zero bytes reach the disk as given, and truncates so that
// a second run replaces a seed. It creates no folder: the folder of `path` must exist already.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The braces pick the string's iterator-range constructor, so zero bytes inside a record are kept
// and the length stays that of the vector.
std::string Bytes(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// `offset` is in ticks, like the record's times: callers pass whole hours, for example 2 * 3600 *
// kTicksPerSecond for two hours.
std::string Encode(const SaveGameData& r, int64_t offset = 0) {
  std::vector<uint8_t> out;
  EncodeRecord(r, offset, out);
  return Bytes(out);
}

// A libFuzzer dictionary entry: the bytes quoted, anything unprintable as \xNN.
std::string DictEntry(const std::string& bytes) {
  std::string s = "\"";
  // The byte must be unsigned here: as a negative char, 0x80 would print as \xffffff80 instead of
  // \x80.
  for (unsigned char c : bytes) {
    // A quote or backslash would end or bend the quoted entry, so both take the hex form too: a
    // quote becomes \x22.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      s += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      s += hex;
    }
  }
  return s + "\"\n";
}

void Records(const fs::path& dir) {
  fs::create_directories(dir);
  const int64_t start = platform::ManualClock::kDefaultStart;

  SaveGameData fresh(start);
  WriteFile(dir / "new", Encode(fresh));

  SaveGameData chosen(start + 90 * platform::kTicksPerSecond);
  chosen.player = 2;
  chosen.skinColor = 0.35f;
  chosen.outfitColor = {0.2f, 0.5f, 0.9f, 1};
  // 647 below the largest int32 (2147483647), so the seed sits near the point where a 32-bit count
  // would overflow.
  chosen.currentEnergy = 2147483000;
  WriteFile(dir / "chosen", Encode(chosen, 2 * 3600 * platform::kTicksPerSecond));

  SaveGameData late(start + 40LL * 86400 * platform::kTicksPerSecond);
  late.player = 1;
  late.currentEnergy = 100000000000;
  late.currentLevel = 5;
  late.currency = 12;
  late.holdPowerLevel = 9;
  late.prestige = 3;
  late.strength = late.flexibility = late.balance = late.power = 100;
  late.focus = late.discipline = late.dedication = 100;
  // The two names left out end in "Level" as well, and the loop would replace the 5 and 9 set
  // above with 500.
  for (const FieldInfo& f : RecordFields()) {
    if (f.kind == FieldKind::boolean) f.In<bool>(late) = true;
    if (f.kind == FieldKind::int32 && f.name.ends_with("Level") && f.name != "currentLevel" &&
        f.name != "holdPowerLevel")
      f.In<int32_t>(late) = 500;
  }
  late.boost1PurchasedCount = 40;
  late.boost6PurchasedCount = 3;
  late.rateGameCount = 2;
  WriteFile(dir / "late", Encode(late, -5 * 3600 * platform::kTicksPerSecond));

  // The last tick the platform allows, joined with the lowest int64, the highest int32 and a
  // negative zero, which compares equal to 0 but has a different bit pattern.
  SaveGameData limits(platform::kMaxTicks);
  limits.player = 1;
  limits.currentEnergy = std::numeric_limits<int64_t>::min();
  limits.currency = std::numeric_limits<int32_t>::max();
  limits.skinColor = -0.0f;
  limits.outfitColor = {0, 0, 0, 0};
  WriteFile(dir / "limits", Encode(limits));

  // Every number field at an extreme no play can reach: brought into range at start-up, after
  // which no arithmetic on it may overflow.
  SaveGameData extreme(start);
  extreme.player = 1;
  for (const FieldInfo& f : RecordFields()) {
    if (f.kind == FieldKind::int32) f.In<int32_t>(extreme) = std::numeric_limits<int32_t>::max();
    if (f.kind == FieldKind::int64) f.In<int64_t>(extreme) = std::numeric_limits<int64_t>::min();
    if (f.kind == FieldKind::float32) f.In<float>(extreme) = -std::numeric_limits<float>::max();
    if (f.kind == FieldKind::boolean) f.In<bool>(extreme) = true;
  }
  // Set after the loop, which gives int32 fields the highest value; this one field takes the
  // lowest instead.
  extreme.player = std::numeric_limits<int32_t>::min();
  WriteFile(dir / "extreme", Encode(extreme));

  // The other end from `limits`: a record stamped with tick 0.
  SaveGameData epoch(0);
  epoch.player = 2;
  WriteFile(dir / "epoch", Encode(epoch));

  // Damaged forms a crash or a bad disk leaves behind.
  const std::string whole = Encode(chosen);
  WriteFile(dir / "truncated-half", whole.substr(0, whole.size() / 2));
  WriteFile(dir / "truncated-last", whole.substr(0, whole.size() - 1));
  // The right length with no content, as when a file's size was stored but its data was not.
  WriteFile(dir / "zeros", std::string(whole.size(), '\0'));
  // Appending the character adds a real zero byte; appending the literal "\0" would add nothing,
  // since it reads as an empty C string.
  std::string extra = whole + '\0';
  WriteFile(dir / "trailing-byte", extra);
}

void RecordDict(const fs::path& path) {
  std::string dict;
  for (const FieldInfo& f : RecordFields()) {
    // Each entry is one length byte followed by the name, so a mutation inserts both together and
    // they agree: "currentLevel" has 12 letters and becomes \x0ccurrentLevel.
    std::string s(1, static_cast<char>(f.name.size()));
    s += f.name;
    dict += DictEntry(s);
  }
  // The same length-and-name form for one-letter names: r becomes \x01r.
  for (char c : std::string("rgba")) dict += DictEntry(std::string("\x01") + c);
  dict += DictEntry("\x66");
  dict += DictEntry("\x67");
  dict += DictEntry("\x64");
  dict += DictEntry("\x65");
  WriteFile(path, dict);
}

void Preferences(const fs::path& dir) {
  fs::create_directories(dir);
  // Files as the store writes them.
  const fs::path work = dir / ".work";
  fs::create_directories(work);
  {
    // The block ends the store's life before its file is read below.
    platform::FilePreferenceStore store(work.string());
    store.SetInt("Tutorial_1", 1);
    store.SetInt("Tutorial_3", 1);
  }
  {
    // This block closes the file before the folder is removed, which some systems require.
    std::ifstream in(work / "Preferences", std::ios::binary);
    WriteFile(dir / "tutorials", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  // The work folder lies inside the corpus folder, so leaving it would add a stray copy of the
  // seed.
  fs::remove_all(work);
  WriteFile(dir / "crlf", "Tutorial_0=1\r\nTutorial_1=1\r\n");
  WriteFile(dir / "settings",
            "SoundMuted=1\nMusicMuted=0\nSoundVolume=40\nMusicVolume=250\nVibration=0\nNumberStyle=2\n"
            "ReduceMotion=1\nBatterySaver=1\nBuyAmount=-1\n");
  // Covers an empty key, an empty value, a value that is no number, two equals signs, the lowest
  // int32, one past the highest, blank lines, a stray carriage return and leading zeros.
  WriteFile(dir / "odd", "=1\nkey=\nk=v\na=b=2\n-=-2147483648\nbig=2147483648\n\n\rx=007\n");
}

void Scripts(const fs::path& dir) {
  fs::create_directories(dir);
  WriteFile(dir / "play",
            "# a first minute\n"
            "print record.player\n"
            "pick Male_HP\n"
            "wait 0.6\n"
            "click Button_ConfirmSelection\n"
            "click Button_ConfirmSelection\n"
            "tap\n"
            "wait 2.5\n"
            "down\n"
            "frame 0.25\n"
            "up\n"
            "touches 3\n"
            "click Button_Upgrade_2\n"
            "print xp.energyPerSecond\n"
            "print ui.panels[2].alpha\n"
            "print record\n"
            "pause\n"
            "clock +3600\n"
            "resume\n"
            "restart\n"
            "quit\n");
  // Exercises a comment after a command with quotes inside it, a clock moved backwards and `frame`
  // without a length; unlike "play" it ends without `quit`.
  WriteFile(dir / "inspect",
            "set record.currentEnergy 25000000000\n"
            "set xp.boost1Timer 12.5\n"
            "set timeScale 1\n"
            "print format 123456789\n"
            "print events\n"
            "print haptics\n"
            "print file Data\n"
            "print clock\n"
            "print record.outfitColor.r\n"
            "key F12\n"
            "shot first  # comment \"quoted\"\n"
            "clock -2.5\n"
            "frame\n");
}

void ScriptDict(const fs::path& path) {
  std::string dict;
  // Words that take an argument carry their trailing space, so that a number or name can follow
  // directly.
  for (const char* w : {"wait ", "frame ", "down", "up", "tap", "touches ", "click ", "pick ", "key ", "pause",
                        "resume", "quit", "restart", "clock ", "set ", "print ", "shot ", "record", "record.",
                        "xp.", "ui.", "anim.", "power.", "currency.", "scene.", "offline.", "plugins.", "timeScale",
                        "time", "events", "haptics", "ads", "format ", "file ", "[0]", "[17]", ".alpha", ".active",
                        ".text", "\"", "#", "\n", "1e308", "-0", "+", "0.5"})
    dict += DictEntry(w);
  // Plain names without the length byte used in RecordDict, since scripts spell fields as text, as
  // in record.currentEnergy.
  for (const FieldInfo& f : RecordFields()) dict += DictEntry(std::string(f.name));
  WriteFile(path, dict);
}

// The file of `lines` under `header`, with its checksum line.
std::string SideFile(const std::string& header, const std::string& lines) {
  const std::string text = header + "\n" + lines;
  char crc[24];
  // The sum covers the header, its newline and the lines, but not the crc line itself. `lines`
  // must end in a newline, or the crc would join the last entry.
  std::snprintf(crc, sizeof crc, "crc %08x\n", Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  return text + crc;
}

void SideStores(const fs::path& dir) {
  fs::create_directories(dir);
  SideStoreData empty;
  WriteFile(dir / "empty", Bytes(empty.Encode()));

  // Every key the game joins on an import, each at a value of its own.
  SideStoreData full;
  int64_t n = 1;
  for (std::span<const SideKey> table : ImportedSideKeys())
    for (const SideKey& key : table) full.Set(key, n++ % (key.max > 0 ? key.max + 1 : 2));
  WriteFile(dir / "full", Bytes(full.Encode()));

  WriteFile(dir / "older-statistics", SideFile("tumble statistics 1", "movesBought 120\nprestiges 2\n"));
  WriteFile(dir / "newer-version", SideFile("tumble side store 7", "achievements.burnout 1\nfuture.key some text\n"));
  // The lowest int64, a key given twice, a key with no value, a line holding one space, and a
  // 20-digit number too large for 64 bits.
  WriteFile(dir / "odd", SideFile("tumble side store 1",
                                  "statistics.movesBought -9223372036854775808\nstatistics.movesBought 5\n"
                                  "looks.chosen 99\nkeyalone\n \nstatistics.burnouts 99999999999999999999\n"));
}

void SideStoreDict(const fs::path& path) {
  std::string dict;
  // The last token is the highest int64, so one changed or added digit takes a value out of range.
  for (const char* s : {"tumble side store ", "tumble statistics 1", "crc ", " -", "9223372036854775807"})
    dict += DictEntry(s);
  for (std::span<const SideKey> table : ImportedSideKeys())
    for (const SideKey& key : table) dict += DictEntry(std::string(key.name));
  WriteFile(path, dict);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  // Must come first: creating record/ also creates FOLDER itself, which RecordDict then writes
  // into without creating it.
  Records(out / "record");
  RecordDict(out / "record.dict");
  Preferences(out / "preferences");
  Scripts(out / "script");
  ScriptDict(out / "script.dict");
  SideStores(out / "side_store");
  SideStoreDict(out / "side_store.dict");
  return 0;
}
