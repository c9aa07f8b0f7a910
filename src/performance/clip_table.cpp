// The gymnast's animator graph as one table: every "State" with its clip's length, whether
// it loops and the events it sends to AnimationEvents::Transition.
//
// How the animator moves (platform::Animator): a "State" naming another clip switches to it
// at the next update and the new clip's time-0 events fire as it is entered; a looping clip
// that ends with "State" unchanged restarts (sending 101 again); a clip that does not loop
// holds its last frame until "State" changes. Showing the gymnast again restarts it from the
// entry state, 0 (the standing pose), with every parameter at 0; the director always writes
// the wanted state in the same call, so the standing pose never shows there.
//
// Event codes: 101 "a clip started" (at time 0), 0 "a move ended, choose the next",
// 100 "a handstand or the Cartwheel ended", 1 "turn decision", 200 / 300 tournament ends.
//
//  State  clip                          s    loop  events (time: code)
//   0     standing pose (entry)        2.0   yes   0: 101
//   1     turn                         0.8   no    end: 0          (no 101, see below)
//   2     celebration                  2.4   no    0: 101, end: 300
//   3     Handstand                    1.2   yes   0: 101, end: 100
//   4     Handstand Roll               1.4   yes   0: 101, end: 0
//   5     Cartwheel                    1.5   no    0: 101, end: 100
//   6     level-1 tournament routine   9.0   no    0: 101, end: 200
//   7     Roundoff                     1.4   no    0: 101, end: 1
//   8     Back Handspring              1.3   no    0: 101, end: 1
//   9     Back Tuck                    1.5   no    0: 101, end: 0
//  10     level-2 tournament routine  12.5   no    0: 101, end: 200
//  11     second handstand             1.2   yes   0: 101, end: 100
//  12     roundoff, stepped variant    1.4   no    0: 101, end: 1   (never requested)
//  13..21 Punch Front .. Double Twisting Back Layout, 1.6 .. 2.3 s, no loop, 0: 101, end: 0
//  22     Arabian Double Front         2.3   no    0: 101, end: 1
//  23     Triple Twisting Back Layout  2.5   no    0: 101, end: 0
//  24     failed handstand / roll      1.6   no    0: 101, end: 0
//  25, 26 failed cartwheels            1.7/1.8 no  0: 101, end: 100
//  27     failed Back Handspring       1.6   no    0: 101, end: 1
//  28     failed Roundoff              1.6   no    0: 101, end: 1
//  29     entrance                     2.0   no    0: 101           (then waits for the touch)
//
// Why the chain holds together:
// - The turn sends no start report, so while it plays the director's current move is still
//   the one before it (7, 8 or 22) and the turn's closing 0 asks for that move's successor:
//   Roundoff -> turn -> Back Handspring -> turn -> Back Tuck, Arabian Double Front -> turn ->
//   Triple Twisting Back Layout. Recording the turn as current would leave the director with
//   nothing to play after it.
// - Roundoff and Back Handspring end on the turn decision (1), which turns only when the
//   backward move after them is unlocked and rolls otherwise.
// - Arabian Double Front ends on 1 as well: the level-5 tournament needs that code to request
//   its turn, and in training the same code turns the gymnast before the Triple Twisting Back
//   Layout (or, while that is locked, before the roll that restarts the routine).
// - The Handstand Roll loops, because a roll is often followed by another roll: an unchanged
//   "State" at its end restarts it. The handstands loop for the same safety; the other moves
//   are never asked for twice in a row and do not loop, so a tournament routine's last move
//   holds still (and cannot report its end twice) while the gymnast turns to the judges.
// - Every failure clip closes with the code its move would have sent (0, 100 or 1), which
//   disarms failures and carries on from the move that failed.
// - The entrance and the standing pose send nothing but 101, so neither starts the routine nor
//   opens a tournament on its own.
#include "performance/clip_table.h"

namespace {

using platform::AnimatorController;
using platform::Clip;

constexpr int kStarted = 101;
constexpr int kMoveEnded = 0;
constexpr int kHandstandEnded = 100;
constexpr int kTurnDecision = 1;
constexpr int kRoutineEnded = 200;
constexpr int kCelebrationEnded = 300;

// A clip that reports its start and closes with `endCode`.
Clip Move(int state, float seconds, int endCode, bool loop = false) {
  return Clip{state, seconds, loop, {{0.f, kStarted}, {seconds, endCode}}};
}

AnimatorController BuildGymnast() {
  AnimatorController c;
  c.entryState = 0;
  c.clips = {
      Clip{0, 2.0f, true, {{0.f, kStarted}}},
      Clip{1, 0.8f, false, {{0.8f, kMoveEnded}}},
      Move(2, 2.4f, kCelebrationEnded),
      Move(3, 1.2f, kHandstandEnded, true),
      Move(4, 1.4f, kMoveEnded, true),
      Move(5, 1.5f, kHandstandEnded),
      Move(6, 9.0f, kRoutineEnded),
      Move(7, 1.4f, kTurnDecision),
      Move(8, 1.3f, kTurnDecision),
      Move(9, 1.5f, kMoveEnded),
      Move(10, 12.5f, kRoutineEnded),
      Move(11, 1.2f, kHandstandEnded, true),
      Move(12, 1.4f, kTurnDecision),
      Move(13, 1.6f, kMoveEnded),
      Move(14, 1.7f, kMoveEnded),
      Move(15, 1.8f, kMoveEnded),
      Move(16, 1.9f, kMoveEnded),
      Move(17, 1.9f, kMoveEnded),
      Move(18, 2.0f, kMoveEnded),
      Move(19, 2.1f, kMoveEnded),
      Move(20, 2.2f, kMoveEnded),
      Move(21, 2.3f, kMoveEnded),
      Move(22, 2.3f, kTurnDecision),
      Move(23, 2.5f, kMoveEnded),
      Move(24, 1.6f, kMoveEnded),
      Move(25, 1.7f, kHandstandEnded),
      Move(26, 1.8f, kHandstandEnded),
      Move(27, 1.6f, kTurnDecision),
      Move(28, 1.6f, kTurnDecision),
      Clip{29, 2.0f, false, {{0.f, kStarted}}},
  };
  return c;
}

AnimatorController BuildFigure() {
  AnimatorController c;
  c.entryState = 0;
  c.clips = {Clip{0, 3.0f, true, {}}, Clip{1, 1.2f, true, {}}};
  return c;
}

}  // namespace

const platform::AnimatorController& GymnastController() {
  static const AnimatorController controller = BuildGymnast();
  return controller;
}

const platform::AnimatorController& FigureController() {
  static const AnimatorController controller = BuildFigure();
  return controller;
}
