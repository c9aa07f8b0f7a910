// Save codes: what a code carries and every way a pasted code can be wrong.
#include "record/save_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "record/achievements.h"
#include "record/looks.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "record/record_json.h"
#include "support/record_print.h"
#include "support/side_store_file.h"

namespace {

constexpr int64_t kHour = int64_t{3600} * 10000000;

std::vector<uint8_t> Encode(const SaveGameData& r, int64_t offset = 0) {
  std::vector<uint8_t> bytes;
  EncodeRecord(r, offset, bytes);
  return bytes;
}

// A record whose every field differs from a new record's, each within its range: walked from
// the field table, so a field added to the record is covered without a change here.
SaveGameData EveryFieldSet() {
  SaveGameData r(638528420961234567 + 3);
  int n = 0;
  for (const FieldInfo& f : RecordFields()) {
    ++n;
    switch (f.kind) {
      case FieldKind::localTime: break;  // set above, an odd tick
      case FieldKind::int32: f.In<int32_t>(r) = static_cast<int32_t>(f.range.max) - n % 2; break;
      case FieldKind::int64: f.In<int64_t>(r) = static_cast<int64_t>(std::min(f.range.max, 1e11)) - n; break;
      case FieldKind::float32: f.In<float>(r) = static_cast<float>(f.range.max) * 0.5f + 0.01f * n; break;
      case FieldKind::boolean: f.In<bool>(r) = true; break;
      case FieldKind::color: f.In<platform::Color>(r) = {0.1f, 0.2f, 0.3f, 0.4f}; break;
    }
  }
  r.player = 2;
  return r;
}

TEST(SaveCode, ExportThenImportKeepsEveryFieldOfTheRecord) {
  const SaveGameData r = EveryFieldSet();
  // Every field differs from a new record's, so none can be lost unseen.
  const SaveGameData fresh(0);
  for (const FieldInfo& f : RecordFields()) {
    nlohmann::ordered_json a, b;
    ASSERT_TRUE(FieldToJson(r, f.name, a) && FieldToJson(fresh, f.name, b));
    EXPECT_NE(a, b) << f.name;
  }
  // Across time zones: the code carries universal time, read back in the device's own offset.
  for (int64_t offset : {int64_t{0}, 2 * kHour, -9 * kHour - kHour / 2}) {
    const std::string code = MakeSaveCode(Encode(r, offset));
    ASSERT_TRUE(code.starts_with("TUMBLE1."));
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_",
                                     kSaveCodePrefix.size()),
              std::string::npos);
    SaveCodeContents back;
    ASSERT_EQ(ReadSaveCode(code, offset, back), "");
    EXPECT_EQ(back.record, r);
    EXPECT_EQ(back.bytes, Encode(r, offset));
  }
  // A code broken over lines or framed by spaces, as a paste may bring it, reads the same.
  std::string code = MakeSaveCode(Encode(r));
  for (size_t at = code.size() - 40; at > 40; at -= 40) code.insert(at, "\r\n");
  SaveCodeContents back;
  ASSERT_EQ(ReadSaveCode("  " + code + "\n", 0, back), "");
  EXPECT_EQ(back.record, r);
}

TEST(SaveCode, ARecordWithValuesOutOfRangeIsShownAsTheGameWillLoadIt) {
  SaveGameData r = EveryFieldSet();
  r.currentLevel = 9;
  r.strength = -4;
  SaveCodeContents back;
  ASSERT_EQ(ReadSaveCode(MakeSaveCode(Encode(r)), 0, back), "");
  EXPECT_EQ(back.record.currentLevel, 5);
  EXPECT_EQ(back.record.strength, 1);
  EXPECT_EQ(back.bytes, Encode(r));  // the stored bytes go on as they came
}

// A code with `bytes` framed and checksummed as a good one is: damage inside the record passes
// the checksum and must be caught by the record codec.
std::string CodeOver(std::vector<uint8_t> bytes) { return MakeSaveCode(bytes); }

TEST(SaveCode, ABadCodeSaysWhatIsWrongAndChangesNothing) {
  const std::string good = MakeSaveCode(Encode(EveryFieldSet()));
  std::string flipped = good;
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  std::vector<uint8_t> damaged = Encode(EveryFieldSet());
  damaged[26] = 'e';  // "pleyer"
  std::vector<uint8_t> cut = Encode(EveryFieldSet());
  cut.resize(cut.size() - 5);
  SaveGameData noGymnast = EveryFieldSet();
  noGymnast.player = 0;
  struct Case {
    const char* what;
    std::string code;
    const char* message;
  };
  const Case cases[] = {
      {"empty", " \n", "there is no code to read"},
      {"wrong prefix", "HELLO1." + good.substr(8), "this is not a save code: a save code starts with TUMBLE2. or TUMBLE1."},
      {"lower-case prefix", "tumble1." + good.substr(8), "this is not a save code"},
      {"other version", "TUMBLE3." + good.substr(8), "from another version of the game"},
      {"bad checksum", flipped, "the code's checksum does not match: part of it was changed"},
      {"truncated by one", good.substr(0, good.size() - 1), "the code is cut short"},
      {"truncated to half", good.substr(0, good.size() / 2), "the code is cut short"},
      {"only the prefix", std::string(kSaveCodePrefix), "the code is cut short"},
      {"longer", good + "AAAA", "the code goes on past its end"},
      {"foreign character", good.substr(0, 20) + "+" + good.substr(21), "a character no save code has ('+' at character 21)"},
      // A character beyond ASCII is named whole, never by a lone byte of it.
      {"accented letter", good.substr(0, 20) + "\u00e9" + good.substr(21), "('\u00e9' (U+00E9) at character 21)"},
      {"emoji", good.substr(0, 20) + "\U0001F600" + good.substr(21), "('\U0001F600' (U+1F600) at character 21)"},
      {"control character", good.substr(0, 20) + "\x01" + good.substr(21), "(the byte 0x01 at character 21)"},
      {"lone lead byte", good.substr(0, 20) + "\xC3" + good.substr(21), "(the byte 0xC3 at character 21)"},
      {"damaged record, valid checksum", CodeOver(damaged), "the code holds a damaged record (byte 23: "},
      {"record cut short, valid checksum", CodeOver(cut), "the code holds a damaged record (byte "},
      {"no gymnast", CodeOver(Encode(noGymnast)), "the code holds a record without a gymnast"},
      {"huge", std::string(200000, 'A'), "this is far longer than a save code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveCodeContents out;
    out.record.currentLevel = 3;
    const SaveCodeContents before = out;
    const std::string error = ReadSaveCode(c.code, 0, out);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(out.record, before.record);
    EXPECT_TRUE(out.bytes.empty());
  }
}

// The last character of a code carries a few bits past the last byte, always zero: of the 64
// characters it could be, only the one written is read.
TEST(SaveCode, ACodeIsOneExactText) {
  const std::string good = MakeSaveCode(Encode(EveryFieldSet()));
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  int read = 0;
  for (const char last : alphabet) {
    std::string code = good;
    code.back() = last;
    SaveCodeContents out;
    read += ReadSaveCode(code, 0, out).empty();
  }
  EXPECT_EQ(read, 1);
  // Its lowest bit is never one of the bytes'.
  std::string spare = good;
  spare.back() = alphabet[alphabet.find(good.back()) ^ 1];
  SaveCodeContents out;
  EXPECT_EQ(ReadSaveCode(spare, 0, out), "the code's last character was changed (no code ends with it)");
}

TEST(SaveCode, ChecksumIsTheCommonCrc32) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())), 0xCBF43926u);
}


// The code the game copies carries the record and the whole side store: the statistics, the
// achievements, the look worn and lines this version does not know; an earlier game's code, the
// record alone, is read as before and carries no side store.
TEST(SaveCode, TheNewCodeCarriesEveryStoreAndTheOlderOneIsStillRead) {
  const SaveGameData r = EveryFieldSet();
  // A newer game's store, with lines of its own.
  const std::string newer = SignedSideStore("tumble side store 3", "future.value 7\nfuture.text hello there\n");
  SideStoreData side;
  ASSERT_EQ(side.Decode({reinterpret_cast<const uint8_t*>(newer.data()), newer.size()}), "");
  for (size_t i = 0; i < StatisticsKeys().size(); ++i) side.Set(StatisticsKeys()[i], 1000 + static_cast<int64_t>(i));
  for (const Achievement& a : Achievements())
    if (a.look > 0) side.Set(UnlockKey(a), 1);
  side.Set(kChosenLook, LookIndex("Midnight"));
  const std::string code = MakeSaveCode(Encode(r), side.Encode());
  ASSERT_TRUE(code.starts_with("TUMBLE2."));
  SaveCodeContents back;
  ASSERT_EQ(ReadSaveCode(code, 0, back), "");
  EXPECT_EQ(back.record, r);
  ASSERT_TRUE(back.side.has_value());
  EXPECT_EQ(back.side->Encode(), side.Encode());
  const std::vector<uint8_t> carried = back.side->Encode();
  EXPECT_NE(std::string(carried.begin(), carried.end()).find("\nfuture.text hello there\n"), std::string::npos);
  EXPECT_EQ(StatisticsIn(*back.side), StatisticsIn(side));
  EXPECT_EQ(WornLook(*back.side), LookIndex("Midnight"));

  SaveCodeContents older;
  ASSERT_EQ(ReadSaveCode(MakeSaveCode(Encode(r)), 0, older), "");
  EXPECT_EQ(older.record, r);
  EXPECT_FALSE(older.side.has_value());

  // A side store damaged inside a good checksum, or one cut off, is refused whole.
  std::vector<uint8_t> damaged = side.Encode();
  damaged[damaged.size() / 2] ^= 1;
  SaveCodeContents out;
  EXPECT_NE(ReadSaveCode(MakeSaveCode(Encode(r), damaged), 0, out).find("the code holds a damaged side store ("),
            std::string::npos);
  EXPECT_EQ(ReadSaveCode(code.substr(0, code.size() - 12), 0, out), "the code is cut short");
  EXPECT_FALSE(out.side.has_value());
}

}  // namespace
