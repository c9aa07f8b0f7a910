// The gymnast's body: one closed skin over every bone but the face's pieces, bending at the joints
// without tearing, the outfit painted on its parts, eyes that shut and a ponytail that trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "render/body_mesh.h"
#include "render/mesh_data.h"
#include "render/motion.h"
#include "render/rig.h"

namespace {

using namespace render;
using platform::Mat4;
using platform::Vec3;

Vec3 At(const Vertex& v) { return {v.px, v.py, v.pz}; }

bool OnHead(const Vertex& v) { return MainBone(v) == kHead || MainBone(v) == kEyes || MainBone(v) == kHair; }

// Where a vertex goes in `pose`, skinned as the shader skins it.
Vec3 Posed(const std::array<Mat4, kBoneCount>& unbind, const Skeleton& s, const Vertex& v) {
  const float w = OtherWeight(v);
  const Mat4 m = s.bones[MainBone(v)] * unbind[MainBone(v)] * (1 - w) + s.bones[OtherBone(v)] * unbind[OtherBone(v)] * w;
  return Vec3(m * glm::vec4(At(v), 1));
}

TEST(BodyMesh, OneClosedSkinThatBendsAtTheJointsWithoutTearing) {
  for (Figure f : {Figure::Male, Figure::Female, Figure::Spectator}) {
    SCOPED_TRACE(static_cast<int>(f));
    const BodyBuild& b = BuildOf(f);
    MeshData m;
    BuildBodyMesh(b, m, 1);
    ASSERT_FALSE(m.indices.empty());
    // Welded by position, every edge of the skin has a triangle on either side (where two sheets
    // of the surface touch, two on each): only the face's and the hair's own pieces, on the head,
    // have open edges.
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](const Vertex& v) {
      auto q = [](float x) { return std::lround(x * 1e5f); };
      return ids.emplace(std::make_tuple(q(v.px), q(v.py), q(v.pz)), static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    std::map<std::pair<int, int>, bool> headEdge;
    for (size_t t = 0; t < m.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        const Vertex &a = m.vertices[m.indices[t + k]], &c = m.vertices[m.indices[t + (k + 1) % 3]];
        const int i = id(a), j = id(c);
        const std::pair<int, int> e(std::min(i, j), std::max(i, j));
        edges[e]++;
        headEdge[e] = OnHead(a) && OnHead(c);
      }
    int open = 0;
    for (const auto& [e, n] : edges)
      if (n % 2 && !headEdge[e]) ++open;
    EXPECT_EQ(open, 0) << "edges of the skin without a triangle on both sides";

    // Each joint's crease is weighted to both its bones.
    const std::pair<Bone, Bone> joints[] = {{kChest, kUpperArmL}, {kUpperArmR, kForearmR}, {kForearmL, kHandL},
                                            {kPelvis, kThighR},  {kThighL, kShinL},        {kShinR, kFootR},
                                            {kChest, kNeck}};
    for (auto [p, c] : joints) {
      const bool blended = std::any_of(m.vertices.begin(), m.vertices.end(), [&](const Vertex& v) {
        const int a = MainBone(v), o = OtherBone(v);
        return OtherWeight(v) > 0.2f && ((a == p && o == c) || (a == c && o == p));
      });
      EXPECT_TRUE(blended) << "bones " << p << " and " << c;
    }

    // Deeply bent knees, elbows, hips and shoulders stretch no edge of the skin to six times its
    // length (the folds of the seat and the armpits stretch most, about four times; a vertex left
    // on the wrong bone goes many times further).
    Pose pose = BindPose();
    for (int s = 0; s < 2; ++s) {
      pose.knee[s] = 125, pose.elbow[s] = 120, pose.hipFlex[s] = 100, pose.shoulderFlex[s] = 160;
      pose.shoulderAbd[s] = 10;
    }
    const Skeleton bent = Evaluate(b, pose);
    const auto unbind = Unbind(b);
    float worst = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        const Vertex &a = m.vertices[m.indices[t + k]], &c = m.vertices[m.indices[t + (k + 1) % 3]];
        const float rest = glm::length(At(a) - At(c));
        if (rest < 1e-3f) continue;
        worst = std::max(worst, glm::length(Posed(unbind, bent, a) - Posed(unbind, bent, c)) / rest);
      }
    EXPECT_LT(worst, 6.f);
  }
}

// The slot most of a bone's surface is drawn in.
Slot SlotOf(const MeshData& m, Bone bone) {
  std::map<int, float> area;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vertex& v = m.vertices[m.indices[t]];
    if (MainBone(v) == bone)
      area[v.slot] += glm::length(glm::cross(At(m.vertices[m.indices[t + 1]]) - At(v), At(m.vertices[m.indices[t + 2]]) - At(v)));
  }
  return static_cast<Slot>(std::max_element(area.begin(), area.end(), [](auto a, auto c) {
                             return a.second < c.second;
                           })->first);
}

TEST(BodyMesh, TheOutfitCoversTheTrunkTheSkinTheLimbsAndAPatternPicksTopOrBottom) {
  struct Case {
    Figure figure;
    Slot chest, pelvis, thigh, hand, foot;
  };
  const Case cases[] = {
      {Figure::Female, Slot::Top, Slot::Bottom, Slot::Main, Slot::Main, Slot::Main},
      {Figure::Male, Slot::Top, Slot::Bottom, Slot::Main, Slot::Main, Slot::Main},
      // A spectator's shirt is the main colour, its skin the second; trousers and shoes are fixed.
      {Figure::Spectator, Slot::Main, Slot::Fixed, Slot::Fixed, Slot::Second, Slot::Fixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.figure));
    MeshData m;
    BuildBodyMesh(BuildOf(c.figure), m, 1);
    EXPECT_EQ(SlotOf(m, kChest), c.chest);
    EXPECT_EQ(SlotOf(m, kPelvis), c.pelvis);
    EXPECT_EQ(SlotOf(m, kThighL), c.thigh);
    EXPECT_EQ(SlotOf(m, kHandR), c.hand);
    EXPECT_EQ(SlotOf(m, kFootL), c.foot);
    EXPECT_EQ(SlotOf(m, kNeck), c.figure == Figure::Spectator ? Slot::Second : Slot::Main);
    if (c.figure == Figure::Spectator) continue;
    // The top part above the bottom one, a trim of its own colour along the edges, and a band
    // of a darker shade across the top.
    double topY = 0, bottomY = 0;
    int tops = 0, bottoms = 0, trim = 0, band = 0;
    for (const Vertex& v : m.vertices) {
      if (v.slot == static_cast<uint8_t>(Slot::Top) && MainBone(v) != kHair) topY += v.py, ++tops, band += v.r < 200;
      if (v.slot == static_cast<uint8_t>(Slot::Bottom)) bottomY += v.py, ++bottoms;
      if (v.slot == static_cast<uint8_t>(Slot::Fixed) && v.r > 230 && v.b > 215 && MainBone(v) <= kFootR) ++trim;
    }
    ASSERT_GT(tops, 50);
    ASSERT_GT(bottoms, 50);
    EXPECT_GT(topY / tops, bottomY / bottoms + 0.05);
    EXPECT_GT(trim, 20);
    EXPECT_GT(band, 20);
  }
}

TEST(Face, TheEyesShutWhenSheBlinksAndStayOpenMostOfTheTime) {
  const BodyBuild& b = BuildOf(Figure::Female);
  MeshData m;
  BuildBodyMesh(b, m, 1);
  const auto unbind = Unbind(b);
  auto eyeHeight = [&](float blink) {
    Pose p = BindPose();
    p.blink = blink;
    const Skeleton s = Evaluate(b, p);
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex& v : m.vertices)
      if (MainBone(v) == kEyes) {
        const float y = Posed(unbind, s, v).y;
        lo = std::min(lo, y), hi = std::max(hi, y);
      }
    return hi - lo;
  };
  ASSERT_GT(eyeHeight(0), 0.008f);
  EXPECT_LT(eyeHeight(1), eyeHeight(0) * 0.15f);
  int open = 0, shut = 0;
  for (int i = 0; i < 2000; ++i) {
    const float blink = Blink(static_cast<float>(i) * 0.01f);
    open += blink == 0;
    shut += blink > 0.9f;
  }
  EXPECT_GT(open, 1800);
  EXPECT_GT(shut, 4);
}

TEST(Hair, ThePonytailHangsStillAndTrailsAsTheHeadMoves) {
  const BodyBuild& b = BuildOf(Figure::Female);
  const Pose still{};  // upright
  Pose p = still;
  SwingHair(b, p, still, 0.1f);
  EXPECT_NEAR(p.hairSwing[0], 0, 0.01f);
  EXPECT_NEAR(p.hairSwing[1], 0, 0.01f);
  // Nor does breathing swing it (a still screen in slowed time would keep drawing it again).
  p = IdlePose(b, 1.f);
  SwingHair(b, p, IdlePose(b, 0.9f), 0.1f);
  Pose breathing = IdlePose(b, 1.f);
  SwingHair(b, breathing, breathing, 0.1f);
  EXPECT_NEAR(p.hairSwing[0], breathing.hairSwing[0], 0.01f);
  // Dropping onto the floor, the hair is left above: it swings up behind her.
  Pose above = still;
  above.centre.y += 0.15f;
  SwingHair(b, p, above, 0.1f);
  EXPECT_GT(p.hairSwing[0], 10);
  // Turning to her right, the back of her head goes left: the hair trails to her right.
  Pose turned = still;
  turned.orientation = glm::angleAxis(glm::radians(40.f), Vec3(0, 1, 0));
  p = turned;
  SwingHair(b, p, still, 0.1f);
  EXPECT_GT(p.hairSwing[1], 4);
  // Upside down it falls towards the floor, past its hang, within its reach.
  Pose inverted = still;
  inverted.orientation = glm::angleAxis(glm::radians(180.f), Vec3(1, 0, 0));
  p = inverted;
  SwingHair(b, p, inverted, 0.1f);
  EXPECT_GT(p.hairSwing[0], 20);
  EXPECT_LE(p.hairSwing[0], 60);
}

}  // namespace
