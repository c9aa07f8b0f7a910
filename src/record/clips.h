#pragma once
// The gymnast's clips, one row per value of the animator's "State": what the clip is, how long
// it plays, whether it loops, the events it sends, how a move fails and the motion drawn for it;
// beside them the tournament's fixed routines. The animator graph, the director, the clip event
// handler, the tournament and the drawn gymnast all read these tables. Pure data.
#include <span>
#include <string_view>
#include <vector>

// Values of the gymnast animator's "State" parameter.
enum class ClipState : int {
  None = -1,  // no clip: the hold-power upgrade row, or no answer
  Stand = 0,  // standing pose: the animator's entry, and a tournament's stance
  Turn = 1,   // turn before a backward move; the middle step of the level-5 routine
  Celebration = 2,
  Handstand = 3,
  HandstandRoll = 4,
  Cartwheel = 5,
  Level1Routine = 6,
  Roundoff = 7,
  BackHandspring = 8,
  BackTuck = 9,
  Level2Routine = 10,
  SecondHandstand = 11,  // alternates with Handstand while Handstand Roll is locked
  RoundoffAlias = 12,    // never requested; its turn decision counts as Roundoff
  PunchFront = 13,
  FrontLayout = 14,
  ArabianFront = 15,
  DoubleBackTuck = 16,
  BackPike = 17,
  FullTwistingBackLayout = 18,
  DoubleBackPike = 19,
  DoubleBackLayout = 20,
  DoubleTwistingBackLayout = 21,
  ArabianDoubleFront = 22,
  TripleTwistingBackLayout = 23,
  FailedHandstand = 24,  // failed Handstand or Handstand Roll
  FailedCartwheelA = 25,
  FailedCartwheelB = 26,
  FailedBackHandspring = 27,
  FailedRoundoff = 28,
  Entrance = 29,
};

// Codes the clips send to AnimationEvents::Transition. Any other code is a state number: the
// clip leads straight into that state.
enum class ClipCode : int {
  None = -1,  // sends nothing
  MoveEnded = 0,
  TurnDecision = 1,
  HandstandEnded = 100,  // a handstand or the Cartwheel ended
  Started = 101,
  RoutineEnded = 200,      // a tournament routine danced as one clip ended
  CelebrationEnded = 300,
};

// The integer the animator and the event handler carry.
constexpr int Value(ClipState s) { return static_cast<int>(s); }
constexpr int Value(ClipCode c) { return static_cast<int>(c); }

// The drawn gymnast's motions as parameters: every clip is a list of segments (standing,
// walking, turning, celebrating, and elements: a take-off, a rotation with a number of flips
// and twists in a body shape, a landing or a failure, and a recovery back to the mark). The
// renderer turns them into poses.
namespace motion {

// What carries the body through an element's rotation.
enum class Support : unsigned char {
  Air,    // a salto: jump, fly, land
  Hands,  // over the hands: handstands, cartwheels, handsprings
  Roll,   // along the back: a forward roll
};

// The body shape held in the middle of the rotation.
enum class Shape : unsigned char { Straight, Tuck, Pike, Arch, Straddle };

// How an element ends.
enum class Ending : unsigned char {
  Land,         // stick it, present, recover
  Stumble,      // stagger a few steps, then recover
  Sit,          // drop to the floor, then get up
  Overbalance,  // the rotation carries on a quarter turn to the floor, then get up
  Collapse,     // the arms give way half-way through, to the floor, then get up
};

// One element. Lengths in body heights, angles in degrees, turns in whole turns.
struct Element {
  Support support = Support::Air;
  float flips = 0;           // saltos: + forward (head leads forward), - backward
  float twists = 0;          // turns about the long axis during the rotation
  float twistFrom = 0.08f;   // part of the rotation over which the twist happens
  float twistTo = 0.92f;
  float bodyYaw = 0;         // the body turned sideways during the rotation (90: a cartwheel)
  float endYaw = 0;          // facing change at the landing (180: a roundoff)
  Shape shape = Shape::Straight;
  float shapeFrom = 0;       // part of the rotation in which the shape is held
  float shapeTo = 1;
  float height = 0;          // flight apex above the take-off
  float travel = 0;          // along the facing; negative backward
  float hold = 0;            // part of the rotation held at its middle (handstands)
  bool returns = false;      // the rotation comes back the way it went (a handstand stepped down)
  Ending ending = Ending::Land;
  bool stayOut = false;      // keep the travel and the new facing (inside a routine)
};

enum class SegmentKind : unsigned char {
  Stand,      // the neutral pose
  Walk,       // `amount` body heights forward (negative: backward)
  Turn,       // a pirouette of `amount` degrees on the toes
  Pivot,      // a quick turn of `amount` degrees on both feet
  Celebrate,  // both arms up, bouncing
  Salute,     // one arm raised to the judges
  Element,
  Home,       // walk back to the mark and face the front again
};

struct Segment {
  SegmentKind kind = SegmentKind::Stand;
  float share = 1;  // length relative to the other segments of its clip
  float amount = 0;
  Element element{};
};

}  // namespace motion

// One clip. Its events fire at time 0 (the start report) and at its last frame (the closing code).
struct ClipFacts {
  ClipState state = ClipState::None;
  std::string_view name;
  float seconds = 1;
  bool loops = false;                     // an unchanged "State" at the end restarts it
  bool reportsStart = true;               // sends ClipCode::Started at time 0
  ClipCode closesWith = ClipCode::None;   // sent at the last frame
  // A move that can fail: the failure clip it becomes while failures are armed, drawn uniformly
  // from `failureVariants` consecutive states.
  ClipState failsAs = ClipState::None;
  int failureVariants = 1;
  // A failure clip: the move that failed, and instead once the Handstand Roll is unlocked.
  ClipState failureOf = ClipState::None;
  ClipState failureOfWithRoll = ClipState::None;
  std::vector<motion::Segment> motion;
};

// Every clip, indexed by its state (0..29).
std::span<const ClipFacts> Clips();
// The row of a state; nullptr for a value with no clip.
const ClipFacts* FindClip(ClipState state);

bool IsFailureState(ClipState state);
// The move a failure state stands for; ClipState::None for any other state.
ClipState FailedMoveState(ClipState failureState, bool handstandRollUnlocked);

// A level's tournament routine: the clips requested one after the other. A step whose clip
// reports no start (the turn) is left for the next step at the first event after its request.
struct TournamentRoutine {
  int level = 0;
  std::vector<ClipState> steps;
};
// The routine of a level; nullptr for a level without one.
const TournamentRoutine* RoutineFor(int level);
