// The example of a whole run (examples/full_run.tumble) played by the built program from an empty
// data folder: what it prints at each step of the run must follow the game's rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app_support.h"

#if defined(TUMBLE_BINARY) && defined(TUMBLE_SOURCE_DIR)

namespace {

using nlohmann::json;

// The printed lines in order, read one path after another.
class Transcript {
 public:
  explicit Transcript(const std::vector<std::string>& lines) : lines_(lines) {}

  // The value of the next line printed for `path` after the last one read; fails the test and
  // returns null when there is none.
  json Next(const std::string& path) {
    const std::string prefix = path + " ";
    for (size_t i = at_; i < lines_.size(); ++i)
      if (lines_[i].compare(0, prefix.size(), prefix) == 0) {
        at_ = i + 1;
        return json::parse(lines_[i].substr(prefix.size()));
      }
    ADD_FAILURE() << "no further line for " << path << " after line " << at_;
    return nullptr;
  }

 private:
  const std::vector<std::string>& lines_;
  size_t at_ = 0;
};

const json kShown = json::parse(R"({"active":true,"alpha":1})");
const json kHidden = json::parse(R"({"active":false,"alpha":1})");

TEST(FullRun, AWholeRunFromAnEmptyDataFolderToTheNextRun) {
  app_test::Folder dir;
  const app_test::Result r = app_test::Run(
      "sim --data " + app_test::Quote(dir.path()) +
      " --clock \"2024-05-01 12:00:00\" --utc-offset +00:00 --culture en-US --ads ready " +
      app_test::Quote(std::string(TUMBLE_SOURCE_DIR) + "/examples/full_run.tumble"));
  ASSERT_EQ(r.code, 0) << r.err;
  for (const std::string& l : r.lines) EXPECT_NE(l.rfind("# not", 0), 0u) << l;  // every click and pick landed
  Transcript t(r.lines);

  // The selection screen of a new player, and nothing stored until the gymnast is confirmed.
  EXPECT_EQ(t.Next("record.player"), 0);
  EXPECT_EQ(t.Next("ui.panels[7]"), kShown);
  EXPECT_EQ(t.Next("file Data")["exists"], false);
  EXPECT_EQ(t.Next("record.player"), 2);
  EXPECT_EQ(t.Next("ui.charSelectCharacters[0].active"), false);
  EXPECT_EQ(t.Next("record.skinColor"), 0.45);
  EXPECT_EQ(t.Next("ui.characterSelectAssets[2].text"), "Select Outfit Color");
  EXPECT_EQ(t.Next("record.outfitColor"), json::parse(R"({"r":0.85,"g":0.2,"b":0.45,"a":1})"));
  EXPECT_EQ(t.Next("file Data")["exists"], true);
  EXPECT_EQ(t.Next("anim.playerRend_Female.materials[0].floats._Metallic"), 0.45);
  EXPECT_EQ(t.Next("scene.gameState"), "idle");

  // The first touch plays; the gem gift pauses the game until collected, then the boosts tab opens.
  EXPECT_EQ(t.Next("scene.gameState"), "playing");
  EXPECT_EQ(t.Next("ui.panels[10]"), kShown);
  EXPECT_EQ(t.Next("ui.rewardLabels[1]"), "x 5");
  EXPECT_EQ(t.Next("timeScale"), 0.0001);
  EXPECT_EQ(t.Next("record.currency"), 25);
  EXPECT_EQ(t.Next("ui.panels[4]"), kShown);
  EXPECT_EQ(t.Next("xp.boost2Active"), true);
  EXPECT_EQ(t.Next("record.currency"), 23);
  EXPECT_EQ(t.Next("xp.boost2Active"), false);
  EXPECT_EQ(t.Next("record.boost2PurchasedCount"), 1);
  EXPECT_EQ(t.Next("record.holdPowerLevel"), 1);
  EXPECT_EQ(t.Next("ui.skillLabels[0]"), "HOLD POWER +1%");
  EXPECT_GE(t.Next("power.band").get<int>(), 5);  // held for 3 seconds: the needle has risen

  // Level 1's moves: the bar fills in quarters, the rating prompt comes with the Cartwheel.
  EXPECT_EQ(t.Next("xp.xpProgressBar"), 0.25);
  EXPECT_EQ(t.Next("ui.panels[15]"), kShown);
  EXPECT_EQ(t.Next("ads.showing"), true);  // the interstitial after the Roundoff
  EXPECT_EQ(t.Next("record.strength"), 2);
  EXPECT_EQ(t.Next("xp.xpProgressBar"), 1.0);
  EXPECT_EQ(t.Next("ui.panels[9]"), kShown);

  // Tournament 1: the gems are taken once.
  EXPECT_EQ(t.Next("anim.tournamentActive"), true);
  const int won1 = t.Next("currency.currentCurrency");
  EXPECT_GT(won1, 0);
  EXPECT_EQ(t.Next("ui.activeTournamentUI[2]"), kShown);
  const int before1 = t.Next("record.currency");
  EXPECT_EQ(t.Next("record.currency"), before1 + won1);
  EXPECT_EQ(t.Next("record.currentLevel"), 2);
  EXPECT_EQ(t.Next("ui.sceneTitleLabel"), "LEVEL 2");

  // The first prestige offer, declined: the game resumes and the main screen keeps a prestige button.
  EXPECT_EQ(t.Next("ui.panels[8]"), kShown);
  EXPECT_EQ(t.Next("ui.prestigeLabel"),
            "Would you like to prestige? Your skills will reset each time you prestige, but moves will cost 10% "
            "less, allowing you to level up faster.");
  EXPECT_EQ(t.Next("timeScale"), 0.0001);
  EXPECT_EQ(t.Next("ui.prestigeButtons[2]"), kShown);
  EXPECT_EQ(t.Next("timeScale"), 1.0);
  EXPECT_EQ(t.Next("ui.panels[9]"), kShown);

  // Tournament 2: doubled by a rewarded video.
  const int won2 = t.Next("currency.currentCurrency");
  const int before2 = t.Next("record.currency");
  EXPECT_EQ(t.Next("record.currentLevel"), 3);
  EXPECT_EQ(t.Next("plugins.gemsToAward"), 2 * won2);
  EXPECT_EQ(t.Next("ads.showing"), true);
  EXPECT_EQ(t.Next("record.currency"), before2 + 2 * won2);

  // Level 3 and tournament 3: no video to be had, the doubled gems are paid at once.
  EXPECT_EQ(t.Next("ui.panels[8]"), kShown);  // the second offer
  EXPECT_EQ(t.Next("ui.panels[9]"), kShown);
  const int won3 = t.Next("currency.currentCurrency");
  const int before3 = t.Next("record.currency");
  EXPECT_EQ(t.Next("ui.panels[11]"), kShown);
  EXPECT_EQ(t.Next("timeScale"), 0.0001);
  EXPECT_EQ(t.Next("record.currency"), before3 + 2 * won3);
  EXPECT_EQ(t.Next("timeScale"), 1.0);
  EXPECT_EQ(t.Next("record.currentLevel"), 4);

  // Level 4 and tournament 4: taken.
  EXPECT_EQ(t.Next("ui.panels[8]"), kShown);  // the third offer
  EXPECT_EQ(t.Next("ui.panels[9]"), kShown);
  const int won4 = t.Next("currency.currentCurrency");
  const int before4 = t.Next("record.currency");
  EXPECT_EQ(t.Next("record.currency"), before4 + won4);
  EXPECT_EQ(t.Next("record.currentLevel"), 5);
  EXPECT_EQ(t.Next("ui.sceneTitleLabel"), "LEVEL 5");

  // Level 5: the fourth offer, the last move with every move maxed, the Olympic tournament.
  EXPECT_EQ(t.Next("ui.panels[8]"), kShown);
  EXPECT_EQ(t.Next("ui.moveLevelLabels[0]"), "Maxed");
  EXPECT_EQ(t.Next("record.anim_TripleTwistingBackLayout"), true);
  EXPECT_EQ(t.Next("xp.xpProgressBar"), 1.0);
  EXPECT_EQ(t.Next("ui.panels[9]"), kShown);
  const int won5 = t.Next("currency.currentCurrency");
  EXPECT_EQ(t.Next("ui.panels[8]"), kShown);
  EXPECT_EQ(t.Next("ui.prestigeLabel"),
            "Congratulations on reaching the Olympic level in Gymnastics. You can now prestige! Your skills will "
            "reset each time you prestige, but moves will cost 10% less, allowing you to level up faster.");
  EXPECT_EQ(t.Next("ui.prestigeButtons[1]"), kHidden);  // no way to decline
  EXPECT_EQ(t.Next("timeScale"), 0.0001);
  EXPECT_EQ(t.Next("xp.moveCost[17]"), 1424402.9);  // level 2, undiscounted
  const int before5 = t.Next("record.currency");

  // The prestige: a new run at level 1 with 10 energy, the tournament's gems paid, prices cut.
  EXPECT_EQ(t.Next("record.prestige"), 1);
  EXPECT_EQ(t.Next("record.currentLevel"), 1);
  EXPECT_EQ(t.Next("record.currentEnergy"), 10);
  EXPECT_EQ(t.Next("record.handstandLevel"), 1);
  EXPECT_EQ(t.Next("record.anim_HandstandRoll"), false);
  EXPECT_EQ(t.Next("record.strength"), 1);
  EXPECT_EQ(t.Next("record.currency"), before5 + won5);
  EXPECT_EQ(t.Next("ui.moveLevelLabels[0]"), "Level 1/500");
  EXPECT_EQ(t.Next("ui.prestigeButtons[2]"), kHidden);
  EXPECT_EQ(t.Next("xp.moveCost[1]"), 1.602);        // 1.78 less a tenth
  EXPECT_EQ(t.Next("xp.moveCost[17]"), 640981.3);    // 712201.44 less a tenth
  EXPECT_EQ(t.Next("xp.skillCost[1]"), 900);
  EXPECT_EQ(t.Next("record.handstandLevel"), 2);      // bought in the new run
  EXPECT_EQ(t.Next("record.currentEnergy"), 9);       // for the whole-number price 1

  const json events = t.Next("events");
  int levelUps = 0, unlocks = 0;
  json prestige, video, boost;
  for (const json& e : events) {
    if (e["name"] == "LevelUp") ++levelUps;
    if (e["name"] == "Prestige") prestige = e;
    if (e["name"] == "RewardedVideo") video = e;
    if (e["name"] == "BoostPurchased") boost = e;
    if (e["name"] == "Upgrade Purchased" && e["params"]["SkillLevel"] == 1 && e["params"]["SkillName"] != "Hold Power")
      ++unlocks;
  }
  EXPECT_EQ(levelUps, 5);  // four level advances and the prestige's refresh
  EXPECT_EQ(unlocks, 16);  // moves 2 to 17, each reported at its unlock
  EXPECT_EQ(prestige["params"], json::parse(R"({"Number":1})"));
  EXPECT_EQ(video["params"]["AdLocation"], "PrestigeMenu");
  EXPECT_EQ(video["params"]["RewardedGems"], 2 * won2);
  EXPECT_EQ(boost["params"], json::parse(R"({"BoostPurchaseCount":1,"BoostPurchased":"Fruit"})"));

  // Closed and opened again: the same gymnast, no selection screen, everything of the run kept.
  EXPECT_EQ(t.Next("ui.panels[7]"), kHidden);
  const json record = t.Next("record");
  EXPECT_EQ(record["player"], 2);
  EXPECT_EQ(record["skinColor"], 0.45);
  EXPECT_EQ(record["outfitColor"], json::parse(R"({"r":0.85,"g":0.2,"b":0.45,"a":1})"));
  EXPECT_EQ(record["prestige"], 1);
  EXPECT_EQ(record["currentLevel"], 1);
  EXPECT_EQ(record["currentEnergy"], 9);
  EXPECT_EQ(record["handstandLevel"], 2);
  EXPECT_EQ(record["currency"], before5 + won5);
  EXPECT_EQ(record["holdPowerLevel"], 1);
  EXPECT_EQ(record["boost2PurchasedCount"], 1);
  EXPECT_EQ(record["rateGameCount"], 1);
  for (const char* flag : {"notifyPrestige_L1", "notifyPrestige_L2", "notifyPrestige_L3", "notifyPrestige_L4"})
    EXPECT_EQ(record[flag], true) << flag;
  // The offer for one prestige was made and declined: its button is back on the main screen.
  EXPECT_EQ(t.Next("ui.prestigeButtons[2]"), kShown);
  EXPECT_EQ(t.Next("ui.sceneTitleLabel"), "Level 1");
  EXPECT_EQ(t.Next("xp.moveCost[1]"), 3.204);  // level 2 with the discount
  EXPECT_EQ(t.Next("file Data")["exists"], true);

  // What the run left in the data folder reads back as the same record.
  const app_test::Result shown = app_test::Run("record show " + app_test::Quote(dir / "Data"));
  ASSERT_EQ(shown.code, 0) << shown.err;
  json stored = json::parse(shown.out);
  json printed = record;
  stored.erase("dateTime");
  printed.erase("dateTime");
  EXPECT_EQ(stored, printed);
}

}  // namespace

#endif
