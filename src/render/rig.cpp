/*
 * Turns a pose's joint angles into bone matrices and answers questions about the posed body.
 * Evaluate walks from the pelvis outwards, building each joint on its parent's finished matrix, so
 * parents must come before children. LowestPoint runs a set of spheres, built by Outline from the
 * body's proportions, through those matrices, and GroundedCentreY uses both to find the height
 * that rests the body on the floor. Bone indices and the Figure enum double as array positions, so
 * their order matters throughout.
 */
#include "render/rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

using platform::Color;
using platform::Mat4;
using platform::Quat;
using platform::Vec3;

namespace {

// With y up, a positive turn about x tips an upward bone towards +z, the front, but swings a
// hanging one to the back. Hence the minus signs on hip, shoulder and elbow flex in Evaluate, and
// none on the spine or knee.
Quat RotX(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(1, 0, 0)); }
Quat RotY(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(0, 1, 0)); }
Quat RotZ(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(0, 0, 1)); }

// The offset is in the parent's space and the rotation acts about the shifted origin, so a bone
// turns around its own joint.
Mat4 Joint(const Mat4& parent, Vec3 offset, const Quat& rot) {
  return parent * glm::translate(Mat4(1.f), offset) * glm::mat4_cast(rot);
}

// A sphere of the body's collision outline in bone space.
struct Blob {
  Bone bone;
  Vec3 at;
  float radius;
};

// A few spheres stand in for the full surface, which keeps finding the lowest point cheap.
std::vector<Blob> Outline(const BodyBuild& b) {
  std::vector<Blob> out = {
      {kPelvis, {-b.hipWidth * 0.5f, -0.02f, 0}, b.hipWidth * 0.55f},
      {kPelvis, {b.hipWidth * 0.5f, -0.02f, 0}, b.hipWidth * 0.55f},
      {kChest, {0, 0.07f, 0}, b.chestDepth * 0.9f},
      {kChest, {0, 0.17f, 0}, b.chestDepth},
      {kChest, {-b.shoulderHalfWidth, b.spine - 0.03f, 0}, b.upperArmRadius * 1.1f},
      {kChest, {b.shoulderHalfWidth, b.spine - 0.03f, 0}, b.upperArmRadius * 1.1f},
      {kHead, {0, 0.065f, 0.005f}, b.headRadius},
      {kHead, {0, 0.09f, -0.01f}, b.headRadius},
  };
  // upper + 1 and upper + 2 rely on the Bone enum listing upper arm, forearm and hand in a row;
  // the legs below do the same.
  for (Bone upper : {kUpperArmL, kUpperArmR}) {
    out.push_back({upper, {0, -b.upperArm, 0}, b.forearmRadius});
    out.push_back({static_cast<Bone>(upper + 1), {0, -b.forearm, 0}, b.forearmRadius * 0.8f});
    out.push_back({static_cast<Bone>(upper + 2), {0, -b.hand, 0}, 0.012f});
  }
  for (Bone thigh : {kThighL, kThighR}) {
    out.push_back({thigh, {0, -b.thigh * 0.5f, 0}, b.thighRadius * 0.9f});
    out.push_back({thigh, {0, -b.thigh, 0}, b.shinRadius});
    out.push_back({static_cast<Bone>(thigh + 1), {0, -b.shin, 0}, b.shinRadius * 0.65f});
    const Bone foot = static_cast<Bone>(thigh + 2);
    // Raised by its own radius, the sphere touches the sole exactly, ankleHeight below the ankle.
    out.push_back({foot, {0, -b.ankleHeight + 0.006f, -0.02f}, 0.006f});
    out.push_back({foot, {0, -b.ankleHeight + 0.006f, b.footLength * 0.78f}, 0.006f});
  }
  return out;
}

// Rows follow the order of Figure, which BuildOf uses as the index, and values follow the order of
// BodyBuild's fields.
const BodyBuild kBuilds[3] = {
    // Male: broad shoulders, narrow hips, thicker limbs.
    {Figure::Male, 0.052f, 0.118f, 0.245f, 0.048f, 0.060f, 0.158f, 0.142f, 0.068f, 0.232f, 0.222f, 0.036f,
     0.095f, 0.036f, 0.027f, 0.052f, 0.036f, 0.104f, 0.078f, 0.080f, 0.060f},
    // Female: narrower shoulders, wider hips, slimmer limbs.
    {Figure::Female, 0.056f, 0.096f, 0.240f, 0.050f, 0.058f, 0.150f, 0.135f, 0.064f, 0.236f, 0.226f, 0.035f,
     0.088f, 0.029f, 0.022f, 0.047f, 0.032f, 0.084f, 0.064f, 0.088f, 0.054f},
    // Spectator: an ordinary build.
    {Figure::Spectator, 0.056f, 0.108f, 0.245f, 0.048f, 0.062f, 0.155f, 0.140f, 0.066f, 0.232f, 0.222f, 0.036f,
     0.095f, 0.036f, 0.028f, 0.054f, 0.038f, 0.100f, 0.090f, 0.090f, 0.066f},
};

}  // namespace

const BodyBuild& BuildOf(Figure figure) { return kBuilds[static_cast<int>(figure)]; }

// `t` is not clamped. Joint angles mix linearly without wrapping, so 350 to 10 passes through 180,
// while the orientation takes the shorter arc.
Pose Blend(const Pose& a, const Pose& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  Pose p;
  p.centre = a.centre + (b.centre - a.centre) * t;
  p.orientation = glm::slerp(a.orientation, b.orientation, t);
  p.spineFlex = mix(a.spineFlex, b.spineFlex);
  p.spineSide = mix(a.spineSide, b.spineSide);
  p.spineTwist = mix(a.spineTwist, b.spineTwist);
  p.neckFlex = mix(a.neckFlex, b.neckFlex);
  for (int s = 0; s < 2; ++s) {
    p.hipFlex[s] = mix(a.hipFlex[s], b.hipFlex[s]);
    p.hipAbd[s] = mix(a.hipAbd[s], b.hipAbd[s]);
    p.knee[s] = mix(a.knee[s], b.knee[s]);
    p.ankle[s] = mix(a.ankle[s], b.ankle[s]);
    p.shoulderFlex[s] = mix(a.shoulderFlex[s], b.shoulderFlex[s]);
    p.shoulderAbd[s] = mix(a.shoulderAbd[s], b.shoulderAbd[s]);
    p.elbow[s] = mix(a.elbow[s], b.elbow[s]);
    p.hairSwing[s] = mix(a.hairSwing[s], b.hairSwing[s]);
  }
  p.blink = mix(a.blink, b.blink);
  return p;
}

Skeleton Evaluate(const BodyBuild& b, const Pose& p) {
  Skeleton s;
  auto& m = s.bones;
  // Read from the right: the pelvis is put 0.06 below the centre, then turned about the centre,
  // then moved into place. An upright pose with its centre at 0.55 has its pelvis at 0.49.
  m[kPelvis] = glm::translate(Mat4(1.f), p.centre) * glm::mat4_cast(p.orientation) *
               glm::translate(Mat4(1.f), Vec3(0, -kCentreAbovePelvis, 0));
  // The twist applies first, about the spine's own axis, then the sideways lean, then the forward
  // bend.
  m[kChest] = Joint(m[kPelvis], {0, 0.04f, 0}, RotX(p.spineFlex) * RotZ(p.spineSide) * RotY(p.spineTwist));
  // The neck and the head take half the bend each: 30 degrees become 15 at either joint.
  m[kNeck] = Joint(m[kChest], {0, b.spine, 0}, RotX(p.neckFlex * 0.5f));
  m[kHead] = Joint(m[kNeck], {0, b.neck, 0}, RotX(p.neckFlex * 0.5f));
  const Vec3 eyes = b.EyeLine(), root = b.HairRoot();
  // Squashes in height about the eye line, not the head's origin, so the eyes shut in place. The
  // floor of 0.08 keeps the matrix invertible when blink is 1.
  m[kEyes] = m[kHead] * glm::translate(Mat4(1.f), eyes) *
             glm::scale(Mat4(1.f), Vec3(1, std::max(0.08f, 1 - std::clamp(p.blink, 0.f, 1.f)), 1)) *
             glm::translate(Mat4(1.f), -eyes);
  // Shifting back by the root keeps this matrix working on points in head space: with no swing it
  // equals the head's.
  m[kHair] = Joint(m[kHead], root, RotX(p.hairSwing[0]) * RotZ(p.hairSwing[1])) * glm::translate(Mat4(1.f), -root);
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? -1.f : 1.f;  // left is -x
    const Bone upper = side == 0 ? kUpperArmL : kUpperArmR;
    m[upper] = Joint(m[kChest], {sign * b.shoulderHalfWidth, b.spine - 0.03f, 0},
                     RotZ(sign * p.shoulderAbd[side]) * RotX(-p.shoulderFlex[side]));
    m[upper + 1] = Joint(m[upper], {0, -b.upperArm, 0}, RotX(-p.elbow[side]));
    // The identity rotation: a pose has no wrist angle, so the hand stays in line with the
    // forearm.
    m[upper + 2] = Joint(m[upper + 1], {0, -b.forearm, 0}, Quat(1, 0, 0, 0));
    const Bone thigh = side == 0 ? kThighL : kThighR;
    m[thigh] = Joint(m[kPelvis], {sign * b.hipHalfWidth, -0.02f, 0},
                     RotZ(sign * p.hipAbd[side]) * RotX(-p.hipFlex[side]));
    m[thigh + 1] = Joint(m[thigh], {0, -b.thigh, 0}, RotX(p.knee[side]));
    m[thigh + 2] = Joint(m[thigh + 1], {0, -b.shin, 0}, RotX(p.ankle[side]));
  }
  return s;
}

Vec3 BonePoint(const Skeleton& s, Bone bone, Vec3 local) {
  return Vec3(s.bones[bone] * glm::vec4(local, 1.f));
}

Vec3 BoneTip(const BodyBuild& b, const Skeleton& s, Bone bone) {
  switch (bone) {
    case kUpperArmL:
    case kUpperArmR: return BonePoint(s, bone, {0, -b.upperArm, 0});
    case kForearmL:
    case kForearmR: return BonePoint(s, bone, {0, -b.forearm, 0});
    case kHandL:
    case kHandR: return BonePoint(s, bone, {0, -b.hand, 0});
    case kThighL:
    case kThighR: return BonePoint(s, bone, {0, -b.thigh, 0});
    case kShinL:
    case kShinR: return BonePoint(s, bone, {0, -b.shin, 0});
    case kFootL:
    case kFootR: return BonePoint(s, bone, {0, -b.ankleHeight, b.footLength * 0.8f});
    case kHead: return BonePoint(s, bone, {0, 0.065f + b.headRadius * 1.1f, 0});
    case kNeck: return BonePoint(s, bone, {0, b.neck, 0});
    case kChest: return BonePoint(s, bone, {0, b.spine, 0});
    // The pelvis, eyes and hair have no far end here and give their bone's origin.
    default: return BonePoint(s, bone, {0, 0, 0});
  }
}

float LowestPoint(const BodyBuild& b, const Skeleton& s) {
  // Built once per thread and figure. The key is the figure alone, so a build with other
  // proportions but the same figure would get the spheres of the first one.
  static thread_local std::vector<Blob> cache[3];
  auto& blobs = cache[static_cast<int>(b.figure)];
  if (blobs.empty()) blobs = Outline(b);
  float lowest = 1e9f;
  // Subtracting the plain radius holds because the bones used in Outline are only turned and
  // moved, never scaled.
  for (const Blob& blob : blobs) lowest = std::min(lowest, BonePoint(s, blob.bone, blob.at).y - blob.radius);
  return lowest;
}

// Moving the centre up moves the whole body by as much, so one evaluation at height 0 is enough. A
// straight male pose reaches down to -0.57 (0.06 to the pelvis, 0.51 to the soles), which gives
// 0.57.
float GroundedCentreY(const BodyBuild& b, Pose p) {
  p.centre.y = 0;
  return -LowestPoint(b, Evaluate(b, p));
}

Pose BindPose() {
  Pose p;
  p.centre = {0, 0.55f, 0};
  for (int s = 0; s < 2; ++s) {
    p.shoulderAbd[s] = 55;
    p.hipAbd[s] = 9;
  }
  return p;
}

}  // namespace render
