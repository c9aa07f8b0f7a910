#include "record/save_code.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <ostream>

#include "platform/file_stores.h"
#include "platform/digits.h"
#include "platform/utf8.h"

#include "record/achievements.h"
#include "record/challenges.h"
#include "record/looks.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "record/record_json.h"
#include "record/save_manager.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A part's length before it, and the checksum at the end.
constexpr size_t kLengthBytes = 4;
constexpr size_t kCrcBytes = 4;
static_assert(kSaveCodePrefix.size() == kRecordCodePrefix.size(), "the parts start at the same character");
// Longer pasted text is not looked at: no record and side store come near it.
constexpr size_t kMaxCodeChars = 1 << 17;
static_assert(kMaxCodeChars > (4096 + SideStore::kMaxBytes + 12) * 4 / 3 + 8, "a code of the largest stores is read");

// The value of one base64url character, or -1.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// The character that starts at byte `at` of `text`, for a message: itself when it is printable
// ASCII, itself and its code point when it is a whole UTF-8 character, else its byte's value.
std::string CharacterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead >= 0x20 && lead < 0x7f) return "'" + std::string(1, text[at]) + "'";
  const int n = lead >= 0x80 ? platform::Utf8Sequence(text.substr(at)) : 0;
  if (n <= 0) {
    return "the byte 0x" + platform::Digits(lead, 2, 16, true);
  }
  uint32_t point = lead & (0x7fu >> n);
  for (int k = 1; k < n; ++k) point = point << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3fu);
  return "'" + std::string(text.substr(at, static_cast<size_t>(n))) + "' (U+" + platform::Digits(point, 4, 16, true) + ")";
}

// Lines of the record's recovery, for the player at the terminal.
class OutputLog : public platform::ILog {
 public:
  explicit OutputLog(std::ostream& out) : out_(out) {}
  void Log(const std::string& line) override { out_ << "tumble: " << line << "\n"; }

 private:
  std::ostream& out_;
};

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller must make sure that four bytes can be read at `p`. Each byte is widened to unsigned
// before its shift, because a promoted int would take a top byte of 128 or more into its sign bit.
uint32_t GetLE32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The code of `parts` behind `prefix`.
std::string MakeCode(std::string_view prefix, std::initializer_list<std::span<const uint8_t>> parts) {
  std::vector<uint8_t> framed;
  for (std::span<const uint8_t> part : parts) {
    PutLE32(framed, static_cast<uint32_t>(part.size()));
    framed.insert(framed.end(), part.begin(), part.end());
  }
  PutLE32(framed, Crc32(framed));

  std::string code(prefix);
  code.reserve(code.size() + (framed.size() * 4 + 2) / 3);
  for (size_t i = 0; i < framed.size(); i += 3) {
    const size_t n = std::min<size_t>(3, framed.size() - i);
    uint32_t group = uint32_t{framed[i]} << 16;
    if (n > 1) group |= uint32_t{framed[i + 1]} << 8;
    if (n > 2) group |= framed[i + 2];
    for (size_t k = 0; k <= n; ++k) code += kAlphabet[(group >> (18 - 6 * k)) & 63];
  }
  return code;
}

}  // namespace

// The table is built once, at the first call. The register starts and ends inverted, so empty
// input gives 0. Saved codes and the statistics file both store this value, so a change here makes
// existing ones fail their check.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Eight shifts take one byte through the polynomial, lowest bit first. For i = 128, seven
      // plain shifts leave 1, and the eighth gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string MakeSaveCode(std::span<const uint8_t> storedBytes, std::span<const uint8_t> sideStore) {
  return MakeCode(kSaveCodePrefix, {storedBytes, sideStore});
}

std::string MakeSaveCode(std::span<const uint8_t> storedBytes) { return MakeCode(kRecordCodePrefix, {storedBytes}); }

std::span<const std::span<const SideKey>> ImportedSideKeys() {
  static const std::span<const SideKey> tables[] = {StatisticsKeys(), AchievementKeys(), LookKeys(), ChallengeKeys()};
  return tables;
}

std::string ReadSaveCode(std::string_view code, int64_t utcOffsetTicks, SaveCodeContents& out) {
  if (code.size() > kMaxCodeChars) return "this is far longer than a save code";
  std::string text;
  for (char c : code)
    if (!std::isspace(static_cast<unsigned char>(c))) text += c;
  if (text.empty()) return "there is no code to read";
  // The parts a code of each version holds: the record, and in the newer one the side store.
  const bool withSide = text.starts_with(kSaveCodePrefix);
  if (!withSide && !text.starts_with(kRecordCodePrefix)) {
    const std::string known = std::string(kSaveCodePrefix) + " or " + std::string(kRecordCodePrefix);
    // "TUMBLE" and a version, but not one of these.
    const std::string_view family = kSaveCodePrefix.substr(0, kSaveCodePrefix.size() - 2);
    if (text.starts_with(family) && text.size() > family.size() &&
        std::isdigit(static_cast<unsigned char>(text[family.size()])))
      return "this save code is from another version of the game (this one reads codes starting " + known + ")";
    return "this is not a save code: a save code starts with " + known;
  }
  const size_t parts = withSide ? 2 : 1;

  const std::string_view body = std::string_view(text).substr(kSaveCodePrefix.size());
  std::vector<uint8_t> framed;
  framed.reserve(body.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const int v = Sextet(body[i]);
    if (v < 0)
      return "the code holds a character no save code has (" + CharacterAt(body, i) + " at character " +
             std::to_string(kSaveCodePrefix.size() + i + 1) + ")";
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      framed.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  // One character left over is never a whole byte: the end is missing.
  if (body.size() % 4 == 1) return "the code is cut short";
  std::span<const uint8_t> found[2];
  size_t at = 0;
  for (size_t part = 0; part < parts; ++part) {
    if (framed.size() - at < kLengthBytes + kCrcBytes) return "the code is cut short";
    const uint32_t length = GetLE32(framed.data() + at);
    at += kLengthBytes;
    if (framed.size() - kCrcBytes - at < length) return "the code is cut short";
    found[part] = std::span(framed).subspan(at, length);
    at += length;
  }
  if (framed.size() - kCrcBytes > at) return "the code goes on past its end";
  // The bits of the last character past the last byte are always zero: a code is one exact text.
  if ((bits & ((1u << count) - 1)) != 0) return "the code's last character was changed (no code ends with it)";
  const uint32_t stored = GetLE32(framed.data() + at);
  if (Crc32(std::span(framed).first(at)) != stored) return "the code's checksum does not match: part of it was changed";

  SaveCodeContents contents;
  contents.bytes.assign(found[0].begin(), found[0].end());
  RecordError error;
  if (!DecodeRecord(contents.bytes, utcOffsetTicks, contents.record, error))
    return "the code holds a damaged record (" + error.ToString() + ")";
  ClampToRanges(contents.record);
  if (contents.record.player <= 0) return "the code holds a record without a gymnast";
  if (withSide) {
    SideStoreData side;
    if (found[1].size() > SideStore::kMaxBytes) return "the code holds a side store larger than the game keeps";
    if (std::string e = side.Decode(found[1]); !e.empty()) return "the code holds a damaged side store (" + e + ")";
    contents.side = std::move(side);
  }
  out = std::move(contents);
  return "";
}

int ExportRecordFile(const std::string& path, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  SaveGameData record(0);
  if (int code = ReadRecordFile(path, 0, record, bytes, err)) return code;
  if (record.player <= 0) {
    err << path << ": the record has no gymnast yet, so there is nothing to export\n";
    return 2;
  }
  // The code is made from the file's bytes; the decoded record serves just to see whether a
  // gymnast was chosen.
  out << MakeSaveCode(bytes) << "\n";
  return 0;
}

int ExportDataFolder(const std::string& dataDir, std::ostream& out, std::ostream& err) {
  const std::string folder = platform::NormalizeDataPath(dataDir);
  std::vector<uint8_t> bytes;
  SaveGameData record(0);
  const std::string recordPath = folder + "/" + SaveManager::kRecordId;
  if (int code = ReadRecordFile(recordPath, 0, record, bytes, err)) return code;
  if (record.player <= 0) {
    err << recordPath << ": the record has no gymnast yet, so there is nothing to export\n";
    return 2;
  }
  // The newest sound copy of the side store (or of an older game's statistics), only read: a
  // running game may be using the folder.
  SideStoreData side;
  bool any = false, sound = false;
  std::vector<uint8_t> stored;
  for (const char* id : {SideStore::kSideStoreId, SideStore::kOlderStatisticsId})
    for (int copy = 0; copy <= platform::FileSaveStore::kBackups && !sound; ++copy) {
      const std::string path = folder + "/" + platform::FileSaveStore::CopyName(id, copy);
      if (platform::ReadFileLimited(path, SideStore::kMaxBytes, stored) != platform::LoadResult::loaded) continue;
      any = true;
      sound = side.Decode(stored).empty();
    }
  if (any && !sound) {
    err << folder << "/" << SideStore::kSideStoreId << ": no copy of the side store is sound, so the statistics and "
        << "achievements cannot be exported (a start of the game sets the damaged copies aside)\n";
    return 2;
  }
  out << MakeSaveCode(bytes, side.Encode()) << "\n";
  return 0;
}

int ImportSaveCode(std::string_view code, const std::string& dataDir, std::ostream& out, std::ostream& err) {
  SaveCodeContents contents;
  if (std::string e = ReadSaveCode(code, SystemUtcOffsetTicks(), contents); !e.empty()) {
    err << "tumble: cannot import: " << e << "; nothing was changed\n";
    return 2;
  }
  // The folder locked is the one the store writes.
  const std::string folder = platform::NormalizeDataPath(dataDir);
  std::error_code made, ec;
  std::filesystem::create_directories(folder, made);
  if (!std::filesystem::is_directory(folder, ec)) {
    err << "tumble: cannot use " << dataDir << " as the data folder: "
        << (made ? made.message() : std::string("it is not a folder")) << "\n";
    return 1;
  }
  std::string lockError;
  auto lock = platform::FolderLock::Acquire(folder, lockError);
  if (!lock) {
    err << "tumble: " << lockError << "\n";
    return lockError.find("in use") != std::string::npos ? 3 : 1;
  }
  OutputLog log(out);
  platform::FileSaveStore saves(folder, platform::FileSaveStore::Mode::immediate, &log, SideStore::kMaxBytes);
  // What is kept is the progress the next start would have played on: the newest sound copy,
  // recovered as a start-up recovers it (a damaged record is kept aside, never kept as the
  // progress), in a file of its own that the backups' rotation never reaches.
  SaveGameData current(0);
  std::vector<uint8_t> before;
  std::string kept;
  if (SaveManager::LoadStoredRecord(saves, SystemUtcOffsetTicks(), &log, current, before) >= 0) {
    kept = saves.KeepCopy(SaveManager::kRecordId, before, "before-import");
    if (kept.empty()) {
      err << "tumble: cannot keep the record of " << dataDir << " before replacing it; nothing was changed\n";
      return 1;
    }
  }
  // The statistics and achievements are the device's player's: joined, never replaced; what
  // belongs to the run (a challenge) comes with the code's record, none with a code of the
  // record alone. The join is written first and taken back when the record cannot be written,
  // so a failed import leaves the folder as it was.
  std::vector<uint8_t> sideBefore;
  SideStoreData device;
  const bool joined = SideStore::LoadStored(saves, &log, device) || contents.side;
  if (joined) {
    sideBefore = device.Encode();
    device.Merge(contents.side.value_or(SideStoreData{}), ImportedSideKeys());
    if (!saves.Restore(SideStore::kSideStoreId, device.Encode())) {
      err << "tumble: cannot write the side store in " << dataDir << "; nothing was changed\n";
      return 1;
    }
  }
  if (!saves.Restore(SaveManager::kRecordId, contents.bytes)) {
    if (joined) saves.Restore(SideStore::kSideStoreId, sideBefore);
    err << "tumble: cannot write the record in " << dataDir << "\n";
    return 1;
  }
  const SaveGameData& r = contents.record;
  out << "imported: level " << r.currentLevel << ", prestige " << r.prestige << ", energy " << r.currentEnergy
      << ", " << (r.player == 1 ? "male" : "female") << " gymnast\n";
  if (contents.side) out << "its statistics and achievements are joined with those of " << folder << "\n";
  if (!kept.empty()) out << "the record it replaced is kept as " << folder << "/" << kept << "\n";
  return 0;
}
