#pragma once
// The gymnast's motions: one generator that turns the clip table's motion parameters (segments
// of standing, walking, turning, celebrating and elements) into poses.
#include <span>
#include <vector>

#include "record/clips.h"
#include "render/rig.h"

namespace render {

// The motion parameters live with the clip table.
using motion::Element;
using motion::Ending;
using motion::Segment;
using motion::SegmentKind;
using motion::Shape;
using motion::Support;

// A clip's motion: its segments in order.
using Motion = std::span<const Segment>;

// The motion of an animator state; the standing pose's for a state without one.
Motion MotionFor(int state);
// Every state the table gives a motion.
std::vector<int> MotionStates();

// The pose of a gymnast at normalised time t (0..1) of the clip of `state`.
Pose GymnastPose(const BodyBuild& build, int state, float t);
// The pose of a motion at normalised time t.
Pose MotionPose(const BodyBuild& build, Motion motion, float t);
// A relaxed, breathing stance (the character selection), at `seconds` of scene time.
Pose IdlePose(const BodyBuild& build, float seconds);
// How shut the eyes are at `seconds` (0 open, 1 shut): a short blink every few seconds, in steps.
float Blink(float seconds);
// Swings the ponytail of `now` as it trails the head: how the head moved since `before`, `seconds`
// earlier, and how far it leans from upright.
void SwingHair(const BodyBuild& build, Pose& now, const Pose& before, float seconds);
// An audience figure: state 0 stands still, 1 cheers; `seconds` into the state, `seed` 0..1
// varies the rhythm between figures.
Pose FigurePose(const BodyBuild& build, int state, float seconds, float seed);

}  // namespace render
