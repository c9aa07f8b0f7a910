#pragma once
// The articulated human figure: its bones, body builds, a pose as joint angles, and the
// skeleton a pose gives. Model space: y up, +z the way the figure faces, +x its right,
// feet on y 0, one unit tall.
#include <array>

#include "platform/math.h"
#include "render/mesh_data.h"

namespace render {

enum Bone : int {
  kPelvis,
  kChest,
  kNeck,
  kHead,
  kUpperArmL,
  kForearmL,
  kHandL,
  kUpperArmR,
  kForearmR,
  kHandR,
  kThighL,
  kShinL,
  kFootL,
  kThighR,
  kShinR,
  kFootR,
  kEyes,  // the eyes on the head, closed by squashing them (Pose::blink)
  kHair,  // the ponytail, swung from the back of the head (Pose::hairSwing)
  kBoneCount
};

enum class Figure { Male, Female, Spectator };

// Proportions of a body, in units of its height.
struct BodyBuild {
  Figure figure;
  float hipHalfWidth, shoulderHalfWidth;
  float spine, neck, headRadius;
  float upperArm, forearm, hand;
  float thigh, shin, ankleHeight, footLength;
  float upperArmRadius, forearmRadius, thighRadius, shinRadius;
  float chestWidth, waistWidth, hipWidth, chestDepth;
  // Height of the pelvis joint when standing straight.
  float StandingPelvisHeight() const { return ankleHeight + shin + thigh + 0.02f; }
  // In the head's space: the middle of the eyes' line (the eyes shut towards it), and the root
  // of the ponytail (it swings about it).
  platform::Vec3 EyeLine() const { return {0, 0.073f, 0.005f + headRadius * 0.9f}; }
  platform::Vec3 HairRoot() const { return {0, 0.065f + headRadius * 0.86f, 0.005f - headRadius * 0.78f}; }
};
const BodyBuild& BuildOf(Figure figure);

// A body's pose. Angles in degrees:
//   spineFlex + bends forward, - arches back; neckFlex + chin down;
//   hipFlex + swings the thigh forward and up; hipAbd + spreads the legs;
//   knee + bends; ankle + points the toes;
//   shoulderFlex + raises the arm forward (180 overhead); shoulderAbd + raises it sideways;
//   elbow + bends. Index 0 is the left side, 1 the right.
// `centre` is where the body's centre (a point just above the pelvis, the pivot of `orientation`)
// sits in model space.
struct Pose {
  platform::Vec3 centre{0, 0.55f, 0};
  platform::Quat orientation{1, 0, 0, 0};
  float spineFlex = 0, spineSide = 0, spineTwist = 0, neckFlex = 0;
  float hipFlex[2] = {0, 0}, hipAbd[2] = {0, 0}, knee[2] = {0, 0}, ankle[2] = {0, 0};
  float shoulderFlex[2] = {0, 0}, shoulderAbd[2] = {0, 0}, elbow[2] = {0, 0};
  // 0 eyes open, 1 shut; the ponytail's swing from its hang, degrees back (+) and to the right (+).
  float blink = 0, hairSwing[2] = {0, 0};
};

// The pose between `a` (t 0) and `b` (t 1).
Pose Blend(const Pose& a, const Pose& b, float t);

struct Skeleton {
  std::array<platform::Mat4, kBoneCount> bones;  // bone space to model space
};

// The pivot of Pose::orientation relative to the pelvis joint.
inline constexpr float kCentreAbovePelvis = 0.06f;

// Bone matrices of a pose.
Skeleton Evaluate(const BodyBuild& build, const Pose& pose);
// The lowest point of the posed body's surface (y in model space).
float LowestPoint(const BodyBuild& build, const Skeleton& skeleton);
// The y of the pose centre that puts the lowest point of the body on the floor (y 0).
float GroundedCentreY(const BodyBuild& build, Pose pose);
// A model-space point of a bone (for tests and effects): the joint end of the bone at 0.
platform::Vec3 BonePoint(const Skeleton& skeleton, Bone bone, platform::Vec3 local);
// The far end of a limb bone (knee of the thigh, wrist of the forearm, toe of the foot...).
platform::Vec3 BoneTip(const BodyBuild& build, const Skeleton& skeleton, Bone bone);

// The pose the body's surface is built in (body_mesh.h): limbs apart, so that no two of them
// merge, the arms half raised.
Pose BindPose();

}  // namespace render
