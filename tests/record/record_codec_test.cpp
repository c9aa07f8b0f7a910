// The stored byte layout of the record: pinned bytes, round trips and damaged data.
#include "record/record_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "record/record_fields.h"
#include "support/record_print.h"

namespace {

// One hour in ticks of 100 nanoseconds, 36,000,000,000. The product does not fit in 32 bits, so
// the first factor must already be 64 bits wide.
constexpr int64_t kHour = int64_t{3600} * 10000000;

// Builds expected bytes straight from the documented layout, independently of the codec.
struct Layout {
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  // Lowest byte first. The cast to unsigned keeps the shift free of sign bits, so -3 is written as
  // fd ff ff ff.
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void I64(int64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  // Copies the bit pattern instead of converting the number: 0.25f has the bits 3e800000 and is
  // written as 00 00 80 3e.
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    I32(static_cast<int32_t>(u));
  }
  void Str(const std::string& s) {
    U8(static_cast<uint8_t>(s.size()));  // every name here is shorter than 128 bytes
    b.insert(b.end(), s.begin(), s.end());
  }
  // Writes what precedes a value: the name with its length, then a present byte of 1. The caller
  // must append the value right after it.
  void Field(const std::string& name) {
    Str(name);
    U8(1);
  }
  // The comma operator fixes the order, so the name is always written before the value.
  void Int(const std::string& name, int32_t v) { Field(name), I32(v); }
  void Flag(const std::string& name, bool v) { Field(name), U8(v ? 1 : 0); }
};

// A record with a different value in nearly every field.
SaveGameData KnownRecord() {
  // The last seven digits are a fraction of a second, so a codec that rounded to whole seconds or
  // milliseconds would be caught.
  SaveGameData r(638528420961234567);  // 2024-06-01 12:34:56.1234567 local
  r.player = 2;
  r.skinColor = 0.35f;
  r.outfitColor = {0.25f, 0.5f, 0.75f, 1.0f};
  r.holdPowerLevel = 7;
  r.strength = 11, r.flexibility = 12, r.balance = 13, r.power = 14;
  r.focus = 15, r.discipline = 16, r.dedication = 100;
  r.currentEnergy = 100000000000;
  r.currentLevel = 4;
  r.currency = -3;
  r.handstandLevel = 500;
  r.handstandRollLevel = 2, r.anim_HandstandRoll = true;
  r.cartwheelLevel = 3, r.anim_Cartwheel = true;
  r.roundoffLevel = 4, r.anim_Roundoff = false;
  r.backHandSpringLevel = 5, r.anim_BackHandspring = true;
  // Flags not mentioned here stay false. Together with the ones set, they make the expected bytes
  // hold both flag values, so a flag read from its neighbour's place is likely to show.
  r.backTuckLevel = 6;
  r.punchFrontLevel = 7, r.anim_PunchFront = true;
  r.frontLayoutLevel = 8;
  r.arabianFrontLevel = 9, r.anim_ArabianFront = true;
  r.doubleBackTuckLevel = 10;
  r.backPikeLevel = 11, r.anim_BackPike = true;
  r.fullTwistingBackLayoutLevel = 12;
  r.doubleBackPikeLevel = 13, r.anim_DoubleBackPike = true;
  r.doubleBackLayoutLevel = 14;
  r.doubleTwistingBackLayoutLevel = 15, r.anim_DoubleTwistingBackLayout = true;
  r.arabianDoubleFrontLevel = 16;
  r.tripleTwistingBackLayoutLevel = 17, r.anim_TripleTwistingBackLayout = true;
  r.boost1PurchasedCount = 21, r.boost2PurchasedCount = 22, r.boost3PurchasedCount = 23;
  r.boost4PurchasedCount = 24, r.boost5PurchasedCount = 25, r.boost6PurchasedCount = 26;
  r.prestige = 3;
  r.notifyPrestige_L1 = true, r.notifyPrestige_L3 = true;
  r.rateGameCount = 2;
  return r;
}

// The first 141 bytes of KnownRecord() stored at +02:00, up to the end of the colour block.
const std::vector<uint8_t> kKnownHead = {
    0x01,                                                        // record present
    0x3c, 0x00, 0x00, 0x00,                                      // 60 fields
    0x08, 'd', 'a', 't', 'e', 'T', 'i', 'm', 'e', 0x01,          // "dateTime", present
    0x87, 0xde, 0xd9, 0x7a, 0x26, 0x82, 0xdc, 0x88,              // universal ticks | local mark
    0x06, 'p', 'l', 'a', 'y', 'e', 'r', 0x01, 0x02, 0x00, 0x00, 0x00,
    0x09, 's', 'k', 'i', 'n', 'C', 'o', 'l', 'o', 'r', 0x01, 0x33, 0x33, 0xb3, 0x3e,
    0x0b, 'o', 'u', 't', 'f', 'i', 't', 'C', 'o', 'l', 'o', 'r', 0x01,
    0x66, 0x8c, 0, 0, 0, 0, 0, 0, 0,                             // @63 colour, ends at 140
    0x64, 0x01, 'r', 0x58, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x80, 0x3e, 0x65,  // @72, ends at 88
    0x64, 0x01, 'g', 0x69, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x00, 0x3f, 0x65,  // @89, ends at 105
    0x64, 0x01, 'b', 0x7a, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x40, 0x3f, 0x65,  // @106, ends at 122
    0x64, 0x01, 'a', 0x8b, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x80, 0x3f, 0x65,  // @123, ends at 139
    0x67,                                                        // @140
};

// The start is copied as literal bytes because the colour block stores absolute end offsets: 0x58
// is 88, the position of the end tag of component r. A field added before outfitColor would move
// all five offsets, so the literal must then be worked out again. The remaining fields hold no
// positions and can be appended by name, in the order in which the record declares them.
std::vector<uint8_t> KnownBytes() {
  Layout l;
  l.b = kKnownHead;
  l.Int("holdPowerLevel", 7);
  l.Int("strength", 11), l.Int("flexibility", 12), l.Int("balance", 13), l.Int("power", 14);
  l.Int("focus", 15), l.Int("discipline", 16), l.Int("dedication", 100);
  l.Field("currentEnergy"), l.I64(100000000000);
  l.Int("currentLevel", 4);
  l.Int("currency", -3);
  l.Int("handstandLevel", 500);
  l.Int("handstandRollLevel", 2), l.Flag("anim_HandstandRoll", true);
  l.Int("cartwheelLevel", 3), l.Flag("anim_Cartwheel", true);
  l.Int("roundoffLevel", 4), l.Flag("anim_Roundoff", false);
  l.Int("backHandSpringLevel", 5), l.Flag("anim_BackHandspring", true);
  l.Int("backTuckLevel", 6), l.Flag("anim_BackTuck", false);
  l.Int("punchFrontLevel", 7), l.Flag("anim_PunchFront", true);
  l.Int("frontLayoutLevel", 8), l.Flag("anim_FrontLayout", false);
  l.Int("arabianFrontLevel", 9), l.Flag("anim_ArabianFront", true);
  l.Int("doubleBackTuckLevel", 10), l.Flag("anim_DoubleBackTuck", false);
  l.Int("backPikeLevel", 11), l.Flag("anim_BackPike", true);
  l.Int("fullTwistingBackLayoutLevel", 12), l.Flag("anim_FullTwistingBackLayout", false);
  l.Int("doubleBackPikeLevel", 13), l.Flag("anim_DoubleBackPike", true);
  l.Int("doubleBackLayoutLevel", 14), l.Flag("anim_DoubleBackLayout", false);
  l.Int("doubleTwistingBackLayoutLevel", 15), l.Flag("anim_DoubleTwistingBackLayout", true);
  l.Int("arabianDoubleFrontLevel", 16), l.Flag("anim_ArabianDoubleFront", false);
  l.Int("tripleTwistingBackLayoutLevel", 17), l.Flag("anim_TripleTwistingBackLayout", true);
  l.Int("boost1PurchasedCount", 21), l.Int("boost2PurchasedCount", 22), l.Int("boost3PurchasedCount", 23);
  l.Int("boost4PurchasedCount", 24), l.Int("boost5PurchasedCount", 25), l.Int("boost6PurchasedCount", 26);
  l.Int("prestige", 3);
  l.Flag("notifyPrestige_L1", true), l.Flag("notifyPrestige_L2", false);
  l.Flag("notifyPrestige_L3", true), l.Flag("notifyPrestige_L4", false);
  l.Int("rateGameCount", 2);
  l.I32(0);  // no further members
  return l.b;
}

// The offset is the local time's distance from universal time in ticks; the record itself holds
// local time.
std::vector<uint8_t> Encode(const SaveGameData& r, int64_t offset) {
  std::vector<uint8_t> out;
  EncodeRecord(r, offset, out);
  return out;
}

// The sizes are compared first so that the loop cannot index past the shorter buffer, and the loop
// stops at the first byte that differs. EncodedRecordSize takes no record: names are fixed and
// values have fixed widths, so the size does not depend on the contents.
TEST(RecordCodec, KnownRecordHasPinnedBytes) {
  const std::vector<uint8_t> expected = KnownBytes();
  const std::vector<uint8_t> actual = Encode(KnownRecord(), 2 * kHour);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(actual[i], expected[i]) << "at byte " << i;
  EXPECT_EQ(EncodedRecordSize(), expected.size());
}

// Decoding uses the same +02:00 as the pinned bytes, since another offset would shift dateTime and
// break the comparison.
TEST(RecordCodec, PinnedBytesDecodeToTheKnownRecord) {
  SaveGameData decoded(0);
  RecordError error;
  ASSERT_TRUE(DecodeRecord(KnownBytes(), 2 * kHour, decoded, error)) << error.ToString();
  EXPECT_EQ(decoded, KnownRecord());
}

TEST(RecordCodec, RoundTripKeepsEveryFieldExactly) {
  SaveGameData r = KnownRecord();
  r.dateTime = 638528420961234567 + 3;  // odd tick
  r.currentEnergy = 100000000000;       // beyond 32 bits
  r.skinColor = 0.7f;
  // Covers no offset, one east of universal time and -09:30, which is not a whole number of hours.
  // Each pass encodes and decodes with the same offset, which is what makes dateTime come back
  // unchanged.
  for (int64_t offset : {int64_t{0}, 2 * kHour, -9 * kHour - kHour / 2}) {
    SaveGameData back(0);
    RecordError error;
    ASSERT_TRUE(DecodeRecord(Encode(r, offset), offset, back, error)) << error.ToString();
    EXPECT_EQ(back, r);
    EXPECT_EQ(back.dateTime, r.dateTime);
    EXPECT_EQ(back.currentEnergy, 100000000000);
  }
  // A new record is checked as well, so that the default values survive and not just the ones set
  // by hand.
  const SaveGameData fresh(638528420961234567);
  SaveGameData back(0);
  RecordError error;
  ASSERT_TRUE(DecodeRecord(Encode(fresh, kHour), kHour, back, error)) << error.ToString();
  EXPECT_EQ(back, fresh);
}

// The local 12:34 at +02:00 is stored as 10:34 universal, and at -05:00 that reads as 05:34. Only
// the offset given to the decoder affects the result, as the saving offset is not stored.
TEST(RecordCodec, StoredTimeIsUniversalAndReadBackInTheCurrentOffset) {
  SaveGameData r = KnownRecord();
  SaveGameData back(0);
  RecordError error;
  // Saved at +02:00, read where the device is now at -05:00: the same moment, 7 hours earlier locally.
  ASSERT_TRUE(DecodeRecord(Encode(r, 2 * kHour), -5 * kHour, back, error)) << error.ToString();
  EXPECT_EQ(back.dateTime, r.dateTime - 7 * kHour);
}

TEST(RecordCodec, EncodingReusesTheBuffer) {
  std::vector<uint8_t> buffer;
  EncodeRecord(KnownRecord(), 0, buffer);
  // Taken after the first encoding, when the buffer has its full size. Records all encode to the
  // same length, so the second one fits and the storage must not move.
  const uint8_t* data = buffer.data();
  SaveGameData other = KnownRecord();
  other.currentEnergy = 5;
  EncodeRecord(other, 0, buffer);
  EXPECT_EQ(buffer.data(), data);
  // Comparing with a fresh encoding proves that the old contents were replaced and not appended
  // to.
  EXPECT_EQ(buffer, Encode(other, 0));
}

TEST(RecordCodec, FieldTableFollowsDeclarationOrder) {
  SaveGameData r(0);
  const auto fields = RecordFields();
  ASSERT_EQ(fields.size(), 60u);
  const char* previous = nullptr;
  for (const FieldInfo& f : fields) {
    // The members have different types, so each address is turned into a char pointer to make them
    // comparable. Rising addresses within one record mean that the table follows the order of
    // declaration.
    const char* at = std::visit([&](auto member) { return reinterpret_cast<const char*>(&(r.*member)); }, f.member);
    if (previous) {
      EXPECT_GT(at, previous) << f.name;
    }
    previous = at;
    // The lookup must return the table's own entry, because callers compare these pointers and
    // step to the neighbouring entry.
    EXPECT_EQ(FindField(f.name), &f);
  }
  EXPECT_EQ(FindField("delete"), nullptr);
}

// Every strict prefix of a valid record is refused with an offset inside the data.
TEST(RecordCodec, EveryTruncationIsRejected) {
  const std::vector<uint8_t> full = KnownBytes();
  // The value 42 marks the output, so a decoder that filled in some fields before failing would be
  // noticed.
  const SaveGameData untouched(42);
  for (size_t len = 0; len < full.size(); ++len) {
    SaveGameData out = untouched;
    RecordError error;
    ASSERT_FALSE(DecodeRecord(std::span(full.data(), len), 0, out, error)) << "length " << len;
    // The offset may equal the length, since the fault can be the first byte that is not there.
    // For an empty input it can only be 0.
    EXPECT_LE(error.offset, len) << "length " << len;
    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(out, untouched) << "length " << len;
  }
}

// One way to spoil the valid record, with the report expected for it. The change is made in place
// on a fresh copy, so cases do not affect each other.
struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
  size_t offset;         // where the fault must be reported
  const char* words;     // part of the message
  bool fromEnd = false;  // offset counts back from the end of the valid record
};

// GoogleTest finds this function through the namespace of Damage and uses it to name the case in a
// failure, in place of a dump of the object's bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedRecord : public testing::TestWithParam<Damage> {};

TEST_P(DamagedRecord, IsRejectedAtTheFaultyByte) {
  std::vector<uint8_t> bytes = KnownBytes();
  // Must be worked out before the damage is applied, because that can change the size. For the
  // trailing case the result is the old size, which is the index of the added byte.
  const size_t offset = GetParam().fromEnd ? bytes.size() - GetParam().offset : GetParam().offset;
  GetParam().apply(bytes);
  SaveGameData out(0);
  RecordError error;
  ASSERT_FALSE(DecodeRecord(bytes, 0, out, error));
  EXPECT_EQ(error.offset, offset) << error.ToString();
  EXPECT_NE(error.message.find(GetParam().words), std::string::npos) << error.ToString();
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the offset.
  EXPECT_EQ(error.ToString().rfind("byte " + std::to_string(offset) + ": ", 0), 0u);
}

// Plain offsets point into the literal start of the record. A fault is reported where the faulty
// item begins, not always at the changed byte: spoiling byte 26 inside "player" is reported at 23,
// its length byte, and changing byte 22, the top byte of the time, at 15. The huge length is the
// exception: it is refused at 27, its fifth byte, where the number outgrows 31 bits.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedRecord,
    testing::Values(
        Damage{"absent", [](auto& b) { b[0] = 0; }, 0, "record-present byte"},
        Damage{"count", [](auto& b) { b[1] = 59; }, 1, "field count is 59"},
        Damage{"name", [](auto& b) { b[26] = 'e'; }, 23, "\"pleyer\", expected \"player\""},
        Damage{"name length", [](auto& b) { b[23] = 7; }, 23, "expected \"player\""},
        Damage{"huge length", [](auto& b) { b[23] = 0xff, b[24] = 0xff, b[25] = 0xff, b[26] = 0xff, b[27] = 0x7f; },
               27, "not a 31-bit number"},
        Damage{"present", [](auto& b) { b[30] = 0; }, 30, "present byte of field player"},
        Damage{"utc kind", [](auto& b) { b[22] = 0x48; }, 15, "not marked as a local time"},
        Damage{"colour tag", [](auto& b) { b[63] = 0x65; }, 63, "colour start tag"},
        Damage{"colour end", [](auto& b) { b[64] = 0x8d; }, 64, "colour end offset of field outfitColor is 141"},
        Damage{"component tag", [](auto& b) { b[89] = 0x65; }, 89, "start tag of component g"},
        Damage{"component name", [](auto& b) { b[108] = 'x'; }, 107, "name of component b"},
        Damage{"component offset", [](auto& b) { b[75] = 0x59; }, 75, "end offset of component r"},
        Damage{"component end", [](auto& b) { b[139] = 0x66; }, 139, "end tag of component a"},
        Damage{"colour close", [](auto& b) { b[140] = 0x66; }, 140, "colour end tag"},
        // The value of notifyPrestige_L4, before rateGameCount (19 bytes) and the closing count.
        Damage{"flag", [](auto& b) { b[b.size() - 24] = 2; }, 24, "notifyPrestige_L4 is 0x02, not a flag", true},
        Damage{"closing count", [](auto& b) { b[b.size() - 4] = 1; }, 4, "closing member count is 1", true},
        Damage{"trailing", [](auto& b) { b.push_back(0); }, 0, "1 unexpected bytes after the end", true}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in the name of a case, so "utc
      // kind" becomes "utc_kind". The names must also be unique.
      std::string s = info.param.what;
      for (char& c : s) {
        if (c == ' ') c = '_';
      }
      return s;
    });

TEST(RecordCodec, GarbageIsRejectedWithoutReadingPastTheEnd) {
  // A fixed seed gives the same 500 inputs on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  const std::vector<uint8_t> valid = KnownBytes();
  for (int i = 0; i < 500; ++i) {
    std::vector<uint8_t> bytes(rng() % 1600);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    // Purely random bytes would nearly all fail at the first checks. Every second input therefore
    // takes 40 valid bytes, which cover the count, dateTime and player and end inside the name
    // skinColor. Inputs of 40 bytes or fewer stay random, which also keeps the copy within the
    // buffer.
    if (i % 2 && bytes.size() > 40) std::copy(valid.begin(), valid.begin() + 40, bytes.begin());  // plausible start
    SaveGameData out(0);
    RecordError error;
    ASSERT_FALSE(DecodeRecord(bytes, 0, out, error));
    EXPECT_LE(error.offset, bytes.size());
  }
}

}  // namespace
