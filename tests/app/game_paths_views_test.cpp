// How print shows scene things and scalars, how set assigns them, and the steps into a value:
// the game-independent half of the path resolver, on a bare scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/game_paths.h"
#include "platform/components.h"
#include "platform/scene.h"
#include "platform/ui.h"

using inspect::Json;
using inspect::Ref;

namespace {

// Checks the resolver's building blocks without starting a game. A Ref wraps a scene object, a
// component, a plain variable or an Accessor; DefaultView and Properties turn it into Json, and
// Assign writes Json back, returning an empty string on success or a message on refusal. The
// fixture gives these tests a bare scene. The remaining tests need no scene: they walk steps
// through a Json value, and compare the tables of managers, settable paths and roots with lists
// written out here or in the README.
class InspectViews : public ::testing::Test {
 protected:
  platform::Scene scene{platform::Services{}};
};

TEST_F(InspectViews, EachKindShowsItsOwnView) {
  auto* label = scene.CreateObject("Label")->AddComponent<platform::Text>();
  label->text = "LEVEL 2";
  auto* sprite = scene.CreateObject("Sprite")->AddComponent<platform::Sprite>();
  sprite->color = platform::Color(0.5f, 0.25f, 1, 0.33f);
  auto* panelObject = scene.CreateObject("Panel");
  auto* panel = panelObject->AddComponent<platform::Panel>();
  panel->alpha = 0;
  auto* bar = scene.CreateObject("Bar")->AddComponent<platform::ProgressBar>();
  bar->value = 0.66f;
  platform::GameObject* hidden = scene.CreateObject("Hidden");
  hidden->SetActive(false);

  // The casts to Component* drop the static type, so DefaultView has to find out from the object
  // itself which view fits.
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::Component*>(label))), Json("LEVEL 2"));
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::Component*>(sprite))),
            Json::parse(R"({"r":0.5,"g":0.25,"b":1,"a":0.33})"));
  // Alpha 0 does not make a panel inactive: the two are reported separately.
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::Component*>(panel))),
            Json::parse(R"({"active":true,"alpha":0})"));
  // 0.66f widened to a double is not 0.66, so this holds because the view converts floats through
  // their shortest decimal form.
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::Component*>(bar))), Json(0.66));
  // An object shows its own panel's alpha, 1 without a panel.
  EXPECT_EQ(inspect::DefaultView(Ref(panelObject)), Json::parse(R"({"active":true,"alpha":0})"));
  EXPECT_EQ(inspect::DefaultView(Ref(hidden)), Json::parse(R"({"active":false,"alpha":1})"));
  // A missing reference shows as null.
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::GameObject*>(nullptr))), Json(nullptr));
  // Null is tested for both pointer types, since a Ref can be made from either.
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::Component*>(nullptr))), Json(nullptr));
}

TEST_F(InspectViews, ActiveMeansActiveInTheScene) {
  platform::GameObject* parent = scene.CreateObject("Parent");
  auto* child = scene.CreateObject("Child", parent)->AddComponent<platform::Panel>();
  // Switches off the parent alone. The child's own flag stays true, which is what tells active
  // from activeSelf below.
  parent->SetActive(false);
  EXPECT_EQ(inspect::DefaultView(Ref(static_cast<platform::Component*>(child)))["active"], Json(false));
  const Json props = inspect::Properties(Ref(child->gameObject));
  EXPECT_EQ(props["active"], Json(false));
  EXPECT_EQ(props["activeSelf"], Json(true));
}

TEST_F(InspectViews, ScalarsShowAsNumbersAndFlags) {
  bool b = true;
  int32_t i = -7;
  // Too large for 32 bits, so a view that narrowed the value would show up here.
  int64_t big = 100000000000;
  float f = 0.33f;  // shown in its shortest form, not as the double 0.33000001311302185
  float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(inspect::DefaultView(Ref(&b)), Json(true));
  EXPECT_EQ(inspect::DefaultView(Ref(&i)), Json(-7));
  EXPECT_EQ(inspect::DefaultView(Ref(&big)), Json(100000000000LL));
  // Compares the printed text, as a script's output would show it.
  EXPECT_EQ(inspect::DefaultView(Ref(&f)).dump(), "0.33");
  // JSON has no way to write infinity, so a float that is not finite shows as null.
  EXPECT_EQ(inspect::DefaultView(Ref(&inf)), Json(nullptr));
}

TEST_F(InspectViews, PropertiesTellEnabledAndClickable) {
  platform::GameObject* button = scene.CreateObject("Button_Upgrade_1");
  auto* sprite = button->AddComponent<platform::Sprite>();
  auto* collider = button->AddComponent<platform::Collider>();
  button->AddComponent<platform::Button>();
  // The text sits on a child object without a collider or button of its own. Its clickable is
  // false below although its parent was made a button: the property is not inherited.
  auto* text = scene.CreateObject("Cost", button)->AddComponent<platform::Text>();
  text->text = "1";
  text->SetEnabled(false);

  // Asked through the sprite, Properties still reports the name and clickability of the object
  // that carries it.
  Json p = inspect::Properties(Ref(static_cast<platform::Component*>(sprite)));
  EXPECT_EQ(p["name"], Json("Button_Upgrade_1"));
  EXPECT_EQ(p["clickable"], Json(true));
  EXPECT_EQ(p["enabled"], Json(true));
  // Disabling the collider is enough to end clickable; the object stays active and keeps its
  // Button.
  collider->SetEnabled(false);
  EXPECT_EQ(inspect::Properties(Ref(button))["clickable"], Json(false));

  p = inspect::Properties(Ref(static_cast<platform::Component*>(text)));
  // A disabled label still reports its text; enabled tells the two cases apart.
  EXPECT_EQ(p["text"], Json("1"));
  EXPECT_EQ(p["enabled"], Json(false));
  EXPECT_EQ(p["clickable"], Json(false));
}

TEST_F(InspectViews, OtherComponentsShowTheirState) {
  platform::GameObject* g = scene.CreateObject("Male");
  auto* animator = g->AddComponent<platform::Animator>();
  animator->speed = 1.6f;
  // The view shows this integer under the fixed key "parameter", not under the name "State".
  animator->SetInteger("State", 29);
  auto* renderer = g->AddComponent<platform::Renderer>();
  // Two materials with different settings show that the view lists each one by its index.
  renderer->materials.resize(2);
  renderer->materials[0].SetFloat("_Metallic", 0.7f);
  renderer->materials[1].color = platform::Color(1, 0, 0, 1);

  const Json a = inspect::DefaultView(Ref(static_cast<platform::Component*>(animator)));
  EXPECT_EQ(a["parameter"], Json(29));
  EXPECT_EQ(a["speed"].dump(), "1.6");
  EXPECT_EQ(a["active"], Json(true));
  const Json r = inspect::DefaultView(Ref(static_cast<platform::Component*>(renderer)));
  EXPECT_EQ(r["materials"][0]["floats"]["_Metallic"].dump(), "0.7");
  // Json compares numbers by value, so the parsed 1 equals a component held as 1.0.
  EXPECT_EQ(r["materials"][1]["color"], Json::parse(R"({"r":1,"g":0,"b":0,"a":1})"));
}

// Each group first assigns a good value, then tries bad ones and checks that the variable still
// holds the good one. A refused Assign must not write.
TEST_F(InspectViews, AssignTakesOnlyValuesOfTheFieldsType) {
  bool b = false;
  int32_t i = 3;
  int64_t e = 10;
  float f = 0;
  EXPECT_EQ(inspect::Assign(Ref(&b), Json(true)), "");
  EXPECT_TRUE(b);
  // Numbers do not stand in for flags: 1 is refused rather than read as true.
  EXPECT_NE(inspect::Assign(Ref(&b), Json(1)), "");
  EXPECT_TRUE(b);

  // The lowest 32-bit value is accepted, while 2147483648 below, one above the highest, is refused
  // instead of wrapping round.
  EXPECT_EQ(inspect::Assign(Ref(&i), Json(-2147483648LL)), "");
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_NE(inspect::Assign(Ref(&i), Json(2147483648LL)), "");
  // Neither a fraction nor a numeric string is converted: 1.5 is not cut to 1 and "7" is not
  // parsed.
  EXPECT_NE(inspect::Assign(Ref(&i), Json(1.5)), "");
  EXPECT_NE(inspect::Assign(Ref(&i), Json("7")), "");
  EXPECT_EQ(i, INT32_MIN);

  EXPECT_EQ(inspect::Assign(Ref(&e), Json(100000000000LL)), "");
  EXPECT_EQ(e, 100000000000LL);
  // This is 2^64 - 1, which a plain cast to int64_t would turn into -1.
  EXPECT_NE(inspect::Assign(Ref(&e), Json(18446744073709551615ULL)), "");
  EXPECT_EQ(e, 100000000000LL);

  EXPECT_EQ(inspect::Assign(Ref(&f), Json(29.9)), "");
  EXPECT_EQ(f, 29.9f);
  // A float field takes whole numbers too, so a script need not write 2.0.
  EXPECT_EQ(inspect::Assign(Ref(&f), Json(2)), "");
  EXPECT_EQ(f, 2.f);
  // Beyond the float range of about 3.4e38; converting it would give infinity.
  EXPECT_NE(inspect::Assign(Ref(&f), Json(1e300)), "");
  EXPECT_NE(inspect::Assign(Ref(&f), Json(false)), "");
  EXPECT_EQ(f, 2.f);

  platform::GameObject* o = scene.CreateObject("o");
  // An object as a whole is not assignable, and true is not taken as a request to change its
  // active flag.
  EXPECT_NE(inspect::Assign(Ref(o), Json(true)), "");
  EXPECT_TRUE(o->activeSelf());
}

TEST_F(InspectViews, AccessorsComputeAndOptionallyAssign) {
  int backing = 1;
  // An empty second function makes the accessor read-only. The first captures backing by reference
  // and computes on each read, so 1 shows as 10.
  inspect::Accessor readOnly{[&] { return Json(backing * 10); }, {}};
  EXPECT_EQ(inspect::DefaultView(Ref(readOnly)), Json(10));
  EXPECT_NE(inspect::Assign(Ref(readOnly), Json(5)), "");

  inspect::Accessor settable{[&] { return Json(backing); },
                             [&](const Json& v) -> std::string {
                               // The setter does its own type check before it writes. Assign hands
                               // its message on unchanged, and backing keeps 4 when "x" is
                               // refused.
                               if (!v.is_number_integer()) return "takes an integer";
                               backing = v.get<int>();
                               return "";
                             }};
  EXPECT_EQ(inspect::Assign(Ref(settable), Json(4)), "");
  EXPECT_EQ(backing, 4);
  EXPECT_EQ(inspect::Assign(Ref(settable), Json("x")), "takes an integer");
  EXPECT_EQ(backing, 4);
}

TEST(InspectSteps, WalkKeysAndIndicesOrSayWhatIsMissing) {
  const Json v = Json::parse(R"([{"name":"LevelUp","params":{}},{"name":"Prestige","params":{"Number":1}}])");
  // A step is a key with index -1, or an empty key with an index from 0. The steps {"", 1},
  // {"params", -1}, {"Number", -1} thus stand for [1].params.Number.
  auto walk = [&](std::vector<inspect::Step> steps, Json& out) { return inspect::WalkSteps(v, steps, out); };
  Json out;
  EXPECT_EQ(walk({{"", 1}, {"params", -1}, {"Number", -1}}, out), "");
  EXPECT_EQ(out, Json(1));
  EXPECT_EQ(walk({{"", 0}, {"name", -1}}, out), "");
  EXPECT_EQ(out, Json("LevelUp"));
  // The list has two elements, so 2 is the first index past its end.
  EXPECT_NE(walk({{"", 2}}, out).find("out of range"), std::string::npos);
  // The message also lists the keys that do exist, which helps to correct a misspelt path.
  EXPECT_NE(walk({{"", 0}, {"nope", -1}}, out).find("no property \"nope\" (it has: name, params)"), std::string::npos);
  // Steps must suit the value they meet: a key on a list fails here, and an index on an object
  // fails below.
  EXPECT_NE(walk({{"name", -1}}, out), "");
  EXPECT_NE(walk({{"", 0}, {"", 0}}, out).find("not a list"), std::string::npos);
}

TEST(InspectPaths, ManagerTablesCoverEveryDeclaredField) {
  // The fields of each manager's declaration that the game keeps in the open.
  const std::map<std::string, std::vector<std::string>> declared = {
      {"xp",
       {"xpProgressBar", "xpLabel", "boost1Active", "boost2Active", "boost3Active", "boost4Active", "boost5Active",
        "boost6Active", "boost1Timer", "boost2Timer", "boost3Timer", "boost4Timer", "boost5Timer", "boost6Timer"}},
      {"ui",
       {"sceneTitleLabel", "skillNameLabels", "skillLabels", "upgradeLabels", "upgradeButtons",
        "tournamentProgressBar", "awayText", "rewardText", "prestigeLabel", "prestigeButtons", "boostButtons",
        "floor", "activeTournamentUI", "canToggleDisplay", "menuButtons", "panels", "uiCam", "charSelectCharacters",
        "characterSelectAssets", "rewardLabels", "rewardCount", "rewardTimer", "canCountDown",
        "mainVideoRewardLabel", "upgradeArrows", "skillPointers", "skillUnlockText", "tutorialAssets",
        "cashOverTimeLabel", "moveLevelLabels", "skills", "moves"}},
      {"anim", {"anims", "animCount", "currentAnimNum", "playerRend_Male", "playerRend_Female", "tournamentActive"}},
      {"power",
       {"cooldown", "needle", "powerMeter", "canAnimationsFail", "cooldownTimer", "countdownDisplay",
        "countdownText", "burnoutHoldSeconds"}},
      {"currency",
       {"currencyLabel", "tournamentCurrency", "currencySpawnPoint", "tournamentCurrencyLabel", "currentCurrency",
        "tapCount", "confettiFX"}},
      {"scene", {"gameState", "backdrops", "equipment", "tournamentAssets"}},
      {"offline", {"oldDateTime", "suspended", "offlineXP"}},
      {"plugins", {"gemsToAward", "currentGemsInSession", "interstitialAd", "RewardedAd"}},
      {"settings", {"open", "page", "pages", "SoundMuted", "MusicMuted", "SoundVolume", "MusicVolume", "Vibration",
                    "NumberStyle", "ReduceMotion", "BatterySaver", "BuyAmount", "framesPerDraw"}},
  };
  // The names must match exactly and in this order, so a manager added to the table has to be
  // added here too.
  EXPECT_EQ(inspect::ManagerNames(), (std::vector<std::string>{"xp", "ui", "anim", "power", "currency", "scene",
                                                                "offline", "plugins", "settings"}));
  for (const auto& [manager, fields] : declared) {
    // The check runs one way: each field listed above must be in the table, but the table may hold
    // more, such as xp.moveCost or power.band. A field newly declared in a manager goes unnoticed
    // until it is added to the list above.
    const std::vector<std::string> table = inspect::ManagerFields(manager);
    for (const std::string& f : fields)
      EXPECT_NE(std::find(table.begin(), table.end(), f), table.end()) << manager << "." << f;
  }
}

// Settability is decided from the parsed path alone, with no game running. Whether the object
// really is a slider, list or colour picker is found out when the value is written.
TEST(InspectPaths, ScalarManagerFieldsAreSettableAndViewsAreNot) {
  struct Case {
    const char* path;
    bool settable;
  };
  // A control's value or color has to be the last step: ui.characterSelectAssets[1].value is
  // settable, while ui.panels[2].value.x goes one step too far.
  const Case cases[] = {
      {"xp.boost1Timer", true},       {"xp.boost6Active", true},      {"ui.rewardTimer", true},
      {"ui.rewardCount", true},       {"ui.canCountDown", true},      {"ui.canToggleDisplay", true},
      {"anim.animCount", true},       {"anim.tournamentActive", true}, {"power.cooldownTimer", true},
      {"power.canAnimationsFail", true}, {"currency.currentCurrency", true}, {"currency.tapCount", true},
      {"scene.gameState", true},      {"offline.offlineXP", true},    {"offline.oldDateTime", true},
      {"plugins.gemsToAward", true},  {"plugins.RewardedAd", true},   {"timeScale", true},
      {"record.currentEnergy", true}, {"ads.ready", true},
      {"xp.xpLabel", false},          {"ui.panels[2]", false},        {"anim.anims[0]", false},
      {"power.needle", false},        {"power.band", false},          {"xp.moveCost[3]", false},
      {"clock", false},               {"haptics", false},             {"format 5", false},
      // the controls a player moves
      {"ui.characterSelectAssets[1].value", true}, {"ui.characterSelectAssets[3].color", true},
      {"ui.panels[2].alpha", false},  {"ui.panels[2].value.x", false},
  };
  for (const Case& c : cases) {
    inspect::Path p;
    // Paths that cannot be set must parse as well, since they can still be read.
    ASSERT_EQ(inspect::ParsePath(c.path, p), "") << c.path;
    // CheckSettable returns the reason for a refusal, so an empty string means settable.
    EXPECT_EQ(inspect::CheckSettable(p).empty(), c.settable) << c.path;
  }
}

#ifdef TUMBLE_SOURCE_DIR
// The README's list of roots is the table's: the same roots, in its order, with the same lines.
TEST(InspectPaths, TheReadmeListsTheRootsOfTheTable) {
  std::ifstream in(std::string(TUMBLE_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md";
  std::vector<std::string> listed;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // Any line that starts with # ends the section unless it is this very heading, so tables under
    // other headings are not collected.
    if (line.rfind("#", 0) == 0) inSection = line == "### Script paths";
    // The backtick after the bar picks out the rows of roots; the table's heading and separator
    // rows lack it.
    if (inSection && line.rfind("| `", 0) == 0) listed.push_back(line);
  }
  std::vector<std::string> table;
  // Rebuilds the README row character for character, so a change to a root's usage or help text
  // must be made in the README as well, spacing included.
  for (const inspect::Root& root : inspect::Roots()) table.push_back("| `" + root.usage + "` | " + root.help + " |");
  EXPECT_EQ(listed, table);
}
#endif

}  // namespace
