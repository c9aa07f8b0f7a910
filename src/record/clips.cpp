// The gymnast's clips and the tournament routines.
//
// How the animator moves (platform::Animator): a "State" naming another clip switches to it
// at the next update and the new clip's time-0 events fire as it is entered; a looping clip
// that ends with "State" unchanged restarts (sending Started again); a clip that does not loop
// holds its last frame until "State" changes. Showing the gymnast again restarts it from the
// entry state, Stand, with every parameter at 0; the director always writes the wanted state
// in the same call, so the standing pose never shows there.
//
// Why the chain holds together:
// - The turn sends no start report, so while it plays the director's current move is still
//   the one before it (Roundoff, Back Handspring or Arabian Double Front) and the turn's
//   closing MoveEnded asks for that move's successor: Roundoff -> turn -> Back Handspring ->
//   turn -> Back Tuck, Arabian Double Front -> turn -> Triple Twisting Back Layout. Recording
//   the turn as current would leave the director with nothing to play after it.
// - Roundoff and Back Handspring close on the turn decision, which turns only when the
//   backward move after them is unlocked and rolls otherwise.
// - Arabian Double Front closes on the turn decision as well: the level-5 tournament needs
//   that code to request its turn, and in training the same code turns the gymnast before the
//   Triple Twisting Back Layout (or, while that is locked, before the roll that restarts the
//   routine).
// - The Handstand Roll loops, because a roll is often followed by another roll: an unchanged
//   "State" at its end restarts it. The handstands loop for the same safety; the other moves
//   are never asked for twice in a row and do not loop, so a tournament routine's last move
//   holds still (and cannot report its end twice) while the gymnast turns to the judges.
// - Every failure clip closes with the code its move would have sent, which disarms failures
//   and carries on from the move that failed.
// - The entrance and the standing pose send nothing but their start, so neither starts the
//   routine nor opens a tournament on its own.
#include "record/clips.h"

namespace {

using namespace motion;
using S = ClipState;
using C = ClipCode;
using K = SegmentKind;

Segment Stand(float share) { return {K::Stand, share, 0, {}}; }
Segment Walk(float share, float amount) { return {K::Walk, share, amount, {}}; }
Segment Turn(float share, float degrees) { return {K::Turn, share, degrees, {}}; }
Segment Pivot(float share, float degrees) { return {K::Pivot, share, degrees, {}}; }
Segment Celebrate(float share) { return {K::Celebrate, share, 0, {}}; }
Segment Salute(float share) { return {K::Salute, share, 0, {}}; }
Segment Home(float share) { return {K::Home, share, 0, {}}; }
Segment El(Element e, float share = 1) { return {K::Element, share, 0, e}; }
// An element inside a routine: it stays where it lands, and travels half as far so that the
// whole routine keeps to the middle of the floor.
Element Out(Element e) {
  e.stayOut = true;
  e.travel *= 0.5f;
  return e;
}
Element Failing(Element e, Ending ending) {
  e.ending = ending;
  return e;
}

// The elements, from which the motions are made.
const Element kHandstand{.support = Support::Hands, .flips = 0.5f, .travel = 0.22f, .hold = 0.4f, .returns = true};
const Element kStraddleHandstand{.support = Support::Hands, .flips = 0.5f, .shape = Shape::Straddle,
                                 .shapeFrom = 0.3f, .shapeTo = 0.7f, .travel = 0.22f, .hold = 0.45f,
                                 .returns = true};
const Element kHandstandRoll{.support = Support::Hands, .flips = 1, .shape = Shape::Tuck, .shapeFrom = 0.62f,
                             .shapeTo = 1.05f, .travel = 0.45f, .hold = 0.25f};
const Element kForwardRoll{.support = Support::Roll, .flips = 1, .shape = Shape::Tuck, .travel = 0.4f};
const Element kCartwheel{.support = Support::Hands, .flips = 1, .bodyYaw = 90, .shape = Shape::Straddle,
                         .shapeFrom = 0.1f, .shapeTo = 0.95f, .travel = 0.42f};
const Element kRoundoff{.support = Support::Hands, .flips = 1, .bodyYaw = 90, .endYaw = 180,
                        .shape = Shape::Straddle, .shapeFrom = 0.05f, .shapeTo = 0.55f, .travel = 0.4f};
const Element kBackHandspring{.support = Support::Hands, .flips = -1, .shape = Shape::Arch, .shapeFrom = 0.1f,
                              .shapeTo = 0.8f, .height = 0.06f, .travel = -0.42f};
const Element kBackTuck{.flips = -1, .shape = Shape::Tuck, .height = 0.42f, .travel = -0.08f};
const Element kPunchFront{.flips = 1, .shape = Shape::Tuck, .height = 0.4f, .travel = 0.22f};
const Element kFrontLayout{.flips = 1, .shape = Shape::Straight, .height = 0.45f, .travel = 0.25f};
const Element kArabianFront{.flips = -1, .twists = 0.5f, .twistFrom = 0.0f, .twistTo = 0.3f,
                            .shape = Shape::Tuck, .shapeFrom = 0.25f, .height = 0.45f, .travel = -0.2f};
const Element kDoubleBackTuck{.flips = -2, .shape = Shape::Tuck, .shapeTo = 0.9f, .height = 0.6f, .travel = -0.1f};
const Element kBackPike{.flips = -1, .shape = Shape::Pike, .height = 0.45f, .travel = -0.1f};
const Element kFullTwist{.flips = -1, .twists = 1, .shape = Shape::Straight, .height = 0.5f, .travel = -0.12f};
const Element kDoubleBackPike{.flips = -2, .shape = Shape::Pike, .shapeTo = 0.9f, .height = 0.62f, .travel = -0.1f};
const Element kDoubleBackLayout{.flips = -2, .shape = Shape::Straight, .height = 0.66f, .travel = -0.12f};
const Element kDoubleTwist{.flips = -1, .twists = 2, .shape = Shape::Straight, .height = 0.58f, .travel = -0.12f};
const Element kArabianDoubleFront{.flips = -2, .twists = 0.5f, .twistFrom = 0.0f, .twistTo = 0.22f,
                                  .shape = Shape::Tuck, .shapeFrom = 0.2f, .shapeTo = 0.9f, .height = 0.62f,
                                  .travel = -0.2f};
const Element kTripleTwist{.flips = -1, .twists = 3, .twistFrom = 0.05f, .twistTo = 0.95f, .shape = Shape::Straight,
                           .height = 0.66f, .travel = -0.12f};

// A failed handstand falls forward out of the balance rather than stepping down.
Element FallingHandstand() {
  Element e = Failing(kHandstand, Ending::Overbalance);
  e.returns = false;
  e.hold = 0.3f;
  return e;
}

std::vector<ClipFacts> BuildClips() {
  const std::vector<ClipFacts> rows = {
      {.state = S::Stand, .name = "standing pose", .seconds = 2.0f, .loops = true, .motion = {Stand(1)}},
      {.state = S::Turn, .name = "turn", .seconds = 0.8f, .reportsStart = false, .closesWith = C::MoveEnded,
       .motion = {Turn(1, 360)}},
      {.state = S::Celebration, .name = "celebration", .seconds = 2.4f, .closesWith = C::CelebrationEnded,
       .motion = {Celebrate(1)}},
      {.state = S::Handstand, .name = "handstand", .seconds = 1.2f, .loops = true, .closesWith = C::HandstandEnded,
       .failsAs = S::FailedHandstand, .motion = {El(kHandstand)}},
      {.state = S::HandstandRoll, .name = "handstand roll", .seconds = 1.4f, .loops = true,
       .closesWith = C::MoveEnded, .failsAs = S::FailedHandstand, .motion = {El(kHandstandRoll)}},
      {.state = S::Cartwheel, .name = "cartwheel", .seconds = 1.5f, .closesWith = C::HandstandEnded,
       .failsAs = S::FailedCartwheelA, .failureVariants = 2, .motion = {El(kCartwheel)}},
      // Cartwheel, roundoff, a roll back the other way, about turn, back handspring, then to
      // the mark and a salute.
      {.state = S::Level1Routine, .name = "level 1 routine", .seconds = 9.0f, .closesWith = C::RoutineEnded,
       .motion = {El(Out(kCartwheel), 1.1f), El(Out(kRoundoff), 1.1f), El(Out(kForwardRoll), 1.0f),
                  Pivot(0.35f, 180), El(Out(kBackHandspring), 1.0f), Home(0.6f), Salute(0.6f)}},
      {.state = S::Roundoff, .name = "roundoff", .seconds = 1.4f, .closesWith = C::TurnDecision,
       .failsAs = S::FailedRoundoff, .motion = {El(kRoundoff)}},
      {.state = S::BackHandspring, .name = "back handspring", .seconds = 1.3f, .closesWith = C::TurnDecision,
       .failsAs = S::FailedBackHandspring, .motion = {El(kBackHandspring)}},
      {.state = S::BackTuck, .name = "back tuck", .seconds = 1.5f, .closesWith = C::MoveEnded,
       .motion = {El(kBackTuck)}},
      // Roundoff, back handspring into a back tuck, then facing the way back a punch front into
      // a front layout, to the mark and a salute.
      {.state = S::Level2Routine, .name = "level 2 routine", .seconds = 12.5f, .closesWith = C::RoutineEnded,
       .motion = {El(Out(kRoundoff), 1.0f), El(Out(kBackHandspring), 0.9f), El(Out(kBackTuck), 1.1f),
                  El(Out(kPunchFront), 1.0f), El(Out(kFrontLayout), 1.1f), Home(0.6f), Salute(0.6f)}},
      {.state = S::SecondHandstand, .name = "straddled handstand", .seconds = 1.2f, .loops = true,
       .closesWith = C::HandstandEnded, .motion = {El(kStraddleHandstand)}},
      {.state = S::RoundoffAlias, .name = "stepped roundoff", .seconds = 1.4f, .closesWith = C::TurnDecision,
       .motion = {El(kRoundoff)}},
      {.state = S::PunchFront, .name = "punch front", .seconds = 1.6f, .closesWith = C::MoveEnded,
       .motion = {El(kPunchFront)}},
      {.state = S::FrontLayout, .name = "front layout", .seconds = 1.7f, .closesWith = C::MoveEnded,
       .motion = {El(kFrontLayout)}},
      {.state = S::ArabianFront, .name = "arabian front", .seconds = 1.8f, .closesWith = C::MoveEnded,
       .motion = {El(kArabianFront)}},
      {.state = S::DoubleBackTuck, .name = "double back tuck", .seconds = 1.9f, .closesWith = C::MoveEnded,
       .motion = {El(kDoubleBackTuck)}},
      {.state = S::BackPike, .name = "back pike", .seconds = 1.9f, .closesWith = C::MoveEnded,
       .motion = {El(kBackPike)}},
      {.state = S::FullTwistingBackLayout, .name = "full twisting back layout", .seconds = 2.0f,
       .closesWith = C::MoveEnded, .motion = {El(kFullTwist)}},
      {.state = S::DoubleBackPike, .name = "double back pike", .seconds = 2.1f, .closesWith = C::MoveEnded,
       .motion = {El(kDoubleBackPike)}},
      {.state = S::DoubleBackLayout, .name = "double back layout", .seconds = 2.2f, .closesWith = C::MoveEnded,
       .motion = {El(kDoubleBackLayout)}},
      {.state = S::DoubleTwistingBackLayout, .name = "double twisting back layout", .seconds = 2.3f,
       .closesWith = C::MoveEnded, .motion = {El(kDoubleTwist)}},
      {.state = S::ArabianDoubleFront, .name = "arabian double front", .seconds = 2.3f,
       .closesWith = C::TurnDecision, .motion = {El(kArabianDoubleFront)}},
      {.state = S::TripleTwistingBackLayout, .name = "triple twisting back layout", .seconds = 2.5f,
       .closesWith = C::MoveEnded, .motion = {El(kTripleTwist)}},
      {.state = S::FailedHandstand, .name = "failed handstand", .seconds = 1.6f, .closesWith = C::MoveEnded,
       .failureOf = S::Handstand, .failureOfWithRoll = S::HandstandRoll, .motion = {El(FallingHandstand())}},
      {.state = S::FailedCartwheelA, .name = "overbalanced cartwheel", .seconds = 1.7f,
       .closesWith = C::HandstandEnded, .failureOf = S::Cartwheel,
       .motion = {El(Failing(kCartwheel, Ending::Overbalance))}},
      {.state = S::FailedCartwheelB, .name = "collapsed cartwheel", .seconds = 1.8f,
       .closesWith = C::HandstandEnded, .failureOf = S::Cartwheel,
       .motion = {El(Failing(kCartwheel, Ending::Collapse))}},
      {.state = S::FailedBackHandspring, .name = "failed back handspring", .seconds = 1.6f,
       .closesWith = C::TurnDecision, .failureOf = S::BackHandspring,
       .motion = {El(Failing(kBackHandspring, Ending::Sit))}},
      {.state = S::FailedRoundoff, .name = "failed roundoff", .seconds = 1.6f, .closesWith = C::TurnDecision,
       .failureOf = S::Roundoff, .motion = {El(Failing(kRoundoff, Ending::Stumble))}},
      // Walks on to the mark and salutes, then waits for the first touch.
      {.state = S::Entrance, .name = "entrance", .seconds = 2.0f,
       .motion = {Walk(2.6f, 1.4f), Stand(0.3f), Salute(1)}},
  };
  std::vector<ClipFacts> table(rows.size());
  for (const ClipFacts& row : rows) table.at(Value(row.state)) = row;
  return table;
}

const std::vector<ClipFacts>& Table() {
  static const std::vector<ClipFacts> table = BuildClips();
  return table;
}

const std::vector<TournamentRoutine>& Routines() {
  static const std::vector<TournamentRoutine> routines = {
      {1, {S::Level1Routine}},
      {2, {S::Level2Routine}},
      {3, {S::DoubleBackTuck, S::BackPike, S::FullTwistingBackLayout}},
      {4, {S::DoubleBackPike, S::DoubleBackLayout, S::DoubleTwistingBackLayout}},
      {5, {S::ArabianDoubleFront, S::Turn, S::TripleTwistingBackLayout}},
  };
  return routines;
}

}  // namespace

std::span<const ClipFacts> Clips() { return Table(); }

const ClipFacts* FindClip(ClipState state) {
  const int i = Value(state);
  return i >= 0 && i < static_cast<int>(Table().size()) ? &Table()[i] : nullptr;
}

bool IsFailureState(ClipState state) {
  const ClipFacts* clip = FindClip(state);
  return clip && clip->failureOf != S::None;
}

ClipState FailedMoveState(ClipState failureState, bool handstandRollUnlocked) {
  const ClipFacts* clip = FindClip(failureState);
  if (!clip) return S::None;
  if (handstandRollUnlocked && clip->failureOfWithRoll != S::None) return clip->failureOfWithRoll;
  return clip->failureOf;
}

const TournamentRoutine* RoutineFor(int level) {
  for (const TournamentRoutine& r : Routines())
    if (r.level == level) return &r;
  return nullptr;
}
