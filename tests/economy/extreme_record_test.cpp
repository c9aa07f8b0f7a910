// A record whose every number field holds an extreme is brought into range at start-up and
// then plays like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "platform/datetime.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

namespace {

// A record whose every number is at an extreme plays, buys and earns after it is brought into
// range; the sanitizer suite reports any overflow left in the arithmetic on record values.
class ExtremeRecordTest : public GameFixture {};

TEST_F(ExtremeRecordTest, PlaysBuysAndEarnsWithoutOverflow) {
  SaveGameData r(*options_.clockTicks - 3600 * platform::kTicksPerSecond);
  for (const FieldInfo& f : RecordFields()) {
    if (f.kind == FieldKind::int32) f.In<int32_t>(r) = std::numeric_limits<int32_t>::max();
    if (f.kind == FieldKind::int64) f.In<int64_t>(r) = std::numeric_limits<int64_t>::max();
    if (f.kind == FieldKind::boolean) f.In<bool>(r) = true;
  }
  r.player = 1;
  std::vector<uint8_t> bytes;
  EncodeRecord(r, 0, bytes);
  std::filesystem::create_directories(options_.dataDir);
  WriteBytes(options_.dataDir + "/Data", bytes);

  Start();
  ASSERT_EQ(data().player, 1);
  EXPECT_EQ(data().handstandLevel, 500);
  Tap();
  Run(2);
  for (const char* button : {"Button_Upgrade_0", "Button_Upgrade_1", "Button_Boost_1", "Button_Boost_6"})
    ClickAnyway(button);
  Run(2);
  EXPECT_GE(data().currentEnergy, 0);
  EXPECT_GE(data().currency, 0);
  EXPECT_EQ(data().boost1PurchasedCount, std::numeric_limits<int32_t>::max());
}

}  // namespace
