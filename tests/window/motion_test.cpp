// The gymnast's motions, measured on the posed skeleton: how far each clip turns the body over
// and about its long axis, the body's shape in flight, where the hands and head are, and that
// every clip starts and ends standing on the mark so that clips follow each other without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "render/body_mesh.h"
#include "render/mesh_data.h"
#include "render/motion.h"
#include "render/rig.h"

namespace {

using namespace render;
using platform::Vec3;

constexpr float kPi = 3.14159265f;

struct Sample {
  Pose pose;
  Skeleton sk;
};

Sample At(const BodyBuild& b, int state, float t) {
  Sample s;
  s.pose = GymnastPose(b, state, t);
  s.sk = Evaluate(b, s.pose);
  return s;
}

Vec3 Axis(const Sample& s, Bone bone, Vec3 local) { return glm::normalize(glm::mat3(s.sk.bones[bone]) * local); }
Vec3 Point(const Sample& s, Bone bone) { return BonePoint(s.sk, bone, {0, 0, 0}); }

// Signed turns of the torso over the lateral axis (forward positive) and about its own long
// axis, summed over the clip between t0 and t1.
struct Turns {
  float flips = 0, twists = 0;
};
Turns Measure(const BodyBuild& b, int state, float t0 = 0, float t1 = 1) {
  constexpr int kSteps = 600;
  Turns out;
  Sample prev = At(b, state, t0);
  for (int i = 1; i <= kSteps; ++i) {
    const Sample cur = At(b, state, t0 + (t1 - t0) * i / kSteps);
    const Vec3 u0 = Axis(prev, kChest, {0, 1, 0}), u1 = Axis(cur, kChest, {0, 1, 0});
    // Over: the up axis turning in the plane of travel (y, z).
    float d = std::atan2(u1.z, u1.y) - std::atan2(u0.z, u0.y);
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    if (std::hypot(u0.y, u0.z) > 0.3f && std::hypot(u1.y, u1.z) > 0.3f) out.flips += d;
    // About the long axis: the chest's front turning around the up axis.
    const Vec3 f0 = Axis(prev, kChest, {0, 0, 1}), f1 = Axis(cur, kChest, {0, 0, 1});
    const Vec3 p0 = glm::normalize(f0 - u1 * glm::dot(f0, u1));
    float a = std::atan2(glm::dot(glm::cross(p0, f1), u1), glm::dot(p0, f1));
    out.twists += a;
    prev = cur;
  }
  out.flips /= 2 * kPi;
  out.twists /= 2 * kPi;
  return out;
}

// The time of the highest body centre.
float Apex(const BodyBuild& b, int state) {
  float best = 0, when = 0;
  for (int i = 0; i <= 200; ++i) {
    const float t = i / 200.f;
    const float y = GymnastPose(b, state, t).centre.y;
    if (y > best) best = y, when = t;
  }
  return when;
}

float Degrees(Vec3 a, Vec3 b) { return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f))); }

// Bend of the knee and of the hip, from the bones' directions (0 straight).
float KneeBend(const Sample& s) { return Degrees(Axis(s, kThighL, {0, -1, 0}), Axis(s, kShinL, {0, -1, 0})); }
float HipBend(const Sample& s) { return Degrees(Axis(s, kChest, {0, 1, 0}), -Axis(s, kThighL, {0, -1, 0})); }

const BodyBuild& Female() { return BuildOf(Figure::Female); }

struct Salto {
  int state;
  float flips;   // + forward
  float twists;  // either direction
  Shape shape;
};

void PrintTo(const Salto& s, std::ostream* os) {
  *os << "state " << s.state << ", " << s.flips << " flips, " << s.twists << " twists";
}

class Saltos : public ::testing::TestWithParam<Salto> {};

TEST_P(Saltos, TurnOverAndAboutTheLongAxisAsNamedInTheirShape) {
  const Salto c = GetParam();
  const Turns turns = Measure(Female(), c.state);
  EXPECT_NEAR(turns.flips, c.flips, 0.15f) << "state " << c.state;
  EXPECT_NEAR(std::fabs(turns.twists), c.twists, 0.15f) << "state " << c.state;

  const Sample apex = At(Female(), c.state, Apex(Female(), c.state));
  const float lowest = LowestPoint(Female(), apex.sk);
  EXPECT_GT(lowest, 0.2f) << "state " << c.state << " should be high in the air at its apex";
  switch (c.shape) {
    case Shape::Tuck:
      EXPECT_GT(KneeBend(apex), 90) << "tucked knees, state " << c.state;
      EXPECT_GT(HipBend(apex), 80) << "state " << c.state;
      break;
    case Shape::Pike:
      EXPECT_LT(KneeBend(apex), 25) << "straight legs in a pike, state " << c.state;
      EXPECT_GT(HipBend(apex), 80) << "folded at the hips, state " << c.state;
      break;
    default:
      EXPECT_LT(KneeBend(apex), 25) << "a layout stays straight, state " << c.state;
      EXPECT_LT(HipBend(apex), 30) << "a layout stays straight, state " << c.state;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, Saltos,
                         ::testing::Values(Salto{9, -1, 0, Shape::Tuck}, Salto{13, 1, 0, Shape::Tuck},
                                           Salto{14, 1, 0, Shape::Straight}, Salto{16, -2, 0, Shape::Tuck},
                                           Salto{17, -1, 0, Shape::Pike}, Salto{18, -1, 1, Shape::Straight},
                                           Salto{19, -2, 0, Shape::Pike}, Salto{20, -2, 0, Shape::Straight},
                                           Salto{21, -1, 2, Shape::Straight}, Salto{23, -1, 3, Shape::Straight}),
                         [](const ::testing::TestParamInfo<Salto>& info) {
                           return "State" + std::to_string(info.param.state);
                         });

// Which way the body turns over at t, for the body itself: + face first (a front), - back first.
float BodySense(int state, float t) {
  const Sample a = At(Female(), state, t), b = At(Female(), state, t + 0.004f);
  const glm::mat3 r0 = glm::mat3(a.sk.bones[kChest]), r1 = glm::mat3(b.sk.bones[kChest]);
  const glm::mat3 d = r1 * glm::transpose(r0);
  const Vec3 axis(d[1][2] - d[2][1], d[2][0] - d[0][2], d[0][1] - d[1][0]);  // rotation axis, scaled
  return glm::dot(axis, glm::normalize(r0 * Vec3(1, 0, 0)));
}

// The first moment after `from` when the body stands upright again.
float UprightAfter(int state, float from) {
  for (int i = static_cast<int>(from * 200); i <= 200; ++i)
    if (Axis(At(Female(), state, i / 200.f), kChest, {0, 1, 0}).y > 0.9f) return i / 200.f;
  return 1;
}

TEST(Motions, ArabiansHalfTwistEarlyIntoAFrontAndLandFacingBack) {
  for (int state : {15, 22}) {
    const float apex = Apex(Female(), state);
    // Backwards off the floor, the half twist done by the apex...
    EXPECT_LT(BodySense(state, 0.34f), 0) << state;
    EXPECT_NEAR(std::fabs(Measure(Female(), state, 0, apex).twists), 0.5f, 0.12f) << state;
    // ...and from there the body turns over face first: a front.
    EXPECT_GT(BodySense(state, apex), 0) << state;
    EXPECT_NEAR(Measure(Female(), state).flips, state == 15 ? -1.f : -2.f, 0.15f) << state;
    // It lands facing back the way it came.
    EXPECT_LT(Axis(At(Female(), state, UprightAfter(state, apex)), kPelvis, {0, 0, 1}).z, -0.5f) << state;
  }
  // A back tuck turns over back first all the way.
  EXPECT_LT(BodySense(9, Apex(Female(), 9)), 0);
}

TEST(Motions, HandstandsHoldUpsideDownOnTheHands) {
  for (int state : {3, 11}) {
    const Sample mid = At(Female(), state, 0.5f);
    const Vec3 head = BoneTip(Female(), mid.sk, kHead), pelvis = Point(mid, kPelvis);
    const Vec3 hand = BoneTip(Female(), mid.sk, kHandL), foot = BoneTip(Female(), mid.sk, kFootL);
    EXPECT_LT(head.y, pelvis.y - 0.2f) << state;
    EXPECT_GT(foot.y, pelvis.y + 0.2f) << state;
    EXPECT_LT(hand.y, 0.03f) << "the hands carry the body, state " << state;
    // ...and come back down to stand.
    EXPECT_NEAR(Measure(Female(), state).flips, 0, 0.1f) << state;
  }
  // The second handstand is the straddled one.
  auto feetApart = [](int state) {
    const Sample mid = At(Female(), state, 0.5f);
    return glm::length(BoneTip(Female(), mid.sk, kFootL) - BoneTip(Female(), mid.sk, kFootR));
  };
  EXPECT_LT(feetApart(3), 0.15f);
  EXPECT_GT(feetApart(11), 0.3f);
}

TEST(Motions, RollsAndHandspringsTurnOverOnTheFloor) {
  struct Case {
    int state;
    float flips;
  };
  for (Case c : {Case{4, 1}, Case{5, 1}, Case{7, 1}, Case{8, -1}, Case{12, 1}}) {
    EXPECT_NEAR(Measure(Female(), c.state).flips, c.flips, 0.15f) << c.state;
    // Something always touches the floor: no flight higher than a little hop.
    for (int i = 0; i <= 50; ++i) {
      const Sample s = At(Female(), c.state, i / 50.f);
      EXPECT_LT(LowestPoint(Female(), s.sk), 0.12f) << c.state << " at " << i / 50.f;
    }
  }
}

TEST(Motions, CartwheelAndRoundoffGoSidewaysThroughTheHands) {
  for (int state : {5, 7}) {
    // The moment the body is most upside down.
    float best = 1, when = 0;
    for (int i = 0; i <= 100; ++i) {
      const float up = Axis(At(Female(), state, i / 100.f), kChest, {0, 1, 0}).y;
      if (up < best) best = up, when = i / 100.f;
    }
    const Sample inverted = At(Female(), state, when);
    EXPECT_LT(best, -0.8f) << state;
    // Sideways: the body's left-right axis lies along the way it travels (z).
    EXPECT_GT(std::fabs(Axis(inverted, kChest, {1, 0, 0}).z), 0.7f) << state;
  }
  // The roundoff lands facing back the way it came; the cartwheel does not.
  auto landingFacing = [](int state) {
    float inverted = 0;
    for (int i = 0; i <= 100; ++i)
      if (Axis(At(Female(), state, i / 100.f), kChest, {0, 1, 0}).y < -0.8f) inverted = i / 100.f;
    return Axis(At(Female(), state, UprightAfter(state, inverted)), kPelvis, {0, 0, 1}).z;
  };
  EXPECT_LT(landingFacing(7), -0.5f);
  EXPECT_GT(landingFacing(5), -0.5f);
}

TEST(Motions, FailuresEndOnTheFloorOrStumbling) {
  const float standing = GymnastPose(Female(), 0, 0).centre.y;
  for (int state : {24, 25, 26, 27}) {
    float lowest = 1;
    for (int i = 60; i <= 200; ++i) lowest = std::min(lowest, GymnastPose(Female(), state, i / 200.f).centre.y);
    EXPECT_LT(lowest, standing * 0.45f) << "state " << state << " should end up on the floor";
  }
  // The stumbling roundoff staggers on past where the roundoff lands.
  auto farthest = [](int state) {
    float far = 0;
    for (int i = 0; i <= 200; ++i) far = std::max(far, std::fabs(GymnastPose(Female(), state, i / 200.f).centre.z));
    return far;
  };
  EXPECT_GT(farthest(28), farthest(7) + 0.08f);
}

TEST(Motions, EveryClipStartsAndEndsStandingOnTheMark) {
  const Sample stand = At(Female(), 0, 0);
  for (int state : MotionStates()) {
    for (float t : {0.f, 1.f}) {
      if (state == 29 && t == 0) continue;  // the entrance walks on from the side
      const Sample s = At(Female(), state, t);
      float worst = 0;
      for (int bone = 0; bone < kBoneCount; ++bone)
        worst = std::max(worst, glm::length(Point(s, static_cast<Bone>(bone)) - Point(stand, static_cast<Bone>(bone))));
      EXPECT_LT(worst, 0.05f) << "state " << state << " at t " << t;
    }
    for (int i = 0; i <= 100; ++i)
      EXPECT_GT(LowestPoint(Female(), At(Female(), state, i / 100.f).sk), -1e-3f) << "below the floor: " << state;
  }
}

TEST(Motions, StandingTurnCelebrationAndEntrance) {
  // The standing pose stands still.
  const Pose a = GymnastPose(Female(), 0, 0.1f), b = GymnastPose(Female(), 0, 0.9f);
  EXPECT_LT(glm::length(a.centre - b.centre), 1e-4f);
  EXPECT_EQ(a.shoulderFlex[0], b.shoulderFlex[0]);
  // The turn faces about half-way and comes round to the front, upright all along.
  EXPECT_LT(Axis(At(Female(), 1, 0.5f), kPelvis, {0, 0, 1}).z, -0.8f);
  for (int i = 0; i <= 20; ++i) EXPECT_GT(Axis(At(Female(), 1, i / 20.f), kChest, {0, 1, 0}).y, 0.9f);
  // Celebration: both hands above the head through most of it.
  for (float t : {0.3f, 0.5f, 0.8f}) {
    const Sample s = At(Female(), 2, t);
    const float head = BoneTip(Female(), s.sk, kHead).y;
    EXPECT_GT(BoneTip(Female(), s.sk, kHandL).y, head) << t;
    EXPECT_GT(BoneTip(Female(), s.sk, kHandR).y, head) << t;
  }
  // The entrance walks on from well behind the mark.
  EXPECT_GT(glm::length(GymnastPose(Female(), 29, 0).centre - GymnastPose(Female(), 29, 1).centre), 1.f);
}

TEST(Motions, TournamentRoutinesChainSeveralElementsNearTheMark) {
  for (int state : {6, 10}) {
    // Several turns over, one way and the other.
    float total = 0;
    constexpr int kSteps = 1500;
    Sample prev = At(Female(), state, 0);
    float far = 0;
    for (int i = 1; i <= kSteps; ++i) {
      const Sample cur = At(Female(), state, static_cast<float>(i) / kSteps);
      const Vec3 u0 = Axis(prev, kChest, {0, 1, 0}), u1 = Axis(cur, kChest, {0, 1, 0});
      float d = std::atan2(u1.z, u1.y) - std::atan2(u0.z, u0.y);
      if (d > kPi) d -= 2 * kPi;
      if (d < -kPi) d += 2 * kPi;
      total += std::fabs(d);
      far = std::max(far, std::hypot(cur.pose.centre.x, cur.pose.centre.z));
      prev = cur;
    }
    EXPECT_GT(total / (2 * kPi), 3.5f) << state;
    EXPECT_LT(far, 0.55f) << "state " << state << " should keep to the middle of the floor";
  }
}

TEST(Motions, MaleAndFemaleBuildsDiffer) {
  const BodyBuild& m = BuildOf(Figure::Male);
  const BodyBuild& f = BuildOf(Figure::Female);
  EXPECT_GT(m.shoulderHalfWidth, f.shoulderHalfWidth * 1.1f);
  EXPECT_GT(f.hipWidth, m.hipWidth);
  EXPECT_GT(m.upperArmRadius, f.upperArmRadius);
  // Both the same height, standing on the floor.
  for (const BodyBuild* b : {&m, &f}) {
    const Sample s = At(*b, 0, 0);
    EXPECT_NEAR(LowestPoint(*b, s.sk), 0, 1e-3f);
    EXPECT_NEAR(BoneTip(*b, s.sk, kHead).y, 1.0f, 0.05f);
  }
}

}  // namespace

namespace {

// A low-detail body: at most a fifth of the triangles, every part still there, on the same bones
// and in the same place (each bone's part within a few centimetres of the full one's).
TEST(BodyMesh, TheLowDetailBodyKeepsItsPartsInPlaceWithAFifthOfTheTrianglesOrFewer) {
  for (Figure f : {Figure::Spectator, Figure::Male, Figure::Female}) {
    SCOPED_TRACE(static_cast<int>(f));
    MeshData full, low;
    BuildBodyMesh(BuildOf(f), full, 1);
    BuildBodyMesh(BuildOf(f), low, 0.2f);
    EXPECT_LE(low.indices.size() * 5, full.indices.size());
    struct Extent {
      Vec3 lo{1e9f}, hi{-1e9f};
      bool any = false;
    };
    auto extents = [](const MeshData& m) {
      std::vector<Extent> e(kBoneCount);
      for (const Vertex& v : m.vertices) {
        Extent& x = e[MainBone(v)];
        x.lo = glm::min(x.lo, Vec3(v.px, v.py, v.pz));
        x.hi = glm::max(x.hi, Vec3(v.px, v.py, v.pz));
        x.any = true;
      }
      return e;
    };
    const std::vector<Extent> a = extents(full), b = extents(low);
    for (int bone = 0; bone < kBoneCount; ++bone) {
      ASSERT_EQ(a[bone].any, b[bone].any) << "bone " << bone;
      if (!a[bone].any) continue;
      EXPECT_LT(glm::length(a[bone].lo - b[bone].lo), 0.03f) << "bone " << bone;
      EXPECT_LT(glm::length(a[bone].hi - b[bone].hi), 0.03f) << "bone " << bone;
    }
  }
}

}  // namespace
