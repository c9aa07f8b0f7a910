#pragma once
// The gymnast's motions as data for one generator: every clip is a list of segments (standing,
// walking, turning, celebrating, and elements: a take-off, a rotation with a number of flips and
// twists in a body shape, a landing or a failure, and a recovery back to the mark).
#include <vector>

#include "render/rig.h"

namespace render {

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

// A clip's motion: the animator state it draws and its segments in order.
struct Motion {
  int state = 0;
  std::vector<Segment> segments;
};

// The motion of an animator state; the standing pose for a state without one.
const Motion& MotionFor(int state);
// Every state the table gives a motion.
std::vector<int> MotionStates();

// The pose of a gymnast at normalised time t (0..1) of the clip of `state`.
Pose GymnastPose(const BodyBuild& build, int state, float t);
// The pose of a motion at normalised time t.
Pose MotionPose(const BodyBuild& build, const Motion& motion, float t);
// A relaxed, breathing stance (the character selection), at `seconds` of scene time.
Pose IdlePose(const BodyBuild& build, float seconds);
// An audience figure: state 0 stands still, 1 cheers; `seconds` into the state, `seed` 0..1
// varies the rhythm between figures.
Pose FigurePose(const BodyBuild& build, int state, float seconds, float seed);

}  // namespace render
