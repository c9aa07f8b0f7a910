// The record as JSON: showing a stored record and reading and setting fields by name.
#include "record/record_json.h"

#include <gtest/gtest.h>

#include <sstream>

#include "record/record_codec.h"
#include "record/record_fields.h"
#include "support/record_print.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kNoon = 638528400000000000;  // 2024-06-01 12:00:00

// The extra 1234567 ticks are 0.1234567 seconds, and 0.7f and 0.1f have no exact binary form, so
// lost digits or badly printed floats show up in the tests.
SaveGameData Sample() {
  SaveGameData r(kNoon + 1234567);
  r.player = 1;
  r.skinColor = 0.7f;
  r.outfitColor = {0.25f, 0.1f, 1, 1};
  r.currentEnergy = 100000000000;
  r.anim_Cartwheel = true;
  r.boost6PurchasedCount = 4;
  return r;
}

TEST(RecordJson, ShowsEveryFieldInStoredOrder) {
  const Json j = RecordToJson(Sample());
  ASSERT_EQ(j.size(), RecordFields().size());
  size_t i = 0;
  // Comparing by position works because ordered_json keeps the order of insertion; the plain json
  // type would sort the keys.
  for (auto it = j.begin(); it != j.end(); ++it, ++i) EXPECT_EQ(it.key(), RecordFields()[i].name);
  EXPECT_EQ(j["dateTime"], "2024-06-01T12:00:00.1234567");
  EXPECT_EQ(j["currentEnergy"], 100000000000);
  EXPECT_EQ(j["anim_Cartwheel"], true);
  EXPECT_EQ(j["outfitColor"].dump(), R"({"r":0.25,"g":0.1,"b":1.0,"a":1.0})");
  // The shortest text that gives the same float is expected. Widening 0.7f to a double first would
  // print about 0.69999998.
  EXPECT_EQ(j["skinColor"].dump(), "0.7");
}

// SetFieldFromJson returns an empty string on success and a message otherwise. The target starts
// as a new record, so a field that was skipped would keep its default and fail the comparison.
TEST(RecordJson, SettingEveryFieldFromItsJsonReproducesTheRecord) {
  const SaveGameData source = Sample();
  const Json j = RecordToJson(source);
  SaveGameData target(0);
  for (auto it = j.begin(); it != j.end(); ++it)
    ASSERT_EQ(SetFieldFromJson(target, it.key(), it.value()), "") << it.key();
  EXPECT_EQ(target, source);
  Json one;
  ASSERT_TRUE(FieldToJson(source, "boost6PurchasedCount", one));
  EXPECT_EQ(one, 4);
  EXPECT_FALSE(FieldToJson(source, "nothing", one));
}

TEST(RecordJson, AcceptedInputs) {
  SaveGameData r(0);
  // A time may be given as a raw tick count or as text.
  EXPECT_EQ(SetFieldFromJson(r, "dateTime", 638528400000000123), "");
  EXPECT_EQ(r.dateTime, 638528400000000123);
  EXPECT_EQ(SetFieldFromJson(r, "dateTime", "2024-06-01T12:00:00"), "");
  EXPECT_EQ(r.dateTime, kNoon);
  // The fraction is read as decimals of a second, so ".5" means 5,000,000 ticks and not 5.
  EXPECT_EQ(SetFieldFromJson(r, "dateTime", "2024-06-01T12:00:00.5"), "");
  EXPECT_EQ(r.dateTime, kNoon + 5000000);
  // Components left out keep their value, here the 1 of a new record.
  EXPECT_EQ(SetFieldFromJson(r, "outfitColor", Json::parse(R"({"g":0.5})")), "");
  EXPECT_EQ(r.outfitColor, platform::Color(1, 0.5f, 1, 1));
  EXPECT_EQ(SetFieldFromJson(r, "skinColor", 0), "");
  EXPECT_EQ(r.skinColor, 0.f);
  EXPECT_EQ(SetFieldFromJson(r, "currency", -2147483648LL), "");
  EXPECT_EQ(r.currency, INT32_MIN);
}

// Several cases sit just past a limit: 2147483648 is one above the largest int32, and
// 3155378976000000000 is the first tick after the year 9999. In the colour with a bad g, r is
// valid, so nothing may be written until the whole value has been checked.
TEST(RecordJson, RejectedInputsLeaveTheRecordUnchanged) {
  struct Case {
    const char* field;
    Json value;
  };
  const Case cases[] = {
      {"nothing", 1},
      {"player", 2147483648LL},
      {"player", 1.5},
      {"player", "1"},
      {"currentEnergy", Json::parse("18446744073709551615")},
      {"anim_Cartwheel", 1},
      {"skinColor", "0.5"},
      {"skinColor", 1e39},
      {"outfitColor", Json::parse(R"({"x":1})")},
      {"outfitColor", Json::parse(R"({"r":0.5,"g":"no"})")},
      {"outfitColor", Json::array({1, 1, 1, 1})},
      {"dateTime", "2024-02-30T00:00:00"},
      {"dateTime", "2024-06-01 12:00:00"},
      {"dateTime", "2024-06-01T12:00:00.12345678"},
      {"dateTime", -1},
      {"dateTime", Json::parse("3155378976000000000")},
  };
  const SaveGameData original = Sample();
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one wrongly accepted value from affecting the next.
    SaveGameData r = original;
    EXPECT_NE(SetFieldFromJson(r, c.field, c.value), "") << c.field << " " << c.value.dump();
    EXPECT_EQ(r, original) << c.field << " " << c.value.dump();
  }
}

TEST(RecordJson, ShowRecordPrintsAStoredRecord) {
  TempFolder dir;
  std::vector<uint8_t> bytes;
  EncodeRecord(Sample(), 0, bytes);
  WriteBytes(dir / "Data", bytes);
  std::ostringstream out, err;
  // The last argument is the offset from universal time and must match the 0 used for encoding, or
  // dateTime would differ.
  EXPECT_EQ(ShowRecord(dir / "Data", out, err, 0), 0);
  EXPECT_EQ(Json::parse(out.str()), RecordToJson(Sample()));
  EXPECT_TRUE(err.str().empty());
}

TEST(RecordJson, ShowRecordReportsDamageAndMissingFiles) {
  TempFolder dir;
  std::vector<uint8_t> bytes;
  EncodeRecord(Sample(), 0, bytes);
  bytes[63] = 0;  // the colour start tag
  WriteBytes(dir / "Data", bytes);
  std::ostringstream out, err;
  // Damage returns 2 and a file that cannot be read returns 1. The output stays empty on damage,
  // so a partly decoded record is never printed.
  EXPECT_EQ(ShowRecord(dir / "Data", out, err, 0), 2);
  EXPECT_TRUE(out.str().empty());
  EXPECT_NE(err.str().find("byte 63: the colour start tag"), std::string::npos) << err.str();

  // New streams keep the messages of the first call out of this check.
  std::ostringstream out2, err2;
  EXPECT_EQ(ShowRecord(dir / "missing", out2, err2, 0), 1);
  EXPECT_NE(err2.str().find("missing"), std::string::npos) << err2.str();
}

}  // namespace
