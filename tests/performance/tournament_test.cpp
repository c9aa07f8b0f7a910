// The tournament on the performance stage: the opening at a full level bar, the start tap, the
// counted taps, the countdown, each level's routine, the turn, the celebration and the offer.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "stage.h"

namespace {

using namespace perf_test;

// The level's tournament routine and its countdown.
struct LevelCase {
  int level;
  std::vector<int> routine;
  float duration;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }
const LevelCase kLevels[] = {
    {1, {6}, 10}, {2, {10}, 13.5f}, {3, {16, 17, 18}, 17}, {4, {19, 20, 21}, 17}, {5, {22, 1, 23}, 13},
};

// The moves of a level's group, which fill its bar.
int UnlockedThrough(int level) {
  switch (level) {
    case 1: return 4;
    case 2: return 8;
    case 3: return 11;
    case 4: return 14;
    default: return 16;
  }
}

class TournamentTest : public Stage, public ::testing::WithParamInterface<LevelCase> {
 protected:
  // Plays the level with its bar full until the tournament opens.
  void OpenTournament(int level) {
    record.currentLevel = level;
    Unlock(UnlockedThrough(level));
    Begin();
    Run(2.5);
    Tap();
    levelBar->value = 1;
    while (!ui->Active(panel::tournament) && scene.time.time < 30) Frame();
    ASSERT_TRUE(ui->Active(panel::tournament));
  }
  // Taps with one finger `count` times, a frame apart.
  void Taps(int count) {
    for (int i = 0; i < count; ++i) Tap();
  }
  void HideGems() {
    for (platform::Rigidbody* g : gems->tournamentCurrency) g->gameObject->SetActive(false);
  }
  size_t ClipsFrom(size_t from, int state) const {
    size_t n = 0;
    for (size_t i = from; i < played.size(); ++i) n += played[i].state == state;
    return n;
  }
  // Heading about the vertical axis, in degrees, from the object's forward axis.
  static float Yaw(const platform::Transform& t) {
    const platform::Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  ProgressBar_Tournament& Countdown() { return *ui->tournamentProgressBar; }
  platform::ProgressBar& CountdownBar() { return *Countdown().gameObject->GetComponent<platform::ProgressBar>(); }
};

TEST_P(TournamentTest, FromTheFullBarToTheOffer) {
  const LevelCase& c = GetParam();
  OpenTournament(c.level);

  // Opened: the scenery, the standing gymnast, the countdown at 0, the meter hidden.
  EXPECT_FALSE(director->tournamentActive);
  EXPECT_EQ(game->gameState, GameState::playing);
  EXPECT_FALSE(game->equipment->activeSelf());
  EXPECT_TRUE(game->tournamentAssets->activeSelf());
  EXPECT_TRUE(ui->activeTournamentUI[tournament_ui::running]->activeSelf());
  EXPECT_FALSE(power->powerMeter->activeSelf());
  EXPECT_FLOAT_EQ(Countdown().duration, c.duration);
  EXPECT_EQ(gems->currentCurrency, 0);
  EXPECT_EQ(gems->tournamentCurrencyLabel->text, "0");
  EXPECT_FLOAT_EQ(scene.mainCamera->fieldOfView, 40);
  Run(1);
  EXPECT_EQ(Gymnast().currentState(), Value(ClipState::Stand));
  EXPECT_FLOAT_EQ(Gymnast().speed, 1);
  EXPECT_NEAR(Yaw(Gymnast().transform()), 130, 1e-3);
  EXPECT_EQ(CountdownBar().value, 0);
  // Standing there changes nothing, however long.
  Run(20);
  EXPECT_EQ(Gymnast().currentState(), Value(ClipState::Stand));
  EXPECT_FALSE(director->tournamentActive);

  // The start tap starts the routine and is not counted.
  gems->tapCount = 7;  // from an earlier tournament
  const size_t start = played.size();
  Tap();
  EXPECT_TRUE(director->tournamentActive);
  EXPECT_EQ(gems->tapCount, 7);
  // The third counted tap is the tenth since the program started: it throws a gem.
  Taps(2);
  EXPECT_EQ(gems->currentCurrency, 0);
  Tap();
  EXPECT_EQ(gems->tapCount, 10);
  EXPECT_EQ(gems->currentCurrency, 1);
  EXPECT_EQ(gems->tournamentCurrencyLabel->text, "1");
  EXPECT_TRUE(gems->tournamentCurrency[0]->gameObject->activeSelf());
  HideGems();

  // The routine runs to its end, the gymnast turns to the judges and celebrates once.
  const double routineStart = scene.time.time;
  while (ClipsFrom(start, Value(ClipState::Celebration)) == 0 && scene.time.time < routineStart + 40) {
    EXPECT_LT(CountdownBar().value, 1.f);  // never quite full
    Frame();
  }
  ASSERT_EQ(ClipsFrom(start, Value(ClipState::Celebration)), 1u);
  std::vector<int> routine;
  for (size_t i = start; i + 1 < played.size(); ++i) routine.push_back(played[i].state);
  EXPECT_EQ(routine, c.routine);
  // Half a second after the last move ended.
  const double lastEnded = played[played.size() - 2].at +
                           GymnastController().Find(c.routine.back())->duration;
  EXPECT_NEAR(played.back().at - lastEnded, 0.5, 3 * kFrame);
  EXPECT_NEAR(std::abs(Yaw(Gymnast().transform())), 180, 1e-2);
  EXPECT_TRUE(gems->confettiFX->activeSelf());
  EXPECT_FALSE(ui->activeTournamentUI[tournament_ui::running]->activeSelf());
  for (platform::Animator* f : figures) EXPECT_EQ(f->GetInteger("State"), 1);

  // The celebration's end: the offer (or the prestige dialog at the top level).
  const double celebrated = scene.time.time;
  while (!ui->activeTournamentUI[tournament_ui::bonusCard]->activeSelf() && !ui->Active(panel::prestige) &&
         scene.time.time < celebrated + 5)
    Frame();
  EXPECT_NEAR(scene.time.time - celebrated, GymnastController().Find(Value(ClipState::Celebration))->duration,
              2 * kFrame);
  EXPECT_EQ(Gymnast().GetInteger("State"), Value(ClipState::Stand));
  EXPECT_EQ(ClipsFrom(start, Value(ClipState::Celebration)), 1u);
  if (c.level < 5) {
    EXPECT_FALSE(Countdown().gameObject->activeSelf());
    EXPECT_TRUE(ui->activeTournamentUI[tournament_ui::bonusCard]->activeSelf());
    EXPECT_TRUE(ui->activeTournamentUI[tournament_ui::bonusButton]->activeSelf());
    EXPECT_FALSE(ui->activeTournamentUI[tournament_ui::skipBonus]->activeSelf());
    Run(2.9);
    EXPECT_FALSE(ui->activeTournamentUI[tournament_ui::skipBonus]->activeSelf());
    Run(0.2);
    EXPECT_TRUE(ui->activeTournamentUI[tournament_ui::skipBonus]->activeSelf());
    EXPECT_TRUE(ui->Active(panel::tournament));
  } else {
    EXPECT_FALSE(ui->Active(panel::tournament));
    EXPECT_TRUE(ui->Active(panel::prestige));
    EXPECT_FLOAT_EQ(scene.time.timeScale, 0.0001f);
    EXPECT_EQ(ui->prestigeLabel->text,
              "Congratulations on reaching the Olympic level in Gymnastics. You can now prestige! Your skills will "
              "reset each time you prestige, but moves will cost 10% less, allowing you to level up faster.");
    EXPECT_EQ(ui->prestigeButtons[prestige_button::yes]->transform.localPosition, platform::Vec3(0, -300, 0));
    EXPECT_TRUE(ui->prestigeButtons[prestige_button::yes]->activeSelf());
    EXPECT_FALSE(ui->prestigeButtons[prestige_button::no]->activeSelf());
    EXPECT_FALSE(ui->prestigeButtons[prestige_button::mainScreen]->activeSelf());
  }
  EXPECT_TRUE(director->tournamentActive);  // until the offer's choice advances the level
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TournamentTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

class TournamentTapsTest : public TournamentTest {};

TEST_F(TournamentTapsTest, OnlyTapsOfARunningRoutineUnderAnOpenCountdownAreCounted) {
  OpenTournament(3);
  // Before the start tap nothing counts: the first tap only starts.
  Tap();
  ASSERT_TRUE(director->tournamentActive);
  EXPECT_EQ(gems->tapCount, 0);
  // Several fingers in one frame count as several taps; every tenth throws the next hidden gem.
  scene.input.pointerDown = scene.input.pointerHeld = true;
  scene.input.touchesBegan = 12;
  Frame();
  Release();
  EXPECT_EQ(gems->tapCount, 12);
  EXPECT_EQ(gems->currentCurrency, 1);
  platform::Rigidbody* thrown = gems->tournamentCurrency[0];
  EXPECT_TRUE(thrown->gameObject->activeSelf());
  EXPECT_FALSE(gems->tournamentCurrency[1]->gameObject->activeSelf());
  // Thrown from the spawn point, upward, with a sideways push of 5 times -5 .. 4.
  EXPECT_GT(thrown->velocity.y, 0);
  EXPECT_LE(std::abs(thrown->velocity.x), 25 * platform::Rigidbody::kStep + 1e-4);
  // A paused game counts nothing.
  scene.time.timeScale = 0.0001f;
  Taps(5);
  EXPECT_EQ(gems->tapCount, 12);
  scene.time.timeScale = 1;
  // With every gem in the air a tap is not counted at all.
  for (platform::Rigidbody* g : gems->tournamentCurrency) g->gameObject->SetActive(true);
  Taps(3);
  EXPECT_EQ(gems->tapCount, 12);
  HideGems();
  Taps(8);
  EXPECT_EQ(gems->tapCount, 20);
  EXPECT_EQ(gems->currentCurrency, 2);
  // Once the countdown passes 0.99 taps stop counting.
  CountdownBar().value = 0.99f;
  Countdown().timer = Countdown().duration;  // the bar is no longer written
  Taps(10);
  EXPECT_EQ(gems->tapCount, 20);
  EXPECT_EQ(gems->currentCurrency, 2);
}

TEST_F(TournamentTapsTest, TheCountdownFillsWithTheRoutineAndStopsJustShortOfFull) {
  OpenTournament(1);
  Run(2);
  EXPECT_EQ(CountdownBar().value, 0);  // it waits for the start tap
  Tap();
  Run(5);
  EXPECT_NEAR(CountdownBar().value, (5 + 2 * kFrame) / 10, 2 * kFrame / 10);
  Run(10);
  EXPECT_LT(CountdownBar().value, 1.f);
  EXPECT_GT(CountdownBar().value, 0.99f);
}

TEST_F(TournamentTapsTest, MovesFromTheBackTuckOnNeverFailSoArmedFailuresLeaveTheRoutineAlone) {
  OpenTournament(4);
  power->canAnimationsFail = true;
  const size_t start = played.size();
  Tap();
  Run(10);
  std::vector<int> routine;
  for (size_t i = start; i < played.size(); ++i) routine.push_back(played[i].state);
  EXPECT_EQ(routine, (std::vector<int>{19, 20, 21, Value(ClipState::Celebration), Value(ClipState::Stand)}));
}

TEST_F(TournamentTapsTest, ReportsDuringARoutineSkipTheOpeningAndGoToTheRoutineSteps) {
  OpenTournament(3);
  Tap();
  ASSERT_TRUE(director->tournamentActive);
  auto* events = male->gameObject->GetComponent<AnimationEvents>();
  // The bar is still full, but a running routine is not opened again.
  ui->activeTournamentUI[tournament_ui::running]->SetActive(false);
  director->currentAnimNum = 17;
  events->Transition(0);
  EXPECT_EQ(Gymnast().GetInteger("State"), 18);
  EXPECT_FALSE(ui->activeTournamentUI[tournament_ui::running]->activeSelf());
  // At level 5 a turn decision during the Arabian Double Front turns, and the next report goes on.
  record.currentLevel = 5;
  director->currentAnimNum = 22;
  Gymnast().SetInteger("State", 22);
  events->Transition(1);
  EXPECT_EQ(Gymnast().GetInteger("State"), 1);
  events->Transition(1);
  EXPECT_EQ(Gymnast().GetInteger("State"), 23);
}

TEST_F(TournamentTapsTest, AMidRunOfferOpensTheDialogWithBothButtonsAndHidesTheMainScreenButton) {
  Begin();
  ui->prestigeButtons[prestige_button::mainScreen]->SetActive(true);
  game->DisplayPrestigeNotification(false);
  EXPECT_FLOAT_EQ(scene.time.timeScale, 0.0001f);
  EXPECT_TRUE(ui->Active(panel::prestige));
  EXPECT_EQ(ui->prestigeLabel->text,
            "Would you like to prestige? Your skills will reset each time you prestige, but moves will cost 10% less, "
            "allowing you to level up faster.");
  EXPECT_EQ(ui->prestigeButtons[prestige_button::yes]->transform.localPosition, platform::Vec3(150, -300, 0));
  EXPECT_EQ(ui->prestigeButtons[prestige_button::no]->transform.localPosition, platform::Vec3(-150, -300, 0));
  EXPECT_TRUE(ui->prestigeButtons[prestige_button::yes]->activeSelf());
  EXPECT_TRUE(ui->prestigeButtons[prestige_button::no]->activeSelf());
  EXPECT_FALSE(ui->prestigeButtons[prestige_button::mainScreen]->activeSelf());
}

}  // namespace
