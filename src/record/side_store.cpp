/*
 * Named whole numbers are held in memory as text lines and turned into a checksummed text file and
 * back. SideStoreData searches, parses and merges the lines; SideStore is the live component that
 * loads them in Awake, passes the static calls on to them and sets a dirty mark when a line
 * changed. Update, a pause and quit all lead to Save, which writes only when that mark is set.
 * Awake reads the delete flag through SaveManager::instance, so the SaveManager has to be awake
 * first.
 */
#include "record/side_store.h"

#include <algorithm>
#include <charconv>

#include "platform/digits.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/copy_recovery.h"
#include "record/save_code.h"
#include "record/save_manager.h"

SideStore* SideStore::instance = nullptr;

namespace {

constexpr std::string_view kHeader = "tumble side store ";
constexpr std::string_view kOlderStatisticsHeader = "tumble statistics 1";
constexpr std::string_view kOlderStatisticsPrefix = "statistics.";
constexpr std::string_view kCrc = "crc ";
constexpr double kSaveInterval = 1.0;

// The whole number `text` holds: decimal digits after an optional '-', or with `hex` hexadecimal
// digits alone; false for anything else and for a number beyond 64 bits.
bool ReadNumber(std::string_view text, int64_t& out, bool hex = false) {
  const bool negative = !hex && text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty()) return false;
  uint64_t value = 0;
  for (char c : text) {
    // Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f', so both cases are read: 'B' (0x42)
    // becomes 'b' (0x62) and gives 11.
    const char lower = static_cast<char>(c | 0x20);
    uint64_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<uint64_t>(c - '0');
    else if (hex && lower >= 'a' && lower <= 'f') digit = static_cast<uint64_t>(lower - 'a' + 10);
    else return false;
    // Both steps are checked because the product can fit while the sum does not: for
    // 18446744073709551616 the last product ends in 610 and fits, and adding 6 passes the 64-bit
    // limit.
    if (__builtin_mul_overflow(value, hex ? 16u : 10u, &value) || __builtin_add_overflow(value, digit, &value))
      return false;
  }
  // The negative side reaches one further: 9223372036854775808 is accepted after a '-' and refused
  // without it. The negation below is done unsigned, as the signed one would overflow for that
  // number.
  if (value > (negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX})) return false;
  out = static_cast<int64_t>(negative ? 0 - value : value);
  return true;
}

// The first line of a side store: the header and a version number, whatever version it is.
bool IsHeader(std::string_view line) {
  if (!line.starts_with(kHeader)) return false;
  const std::string_view version = line.substr(kHeader.size());
  return !version.empty() && std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text after the key of `line`, the line of `key`.
std::string_view ValueText(const std::string& line, std::string_view key) {
  // The 1 skips the space. A line holding the key alone is shorter than that, and the min keeps
  // substr from throwing; the empty text is then refused by ReadNumber.
  return std::string_view(line).substr(std::min(line.size(), key.size() + 1));
}

}  // namespace

// The key must be followed by a space or the end of the line, so a search for "a.b" does not stop
// at "a.bc 5". The pointer returned leads into lines_ and may dangle once a line is added.
const std::string* SideStoreData::Find(std::string_view key) const {
  for (const std::string& line : lines_)
    if ((line.size() == key.size() || (line.size() > key.size() && line[key.size()] == ' ')) && line.starts_with(key))
      return &line;
  return nullptr;
}

int64_t SideStoreData::ValueOf(const SideKey& key, const std::string* line) {
  int64_t value = 0;
  // The initial value is returned as declared, without being held to min..max. Text that is not
  // wholly a number, such as "12x", counts as none.
  return line && ReadNumber(ValueText(*line, key.name), value) ? std::clamp(value, key.min, key.max) : key.initial;
}

int64_t SideStoreData::Get(const SideKey& key) const { return ValueOf(key, Find(key.name)); }

// `found` must be null or point into this object's lines_, since its index is computed from the
// address. With a max of 100, storing 250 writes "100"; if the line already reads so, the result
// is false and no save is caused.
bool SideStoreData::Store(const SideKey& key, int64_t value, const std::string* found) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars has room for every
  // value.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, std::clamp(value, key.min, key.max)).ptr;
  const std::string_view text(digits, static_cast<size_t>(end - digits));
  // Text is compared, not numbers: a line holding "007" is rewritten as "7" and counts as changed.
  if (found && ValueText(*found, key.name) == text) return false;
  std::string& line = found ? lines_[static_cast<size_t>(found - lines_.data())] : lines_.emplace_back(key.name);
  line.resize(key.name.size());  // the value is written over in place
  (line += ' ') += text;
  return true;
}

bool SideStoreData::Set(const SideKey& key, int64_t value) { return Store(key, value, Find(key.name)); }

bool SideStoreData::Add(const SideKey& key, int64_t amount) {
  const std::string* line = Find(key.name);
  // The range is applied before the sum and again after it: with 90 held, a max of 100 and an
  // amount of 25, the sum 115 is stored as 100.
  return Store(key, num::SaturatingAdd(ValueOf(key, line), amount), line);
}

void SideStoreData::Merge(const SideStoreData& code, std::span<const std::span<const SideKey>> keys) {
  for (std::span<const SideKey> table : keys)
    for (const SideKey& key : table) {
      const std::string* mine = Find(key.name);
      const std::string* theirs = code.Find(key.name);
      // This rule comes before the check for both lines because it must also act when one side
      // lacks the key: a 7 held here with no line in the code goes back to the initial value.
      if (key.merge == SideMerge::code) {
        if (mine || theirs) Store(key, ValueOf(key, theirs), mine);  // none in the code: the initial value
        continue;
      }
      if (!mine || !theirs) continue;  // a line only the code has is taken below
      const int64_t a = ValueOf(key, mine), b = ValueOf(key, theirs);
      switch (key.merge) {
        case SideMerge::larger: Store(key, std::max(a, b), mine); break;
        // A value of 0 or less means no moment is known, so the larger is taken then: 0 and 500
        // give 500, while 300 and 500 give 300.
        case SideMerge::earlier: Store(key, a > 0 && b > 0 ? std::min(a, b) : std::max(a, b), mine); break;
        case SideMerge::device:
        case SideMerge::code: break;
      }
    }
  // A line holding a key alone has no space; find then gives npos and substr takes the whole line
  // as the key. Lines are copied unparsed, so a value out of range stays in the text and is
  // brought into range when read.
  for (const std::string& line : code.lines_)
    if (!Find(std::string_view(line).substr(0, line.find(' ')))) lines_.push_back(line);
}

std::vector<uint8_t> SideStoreData::Encode() const {
  std::string text = std::string(kHeader) + std::to_string(kVersion) + "\n";
  for (const std::string& line : lines_) (text += line) += '\n';
  // The sum covers the header and value lines but not its own line, the same bytes Decode checks.
  // Decode also insists on exactly eight digits after the prefix.
  const uint32_t crc = Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  ((text += kCrc) += platform::Digits(crc, 8, 16)) += '\n';
  return {text.begin(), text.end()};
}

std::string SideStoreData::Decode(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The checksum line is the last one, over every byte before it.
  if (text.empty() || text.back() != '\n') return "it does not end with a whole line";
  // The search starts before the final newline, to find the end of the line above the checksum. If
  // the checksum line is the only one, crcAt is 0 and the header check below refuses the empty
  // rest.
  const size_t last = text.rfind('\n', text.size() - 2);
  const size_t crcAt = last == std::string_view::npos ? 0 : last + 1;
  const std::string_view crcLine = text.substr(crcAt, text.size() - 1 - crcAt);
  int64_t stored = 0;
  if (!crcLine.starts_with(kCrc) || crcLine.size() != kCrc.size() + 8 ||
      !ReadNumber(crcLine.substr(kCrc.size()), stored, true))
    return "its last line is not a checksum";
  if (Crc32(bytes.first(crcAt)) != stored) return "its checksum does not match";

  std::string_view rest = text.substr(0, crcAt);
  const size_t headerEnd = rest.find('\n');
  const std::string_view header = rest.substr(0, headerEnd);
  const bool older = header == kOlderStatisticsHeader;
  if (headerEnd == std::string_view::npos || (!older && !IsHeader(header))) return "it is not a side store file";
  rest.remove_prefix(headerEnd + 1);

  // Every line is kept, known or not: "KEY VALUE", or a key alone holding no text. (A key written
  // twice, by hand, counts as its first line.)
  std::vector<std::string> read;
  while (!rest.empty()) {
    // The text left ends with a newline, as it was cut right before the checksum line, so this
    // search succeeds whenever the loop runs.
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.empty()) continue;
    // Keys of the older file gain the prefix under which they are looked up now: "taps 5" is kept
    // as "statistics.taps 5".
    std::string& kept = read.emplace_back(older ? kOlderStatisticsPrefix : "");
    kept += line;
  }
  lines_ = std::move(read);
  return "";
}

// ---------------------------------------------------------------------------------------------

int64_t SideStore::Get(const SideKey& key) { return instance ? instance->data_.Get(key) : key.initial; }

void SideStore::Set(const SideKey& key, int64_t value) {
  if (instance && instance->data_.Set(key, value)) instance->dirty_ = true;
}

void SideStore::Add(const SideKey& key, int64_t amount) {
  if (instance && instance->data_.Add(key, amount)) instance->dirty_ = true;
}

void SideStore::Awake() {
  instance = this;
  const platform::Services& s = scene().services;
  if (!s.saves) return;
  // Both files are erased, or the load below would fall back to the older statistics once the side
  // store is gone.
  if (SaveManager::instance && SaveManager::instance->deleteSave) {
    s.saves->Delete(kSideStoreId);
    s.saves->Delete(kOlderStatisticsId);
  }
  bool older = false;
  if (LoadStored(*s.saves, s.log, data_, &older) && older) dirty_ = true;  // written as the side store within a second
}

bool SideStore::LoadStored(platform::ISaveStore& saves, platform::ILog* log, SideStoreData& out, bool* older) {
  std::vector<uint8_t> buffer;
  auto decode = [&](int, std::span<const uint8_t> bytes, std::string& why) {
    why = out.Decode(bytes);
    return why.empty();
  };
  // Without a sound copy of its own, the statistics an older game kept in a file of their own.
  for (const char* id : {kSideStoreId, kOlderStatisticsId}) {
    if (LoadNewestSoundCopy(saves, id, buffer, decode, log, "side store", "side store", "started a new side store") < 0)
      continue;
    // Written only when something was read; a caller's flag keeps its value when no copy is sound.
    if (older) *older = id == kOlderStatisticsId;
    if (id == kOlderStatisticsId && log)
      log->Log("side store: read the statistics of an older game from \"Statistics\", left as it was");
    return true;
  }
  return false;
}

void SideStore::Merge(const SideStoreData& code, std::span<const std::span<const SideKey>> keys) {
  data_.Merge(code, keys);
  // Marked without asking whether a line changed, so that the Save below writes at once.
  dirty_ = true;
  Save();
}

void SideStore::Update() {
  sinceSave_ += scene().time.unscaledDeltaTime;
  if (sinceSave_ >= kSaveInterval) Save();
}

void SideStore::Save() {
  // The interval starts again even when nothing has changed, so that Update does not call Save on
  // every frame after the first second.
  sinceSave_ = 0;
  if (!dirty_) return;
  if (platform::ISaveStore* saves = scene().services.saves) saves->Save(kSideStoreId, data_.Encode());
  dirty_ = false;
}

void SideStore::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void SideStore::OnApplicationQuit() { Save(); }

void SideStore::OnDestroy() {
  if (instance == this) instance = nullptr;
}
