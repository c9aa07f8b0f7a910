// The game in a real window under a virtual X display: `tumble play --fast` plays a script
// (character selection, the first touch, holding the meter, the tabs, the level-1 tournament and
// its bonus offer, the level-up) and the screenshots it takes are checked by their pixels; the
// same first level played with the window's key events alone. Without --fast a script plays at
// the game's pace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/headless/script.h"
#include "images.h"
#include "interface/keyboard_focus.h"
#include "interface/screen_widgets.h"
#include "interface/ui_manager.h"
#include "record/save_manager.h"

namespace {

namespace fs = std::filesystem;
using shots::Image;
using shots::Region;
using shots::Rgb;

// The outfit the script picks: a magenta nothing else on the first screens has.
constexpr const char* kScript = R"(frame
shot select
pick Male_HP
wait 1
set ui.characterSelectAssets[1].value 0.2
click Button_ConfirmSelection
set ui.characterSelectAssets[3].color {"r": 0.85, "g": 0.1, "b": 0.85, "a": 1}
click Button_ConfirmSelection
wait 2.5
shot standing
tap
wait 0.55
shot handstand
wait 1.5
shot released
down
wait 3
shot held
up
click Button_Skills
wait 0.5
shot skills
click Button_Boosts
wait 0.5
shot boosts
click Button_Upgrades
wait 0.5
shot upgrades
set record.handstandLevel 50
click Button_Upgrade_2
wait 8
set record.handstandRollLevel 20
click Button_Upgrade_3
click Button_No_Notify
wait 8
set record.handstandRollLevel 100
set record.cartwheelLevel 50
click Button_Upgrade_4
wait 11
click AdClose
set record.roundoffLevel 50
set record.strength 10
click Button_Upgrade_5
wait 3
shot tournament
tap
wait 1
touches 10
wait 0.5
touches 10
wait 2
shot routine
wait 11
shot bonus
wait 3
click Button_SkipBonus
wait 3
shot level2
print record.currentLevel
)";

bool HaveXvfb() { return access("/usr/bin/xvfb-run", X_OK) == 0 && access("/usr/bin/Xvfb", X_OK) == 0; }

// A data folder, the script and the screenshots of one run of `script` in a window (of `window`
// WxH, or the default), removed afterwards.
struct PlayRun {
  fs::path dir;
  int exitCode = -1;
  std::string output;
  explicit PlayRun(const char* script = kScript, const std::string& window = "") {
    dir = fs::temp_directory_path() / ("tumble_window_" + std::to_string(getpid()) + "_" + window);
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "tour.tumble") << script;
    const fs::path out = dir / "out.txt";
    // In a sanitizer build the window process's exit-time leak report is turned off: the X, D-Bus
    // and GL libraries (some unloaded by then) keep allocations that are not the game's; the
    // renderer's own code is leak-checked in this test binary.
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1600x1200x24' '" +
                            std::string(TUMBLE_BINARY) + "' play --fast --data '" + (dir / "data").string() +
                            "' --script '" + (dir / "tour.tumble").string() + "' --screenshots '" +
                            (dir / "shots").string() + "'" + (window.empty() ? "" : " --window " + window) + " > '" +
                            out.string() + "' 2>&1";
    exitCode = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
  }
  ~PlayRun() { fs::remove_all(dir); }
  Image Shot(const std::string& name) const { return shots::Load((dir / "shots" / (name + ".png")).string()); }
};

// The default outfit, crimson, lit in any way: red well above green, blue above green.
bool Crimson(Rgb p) { return p.r > 80 && p.r > 2 * p.g && p.b > p.g * 5 / 4 + 6 && p.r > p.b; }
// The picked magenta outfit, lit in any way.
bool Magenta(Rgb p) { return p.r > 45 && p.b > 45 && p.g * 2 < std::min(p.r, p.b); }
bool NearWhite(Rgb p) {
  return p.r > 205 && p.g > 205 && p.b > 205 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 28;
}
// The meter's top band.
bool MeterRed(Rgb p) { return p.r > 170 && p.g < 110 && p.b < 120; }

// Centroids of the lighter and darker halves of the outfit: on the male gymnast the singlet
// wears the outfit's colour and the shorts a darker shade of it.
struct Outfit {
  int count = 0;
  double topY = 0, shortsY = 0;
};
Outfit MeasureOutfit(const Image& img) {
  const Region r{0.15f, 0.05f, 0.95f, 0.6f};
  std::vector<int> level;
  shots::Find(img, r, [&](Rgb p) {
    if (Magenta(p)) level.push_back(std::max(p.r, p.b));
    return false;
  });
  Outfit o;
  o.count = static_cast<int>(level.size());
  if (level.size() < 50) return o;
  std::sort(level.begin(), level.end());
  const int split = (level[level.size() / 10] + level[level.size() * 9 / 10]) / 2;
  o.topY = shots::Find(img, r, [&](Rgb p) { return Magenta(p) && std::max(p.r, p.b) > split; }).cy;
  o.shortsY = shots::Find(img, r, [&](Rgb p) { return Magenta(p) && std::max(p.r, p.b) <= split; }).cy;
  return o;
}

// The needle's row on the meter: the near-white bar crossing the meter, found in the columns of
// the meter's red band and within the height of its coloured bands.
double NeedleRow(const Image& img) {
  const Region left{0.f, 0.05f, 0.2f, 0.7f};
  const auto runs = shots::ColumnRuns(shots::ColumnCounts(img, left, MeterRed), 8);
  if (runs.empty()) return -1;
  auto widest = *std::max_element(runs.begin(), runs.end(), [](auto a, auto b) {
    return a.second - a.first < b.second - b.first;
  });
  const int mid = (widest.first + widest.second) / 2;
  int top = -1, bottom = -1;
  for (int y = 0; y < img.height * 7 / 10; ++y) {
    const Rgb p = img.at(mid, y);
    if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  if (top < 0) return -1;
  const float x0 = static_cast<float>(widest.first) / img.width, x1 = static_cast<float>(widest.second + 1) / img.width;
  const float y0 = static_cast<float>(top) / img.height - 0.03f, y1 = static_cast<float>(bottom) / img.height + 0.03f;
  const shots::Blob needle = shots::Find(img, {x0, y0, x1, y1}, NearWhite);
  return needle.count >= 4 ? needle.cy : -1;
}

void CheckEveryScreenshot(const PlayRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("record.currentLevel 2"), std::string::npos) << run.output;
  for (const char* name : {"select", "standing", "handstand", "released", "held", "skills", "boosts", "upgrades",
                           "tournament", "routine", "bonus", "level2"}) {
    const Image img = run.Shot(name);
    ASSERT_FALSE(img.empty()) << name;
    // A portrait canvas, letterboxed into the 540 x 960 window.
    EXPECT_EQ(img.width * 16, img.height * 9) << name;
  }
}

void SelectionScreenShowsTheTwoModelsSideBySide(const PlayRun& run) {
  const Image img = run.Shot("select");
  ASSERT_FALSE(img.empty());
  const auto counts = shots::ColumnCounts(img, {0, 0.15f, 1, 0.8f}, Crimson);
  auto runs = shots::ColumnRuns(counts, 6);
  // Ignore specks: a model is at least a twentieth of the width across.
  runs.erase(std::remove_if(runs.begin(), runs.end(), [&](auto r) { return r.second - r.first < img.width / 20; }),
             runs.end());
  ASSERT_EQ(runs.size(), 2u) << "outfits seen in " << runs.size() << " places";
  EXPECT_LT(runs[0].second, img.width / 2);
  EXPECT_GT(runs[1].first, img.width / 2);
  EXPECT_GT(runs[1].first - runs[0].second, img.width / 25) << "the two models touch";
}

void GymnastIsUprightBeforeTheTouchAndInvertedInTheHandstand(const PlayRun& run) {
  const Outfit standing = MeasureOutfit(run.Shot("standing"));
  ASSERT_GE(standing.count, 50) << "the gymnast's outfit is not on screen";
  EXPECT_LT(standing.topY, standing.shortsY) << "the singlet should be above the shorts";
  const Outfit handstand = MeasureOutfit(run.Shot("handstand"));
  ASSERT_GE(handstand.count, 50);
  EXPECT_GT(handstand.topY, handstand.shortsY + 3) << "in a handstand the shorts are above the singlet";
}

void NeedleRisesWhileTheScreenIsHeld(const PlayRun& run) {
  const double released = NeedleRow(run.Shot("released"));
  const double held = NeedleRow(run.Shot("held"));
  ASSERT_GT(released, 0) << "no needle on the meter";
  ASSERT_GT(held, 0) << "no needle on the meter";
  EXPECT_LT(held, released - 10) << "rows from the top: held " << held << ", released " << released;
}

void TabsShowTheirOwnPanels(const PlayRun& run) {
  const Image upgrades = run.Shot("upgrades"), skills = run.Shot("skills"), boosts = run.Shot("boosts");
  const Region panel{0.05f, 0.6f, 0.95f, 0.9f};
  EXPECT_GT(shots::ChangedFraction(upgrades, skills, panel, 60), 0.15);
  EXPECT_GT(shots::ChangedFraction(skills, boosts, panel, 60), 0.15);
  EXPECT_GT(shots::ChangedFraction(upgrades, boosts, panel, 60), 0.15);
}

void TournamentReplacesTheTrainingViewAndEndsInConfetti(const PlayRun& run) {
  const Image training = run.Shot("upgrades"), tournament = run.Shot("tournament"), bonus = run.Shot("bonus");
  // The competition scenery and the tournament screen take the place of the training floor's.
  EXPECT_GT(shots::ChangedFraction(training, tournament, {0, 0.1f, 1, 0.9f}, 60), 0.4);
  // Confetti over the judges at the end: bright specks of many colours where there were none.
  auto confetti = [](Rgb p) {
    const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi > 200 && hi - lo > 120;
  };
  const int before = shots::Find(tournament, {0, 0.1f, 1, 0.45f}, confetti).count;
  const int after = shots::Find(bonus, {0, 0.1f, 1, 0.45f}, confetti).count;
  EXPECT_GT(after, before + 100);
}

void LevelTwoHasItsOwnBackdrop(const PlayRun& run) {
  const Image one = run.Shot("upgrades"), two = run.Shot("level2");
  // Above the gymnast and right of the meter: only the room.
  const Region wall{0.2f, 0.1f, 1.0f, 0.22f};
  const Rgb a = shots::Mean(one, wall), b = shots::Mean(two, wall);
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 40)
      << "level 1 (" << a.r << "," << a.g << "," << a.b << ") level 2 (" << b.r << "," << b.g << "," << b.b << ")";
  EXPECT_GT(shots::ChangedFraction(one, two, wall, 60), 0.4);
}

// Frames draw only the areas that changed over the frame before; a run that draws every frame
// whole takes the same screenshots to the byte, through the meter, a move, a tab change and a list.
TEST(WindowPlay, DrawingOnlyWhatChangedShowsWhatDrawingEverythingShows) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  constexpr const char* kShort = R"(frame
pick Female_HP
wait 1
click Button_ConfirmSelection
click Button_ConfirmSelection
wait 2.5
shot standing
tap
wait 0.4
shot move
down
wait 1.2
shot held
up
wait 0.3
click Button_Skills
wait 0.4
shot skills
click Button_Upgrades
wait 0.4
shot upgrades
)";
  const fs::path dir = fs::temp_directory_path() / ("tumble_redraw_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "short.tumble") << kShort;
  auto run = [&](const std::string& name, const char* env) {
    fs::create_directories(dir / name);
    const std::string cmd = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ") + env +
                            " LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                            std::string(TUMBLE_BINARY) + "' play --fast --data '" + (dir / name / "data").string() +
                            "' --script '" + (dir / "short.tumble").string() + "' --screenshots '" +
                            (dir / name).string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  ASSERT_EQ(run("changed", ""), 0);
  ASSERT_EQ(run("whole", "TUMBLE_REDRAW_ALL=1"), 0);
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const char* shot : {"standing", "move", "held", "skills", "upgrades"}) {
    const std::string a = bytes(dir / "changed" / (std::string(shot) + ".png"));
    EXPECT_FALSE(a.empty()) << shot;
    EXPECT_TRUE(a == bytes(dir / "whole" / (std::string(shot) + ".png"))) << shot << " differs";
  }
  fs::remove_all(dir);
}

// A script's game time takes at least as long on the wall clock, as a player's game does: three
// seconds of waiting on the main screen, where almost nothing is drawn, are not run flat out.
TEST(WindowPlay, AScriptPlaysAtTheGamesPace) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const fs::path dir = fs::temp_directory_path() / ("tumble_paced_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "wait.tumble") << "frame\npick Female_HP\nwait 3\nprint record.player\n";
  const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 "
                          "xvfb-run -a -s '-screen 0 1280x1024x24' '" + std::string(TUMBLE_BINARY) +
                          "' play --data '" + (dir / "data").string() + "' --script '" +
                          (dir / "wait.tumble").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int code = std::system(cmd.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("record.player 2"), std::string::npos) << output;
  EXPECT_GE(seconds, 3.0);
  fs::remove_all(dir);
}

// A keyboard player's script, written as it is rehearsed on the headless game: each line runs
// there at once, so the script can Tab until the focus is where it should be, as a player watching
// the ring would. The window runs the same frames, so the same keys do the same there.
class KeyScript {
 public:
  KeyScript() : dir_(fs::temp_directory_path() / ("tumble_keys_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    HostOptions o;
    o.dataDir = dir_.string();
    session_ = std::make_unique<GameSession>(o);
    runner_ = std::make_unique<ScriptRunner>(*session_, std::vector<ScriptCommand>{}, out_, out_);
  }
  ~KeyScript() {
    runner_->Finish();
    runner_.reset();
    session_.reset();
    fs::remove_all(dir_);
  }
  void Do(const std::string& line) {
    ParsedScript p = ParseScript(line);
    ASSERT_FALSE(p.error) << line;
    for (ScriptCommand& c : p.commands) runner_->Append(std::move(c));
    float dt;
    while (runner_->Step(dt)) session_->host().Frame(dt);
    text += line + "\n";
  }
  std::string Focused() const { return KeyboardFocus::instance->focused(); }
  const std::vector<std::string>& Said() { return session_->host().app().announcements; }
  // Tab until the focus is on `id`, then press it with Enter.
  void Press(const std::string& id) {
    for (int i = 0; i < 60 && Focused() != id; ++i) Do("key Tab");
    ASSERT_EQ(Focused(), id);
    Do("key Enter");
  }
  // Waits in steps of a tenth of a second until `done`, at most `seconds`.
  void WaitUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 10 && !done(); ++i) Do("wait 0.1");
    ASSERT_TRUE(done());
  }
  std::string text;

 private:
  fs::path dir_;
  std::ostringstream out_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<ScriptRunner> runner_;
};

TEST(WindowPlay, TheKeyboardAlonePlaysTheFirstLevelAndItsFocusRingCoversNothing) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  KeyScript k;
  UIManager* ui = nullptr;
  auto shown = [](int panel) { return [panel] { return UIManager::instance->Active(panel); }; };
  k.Do("frame");
  k.Press("Male_HP");
  k.Do("wait 1");
  k.Press("Button_ConfirmSelection");
  k.Do("wait 0.5");
  k.Press("Button_ConfirmSelection");
  k.Do("wait 1");
  ui = UIManager::instance;
  ASSERT_FALSE(ui->Active(panel::characterSelection));
  // Escape puts the focus away; Space there is the first touch.
  k.Do("key Escape");
  k.Do("key Space");
  k.Do("wait 1");
  k.Do("set record.currentEnergy 1000000");
  for (int i = 0; i < 9; ++i) k.Press("Button_Upgrade_1");
  k.Press("Button_Upgrade_2");
  k.Do("wait 8");
  // The ring round the buy amount's button, and the button without it.
  for (int i = 0; i < 60 && k.Focused() != "Button_BuyAmount"; ++i) k.Do("key Tab");
  k.Do("wait 0.2");
  const platform::Area button = ScreenWidgets::instance->Refresh().Find("Button_BuyAmount")->rect;
  k.Do("shot ring");
  k.Do("key Escape");
  k.Do("wait 0.2");
  k.Do("shot plain");
  k.Press("Button_Settings");
  k.Do("wait 0.5");
  ASSERT_TRUE(ui->Active(panel::settings));
  k.Do("key Escape");
  k.Do("wait 0.5");
  ASSERT_FALSE(ui->Active(panel::settings));
  // The rest of the level's moves, their levels set to shorten the grind; Escape answers the
  // prompts between them.
  k.Do("set record.handstandLevel 50");
  k.Do("set record.handstandRollLevel 20");
  k.Press("Button_Upgrade_3");
  k.Do("key Escape");
  k.Do("wait 8");
  k.Do("set record.handstandRollLevel 100");
  k.Do("set record.cartwheelLevel 50");
  k.Press("Button_Upgrade_4");
  k.Do("wait 11");
  k.Do("key Escape");
  k.Do("set record.roundoffLevel 50");
  k.Do("set record.strength 10");
  k.Press("Button_Upgrade_5");
  k.WaitUntil(shown(panel::tournament), 30);
  k.Do("key Escape");
  k.Do("key Space");
  for (int i = 0; i < 40; ++i) {
    k.Do("key Space");
    k.Do("frame");
  }
  k.WaitUntil([] { return UIManager::instance->activeTournamentUI[tournament_ui::skipBonus]->activeInHierarchy(); }, 30);
  const std::vector<std::string>& said = k.Said();
  const auto timeUp = std::find_if(said.begin(), said.end(), [](const std::string& s) { return s.starts_with("Time's up"); });
  ASSERT_NE(timeUp, said.end());
  k.Do("key Escape");  // takes the gems as they are
  k.Do("wait 3");
  k.Do("print record.currentLevel");
  ASSERT_EQ(SaveManager::data->currentLevel, 2);
  k.Do("print announcements");

  PlayRun run(k.text.c_str(), "");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("record.currentLevel 2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(*timeUp), std::string::npos) << *timeUp << "\n" << run.output;
  const Image ring = run.Shot("ring"), plain = run.Shot("plain");
  ASSERT_FALSE(ring.empty());
  ASSERT_FALSE(plain.empty());
  // The button's rectangle and the ring's bands round it (canvas 1080 x 1920, y up) in fractions
  // of the picture.
  const float x = button.low.x, y = button.low.y, w = button.size.x, h = button.size.y, in = 8, out = 16;
  auto region = [](float x0, float y0, float x1, float y1) {
    return Region{x0 / 1080.f, 1 - y1 / 1920.f, x1 / 1080.f, 1 - y0 / 1920.f};
  };
  EXPECT_LT(shots::ChangedFraction(ring, plain, region(x + 4, y + 4, x + w - 4, y + h - 4), 24), 0.01)
      << "the ring leaves the button as it is";
  EXPECT_GT(shots::ChangedFraction(ring, plain, region(x, y - out, x + w, y - in), 24), 0.9) << "the ring below";
  EXPECT_GT(shots::ChangedFraction(ring, plain, region(x, y + h + in, x + w, y + h + out), 24), 0.9) << "above";
  EXPECT_GT(shots::ChangedFraction(ring, plain, region(x - out, y, x - in, y + h), 24), 0.9) << "left of it";
}

TEST(WindowPlay, PlaysATourInTheWindowAndTheScreenshotsShowIt) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const PlayRun run;
  {
    SCOPED_TRACE("every screenshot");
    CheckEveryScreenshot(run);
  }
  {
    SCOPED_TRACE("selection screen");
    SelectionScreenShowsTheTwoModelsSideBySide(run);
  }
  {
    SCOPED_TRACE("handstand");
    GymnastIsUprightBeforeTheTouchAndInvertedInTheHandstand(run);
  }
  {
    SCOPED_TRACE("meter");
    NeedleRisesWhileTheScreenIsHeld(run);
  }
  {
    SCOPED_TRACE("tabs");
    TabsShowTheirOwnPanels(run);
  }
  {
    SCOPED_TRACE("tournament");
    TournamentReplacesTheTrainingViewAndEndsInConfetti(run);
  }
  {
    SCOPED_TRACE("level up");
    LevelTwoHasItsOwnBackdrop(run);
  }
}

// A dialog's backdrop covers the whole screen: over the moves list scrolled, with the pointer at the
// move ready to unlock and the arrow at its tab, the gear panel's reset question and the house ad
// darken every part of the screen their cards leave: the tab bar and the list's last rows upright;
// the 3D view beside the column and the column's edge turned. No pixel there stays brighter than
// the backdrop lets through.
constexpr const char* kDialogScript = R"(frame
pick Male_HP
wait 1
click Button_ConfirmSelection
click Button_ConfirmSelection
wait 2.5
tap
wait 1
set record.handstandLevel 9
click Button_Upgrade_1
set ui.upgradeList.scroll 240
wait 1.2
shot plain
click Button_Settings
wait 0.5
click Button_SettingsTab_Save
wait 0.5
click Button_Reset
wait 0.5
shot reset
click Button_Save_Cancel
click Button_Settings_Close
wait 0.5
click Button_Video
wait 2
shot ad
print ads.showing
)";

TEST(WindowPlay, ADialogsBackdropCoversTheScrolledListTheHintsAndTheTabBar) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  struct Shape {
    const char* window;
    std::vector<std::pair<const char*, Region>> uncovered;  // what neither dialog's card covers
  };
  const Shape shapes[] = {
      {"390x844", {{"tab bar", {0.02f, 0.955f, 0.98f, 0.99f}}, {"last rows", {0.03f, 0.885f, 0.97f, 0.935f}}}},
      {"844x390", {{"3D view", {0.02f, 0.05f, 0.30f, 0.95f}}, {"column's edge", {0.945f, 0.30f, 0.99f, 0.99f}}}},
  };
  auto brightest = [](const Image& img, Region r) {
    int most = 0;
    shots::Find(img, r, [&](Rgb p) {
      most = std::max({most, p.r, p.g, p.b});
      return false;
    });
    return most;
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.window);
    const PlayRun run(kDialogScript, shape.window);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ads.showing true"), std::string::npos) << run.output;
    const Image plain = run.Shot("plain");
    ASSERT_FALSE(plain.empty());
    // The hint is up before the dialogs: the pointer's gold somewhere on the list.
    EXPECT_GT(shots::Find(plain, {0, 0.3f, 1, 1}, [](Rgb p) { return p.r > 200 && p.g > 140 && p.b < 90; }).count, 20);
    for (const char* dialog : {"reset", "ad"}) {
      const Image img = run.Shot(dialog);
      ASSERT_EQ(img.width, plain.width) << dialog;
      for (const auto& [part, region] : shape.uncovered) {
        EXPECT_GT(brightest(plain, region), 180) << part << " shows something bright without a dialog";
        // The lightest backdrop lets 38 % through: 97 of 255.
        EXPECT_LE(brightest(img, region), 100) << dialog << ": something over the backdrop on the " << part;
      }
    }
  }
}

// Turned to landscape, every room reaches every edge of the window, beside the interface column and
// behind it: the character selection, the training floor from both of the camera's framings and
// each level's backdrop show no pixel of the camera's own background colour (the room's end, or the
// empty space under the floor between its boards).
constexpr const char* kRoomsScript = R"(frame
wait 0.5
print scene.mainCamera
shot select
pick Male_HP
wait 1
click Button_ConfirmSelection
click Button_ConfirmSelection
wait 2.5
shot level1
click Button_Upgrades
wait 1.5
shot close
set record.currentLevel 2
restart
wait 2
shot level2
set record.currentLevel 3
restart
wait 2
shot level3
set record.currentLevel 4
restart
wait 2
shot level4
set record.currentLevel 5
restart
wait 2
shot level5
)";

TEST(WindowPlay, TurnedEveryRoomReachesEveryEdgeOfTheWindow) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  for (const char* window : {"844x390", "1366x768"}) {
    SCOPED_TRACE(window);
    const PlayRun run(kRoomsScript, window);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string printed = "scene.mainCamera ";
    const size_t line = run.output.find(printed);
    ASSERT_NE(line, std::string::npos) << run.output;
    const size_t from = line + printed.size();
    const auto camera = nlohmann::json::parse(run.output.substr(from, run.output.find('\n', from) - from));
    const auto channel = [&](const char* c) {
      return static_cast<int>(std::lround(camera["background"][c].get<double>() * 255));
    };
    const Rgb background{channel("r"), channel("g"), channel("b")};
    const auto isBackground = [&](Rgb p) {
      return std::abs(p.r - background.r) <= 1 && std::abs(p.g - background.g) <= 1 &&
             std::abs(p.b - background.b) <= 1;
    };
    for (const char* shot : {"select", "level1", "close", "level2", "level3", "level4", "level5"}) {
      const Image img = run.Shot(shot);
      ASSERT_FALSE(img.empty()) << shot;
      EXPECT_GT(img.width, img.height) << shot;
      EXPECT_EQ(shots::Find(img, {0, 0, 1, 1}, isBackground).count, 0) << shot;
    }
  }
}

}  // namespace
