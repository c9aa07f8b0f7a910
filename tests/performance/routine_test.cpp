// The routine: the director, the clip events and the clip table playing together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "stage.h"

namespace {

using namespace perf_test;

// The repeating cycle of clips the routine plays once `count` moves after the Handstand are
// unlocked, from the first touch on.
std::vector<int> ExpectedCycle(int count) {
  if (count == 0) return {3, 11};
  if (count == 1) return {4};
  std::vector<int> cycle = {4, 4, 5};
  // The chain after the Cartwheel as far as it is unlocked. The turn comes before the Back
  // Handspring and the Back Tuck, and after the Arabian Double Front.
  const int chain[] = {7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  for (int i = 0; i < count - 2; ++i) {
    const int s = chain[i];
    if (s == 8 || s == 9) cycle.push_back(Value(ClipState::Turn));
    cycle.push_back(s);
    if (s == 22) cycle.push_back(Value(ClipState::Turn));
  }
  return cycle;
}

bool Failable(int s) { return s == 3 || s == 4 || s == 5 || s == 7 || s == 8; }

float LongestClip(const std::vector<int>& states) {
  float longest = 0;
  for (int s : states) longest = std::max(longest, GymnastController().Find(s)->duration);
  return longest;
}

class RoutineTest : public Stage, public ::testing::WithParamInterface<int> {
 protected:
  // Plays the entrance, touches the screen and plays on for `seconds`, the finger held for
  // 3 s and lifted for 3 s in turn (the needle climbs through every band without burning out).
  void PlayRoutine(double seconds, double armFailuresAt = -1) {
    Unlock(GetParam());
    Begin();
    Run(2.5);
    entranceClips = played;
    Tap();
    routineStart = entranceClips.size();
    bool armed = false;
    for (int frame = 0; scene.time.time < seconds + 2.5; ++frame) {
      scene.input.pointerHeld = (frame / 180) % 2 == 0;
      const size_t before = played.size();
      Frame();
      // Failures are armed just after a clip has started, so the next request comes after it.
      if (!armed && armFailuresAt >= 0 && scene.time.time >= armFailuresAt && played.size() > before) {
        power->canAnimationsFail = true;
        armedAt = played.size();
        armed = true;
      }
    }
  }

  std::vector<int> Routine(size_t from) const {
    std::vector<int> out;
    for (size_t i = from; i < played.size(); ++i) out.push_back(played[i].state);
    return out;
  }

  // Checks that `routine` is the cycle repeated and returns how many whole cycles it holds.
  size_t ExpectCycles(const std::vector<int>& routine, const std::vector<int>& cycle) {
    for (size_t i = 0; i < routine.size(); ++i) {
      EXPECT_EQ(routine[i], cycle[i % cycle.size()]) << "clip " << i << " of the routine";
      if (routine[i] != cycle[i % cycle.size()]) break;
    }
    return routine.size() / cycle.size();
  }

  std::vector<Played> entranceClips;
  size_t routineStart = 0;
  size_t armedAt = 0;
};

TEST_P(RoutineTest, PlaysTheUnlockedChainInOrderForMinutesWithoutStalling) {
  const int count = GetParam();
  PlayRoutine(240);
  ASSERT_EQ(entranceClips.size(), 1u);
  EXPECT_EQ(entranceClips[0].state, Value(ClipState::Entrance));

  const std::vector<int> cycle = ExpectedCycle(count);
  const std::vector<int> routine = Routine(routineStart);
  EXPECT_GE(ExpectCycles(routine, cycle), 4u);

  // Every unlocked move is performed (the Handstand only while nothing else is unlocked).
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 1 || !IsUnlocked(m, record) || (m.moveNum == 1 && count > 0)) continue;
    EXPECT_NE(std::find(routine.begin(), routine.end(), Value(m.state)), routine.end()) << m.displayName;
  }
  // Never stalls: the next clip always starts when the last one is over, at the latest.
  double gap = 0;
  for (size_t i = routineStart + 1; i < played.size(); ++i) gap = std::max(gap, played[i].at - played[i - 1].at);
  gap = std::max(gap, scene.time.time - played.back().at);
  EXPECT_LE(gap, LongestClip(cycle) + 2 * kFrame);
  EXPECT_FALSE(power->cooldown);
}

TEST_P(RoutineTest, WithFailuresArmedTheNextFailableMoveFailsOnceAndTheRoutineGoesOn) {
  const int count = GetParam();
  PlayRoutine(90, 20);
  ASSERT_GT(armedAt, routineStart);
  EXPECT_FALSE(power->canAnimationsFail);

  std::vector<int> routine = Routine(routineStart);
  const size_t armedIndex = armedAt - routineStart;
  // The first failable move requested after the arming failed, and no other move did.
  size_t failures = 0, failedAt = routine.size();
  for (size_t i = 0; i < routine.size(); ++i) {
    if (!IsFailureState(ClipState{routine[i]})) continue;
    ++failures;
    failedAt = i;
  }
  ASSERT_EQ(failures, 1u);
  for (size_t i = armedIndex; i < failedAt; ++i) EXPECT_FALSE(Failable(routine[i])) << "clip " << i;

  // Read as the move that failed, the routine is the usual one. With nothing unlocked the
  // failed handstand is simply tried again.
  const int failed = routine[failedAt];
  if (count == 0) {
    EXPECT_EQ(failed, Value(ClipState::FailedHandstand));
    routine.erase(routine.begin() + static_cast<long>(failedAt));
  } else {
    routine[failedAt] = Value(FailedMoveState(ClipState{failed}, true));
  }
  EXPECT_GE(ExpectCycles(routine, ExpectedCycle(count)), 2u);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, RoutineTest, ::testing::Range(0, 17),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Unlocked" + std::to_string(info.param);
                         });

// ---- the director's choices, one report at a time ----

class DirectorTest : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    Begin();
  }
  int StateParam() { return Gymnast().GetInteger("State"); }
};

TEST_F(DirectorTest, FailureChoiceTurnsEachFailableMoveIntoItsFailedClipAndLeavesTheRestAlone) {
  struct Case {
    int anim;
    int normal;
    std::vector<int> failed;  // any of these
  };
  const Case cases[] = {{3, 3, {24}},  {4, 4, {24}},  {5, 5, {25, 26}}, {7, 7, {28}},  {8, 8, {27}},
                        {9, 9, {9}},   {13, 13, {13}}, {23, 23, {23}}, {0, 0, {0}},   {1, 1, {1}},
                        {2, 2, {2}},   {6, 6, {6}},   {10, 10, {10}},  {11, 11, {11}}, {29, 29, {29}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("anim " + std::to_string(c.anim));
    power->canAnimationsFail = false;
    director->PlayAnim(c.anim);
    EXPECT_EQ(StateParam(), c.normal);
    power->canAnimationsFail = true;
    director->PlayAnim(c.anim);
    EXPECT_NE(std::find(c.failed.begin(), c.failed.end(), StateParam()), c.failed.end()) << StateParam();
  }
  // Both failed cartwheels come up.
  std::set<int> seen;
  for (int i = 0; i < 64; ++i) {
    director->PlayAnim(5);
    seen.insert(StateParam());
  }
  EXPECT_EQ(seen, (std::set<int>{25, 26}));
  // A state outside the move table writes nothing through the failure choice itself.
  Gymnast().SetInteger("State", 3);
  director->DetermineAnimationBasedOnSuccess(12, true);
  EXPECT_EQ(StateParam(), 3);
}

TEST_F(DirectorTest, StartReportsRecordAFailedMoveAsTheMoveThatFailed) {
  auto* events = male->gameObject->GetComponent<AnimationEvents>();
  struct Case {
    int state;
    bool roll;
    int recorded;
  };
  for (const Case& c : {Case{24, true, 4}, Case{24, false, 3}, Case{25, true, 5}, Case{26, true, 5},
                        Case{27, true, 8}, Case{28, true, 7}, Case{11, false, 11}, Case{1, true, 1}}) {
    record.anim_HandstandRoll = c.roll;
    Gymnast().SetInteger("State", c.state);
    events->Transition(101);
    EXPECT_EQ(director->currentAnimNum, c.recorded) << "state " << c.state;
  }
}

TEST_F(DirectorTest, TurnDecisionsDependOnTheMoveThatEndedAndItsSuccessor) {
  auto* events = male->gameObject->GetComponent<AnimationEvents>();
  Unlock(16);
  struct Case {
    int current;
    bool SaveGameData::*next;
    int code;
    int turned, notTurned;
  };
  const Case cases[] = {
      {7, &SaveGameData::anim_BackHandspring, 1, 1, 4},
      {12, &SaveGameData::anim_BackHandspring, 1, 1, 4},
      {8, &SaveGameData::anim_BackTuck, 1, 1, 4},
      {8, &SaveGameData::anim_BackTuck, 13, 1, 4},  // any other code at a turn decision too
  };
  for (const Case& c : cases) {
    for (bool unlocked : {true, false}) {
      record.*c.next = unlocked;
      director->currentAnimNum = c.current;
      events->Transition(c.code);
      EXPECT_EQ(StateParam(), unlocked ? c.turned : c.notTurned) << "after " << c.current;
    }
    record.*c.next = true;
  }
  // Elsewhere a code names the state to play.
  director->currentAnimNum = 22;
  events->Transition(1);
  EXPECT_EQ(StateParam(), 1);
  director->currentAnimNum = 9;
  events->Transition(13);
  EXPECT_EQ(StateParam(), 13);
}

TEST_F(DirectorTest, ReportsThatNameNoMoveOfTheChainLeaveTheGymnastWhereItIs) {
  Unlock(16);
  for (int current : {0, 1, 2, 3, 6, 10, 11, 12, 24, 29}) {
    Gymnast().SetInteger("State", 99);
    director->currentAnimNum = current;
    director->DetermineNextAnimation();
    EXPECT_EQ(StateParam(), 99) << "after " << current;
  }
  // Without the Cartwheel every end of move is another handstand or roll.
  Unlock(1);
  director->currentAnimNum = 11;
  director->DetermineNextAnimation();
  EXPECT_EQ(StateParam(), 4);
  Unlock(0);
  director->DetermineNextAnimation();
  EXPECT_EQ(StateParam(), 3);
}

TEST_F(DirectorTest, EndOfAFailureClipDisarmsFailuresBeforeTheNextMoveIsChosen) {
  auto* events = male->gameObject->GetComponent<AnimationEvents>();
  Unlock(3);
  power->canAnimationsFail = true;
  for (int code : {0, 1, 100}) {
    power->canAnimationsFail = true;
    Gymnast().SetInteger("State", 28);
    director->currentAnimNum = 7;
    events->Transition(code);
    EXPECT_FALSE(power->canAnimationsFail) << code;
  }
  // Other codes and ordinary clips leave failures armed.
  power->canAnimationsFail = true;
  Gymnast().SetInteger("State", 28);
  events->Transition(101);
  events->Transition(200);
  Gymnast().SetInteger("State", 9);
  events->Transition(0);
  EXPECT_TRUE(power->canAnimationsFail);
}

TEST_F(DirectorTest, StartStepWithoutAGymnastLeavesCharacterSelectionOnScreen) {
  // A second stage with no gymnast chosen.
  record.player = 0;
  for (platform::GameObject* o : ui->characterSelectAssets) o->SetActive(true);
  male->gameObject->SetActive(true);
  director->Start();
  EXPECT_FALSE(male->gameObject->activeSelf());
  EXPECT_FALSE(female->gameObject->activeSelf());
  for (int p : {0, 1, 2}) EXPECT_FALSE(ui->Active(p)) << p;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ui->characterSelectAssets[i]->activeSelf(), i == 2) << i;
  // Nothing is placed or played.
  EXPECT_EQ(director->PlayerAnimator(), nullptr);
  director->PlayAnim(4);
  director->PlayStartingAnimation();
}

TEST_F(DirectorTest, ActivatePlayerDressesPlacesAndShowsTheChosenGymnastOnly) {
  for (int player : {1, 2}) {
    SCOPED_TRACE(player);
    record.player = player;
    record.skinColor = 0.45f;
    record.outfitColor = platform::Color(0.1f, 0.6f, 0.3f, 1);
    ui->SetActive(panel::characterSelection, true);
    director->ActivatePlayer();
    platform::Animator* chosen = player == 1 ? male : female;
    platform::Animator* other = player == 1 ? female : male;
    platform::Renderer* rend = player == 1 ? director->playerRend_Male : director->playerRend_Female;
    EXPECT_TRUE(chosen->gameObject->activeSelf());
    EXPECT_FALSE(other->gameObject->activeSelf());
    EXPECT_EQ(follow->target, &chosen->transform());
    EXPECT_FLOAT_EQ(rend->materials[0].GetFloat("_Metallic"), 0.45f);
    EXPECT_EQ(rend->materials[1].color, record.outfitColor);
    EXPECT_EQ(ui->floor->transform.localScale, platform::Vec3(4, 0.1f, 6));
    EXPECT_FALSE(ui->Active(panel::characterSelection));
    const platform::Vec3 p = chosen->transform().position();
    EXPECT_NEAR(p.x, -0.25f, 1e-6);
    EXPECT_NEAR(p.y, 0.05f, 1e-6);
    EXPECT_NEAR(p.z, 0, 1e-6);
    EXPECT_NEAR(chosen->transform().eulerAngles().y, 130, 1e-3);
    EXPECT_EQ(chosen->GetInteger("State"), Value(ClipState::Entrance));
  }
}

TEST_F(DirectorTest, TheEntranceWaitsForTheFirstTouch) {
  Run(30);
  EXPECT_EQ(Gymnast().currentState(), Value(ClipState::Entrance));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(game->gameState, GameState::idle);
}

TEST_F(DirectorTest, UnlockRestartsTheGymnastOnTheSpotWithTheNewMoveAndTheRoutineFollows) {
  Run(2);
  Tap();
  Unlock(5);
  Run(3);
  Gymnast().transform().SetPosition(platform::Vec3(2, 0, 1));
  const size_t before = played.size();
  director->PlayUnlockAnimation(9);
  EXPECT_EQ(Gymnast().currentState(), 0);  // shown again: back at the entry state
  Frame();
  ASSERT_GT(played.size(), before);
  EXPECT_EQ(played[before].state, 9);
  EXPECT_NEAR(Gymnast().transform().position().x, -0.25f, 1e-6);
  Run(1.6);
  EXPECT_EQ(played.back().state, 4);  // Punch Front is still locked
}

TEST_F(DirectorTest, PlaybackSpeedIsOneDuringACooldownOrOutsidePlayAndHiddenGymnastsAreLeftAlone) {
  female->speed = 0.5f;
  game->gameState = GameState::playing;
  director->SetAnimationSpeed(1.6f);
  EXPECT_FLOAT_EQ(male->speed, 1.6f);
  EXPECT_FLOAT_EQ(female->speed, 0.5f);
  power->cooldown = true;
  director->SetAnimationSpeed(2.0f);
  EXPECT_FLOAT_EQ(male->speed, 1.f);
  power->cooldown = false;
  game->gameState = GameState::idle;
  director->SetAnimationSpeed(2.0f);
  EXPECT_FLOAT_EQ(male->speed, 1.f);
  EXPECT_FLOAT_EQ(female->speed, 0.5f);
}

}  // namespace
