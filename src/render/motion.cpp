#include "render/motion.h"

#include <algorithm>
#include <cmath>

namespace render {

using platform::Quat;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Quat RotX(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(1, 0, 0)); }
Quat RotY(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(0, 1, 0)); }

using K = SegmentKind;

// ---- poses ----

Pose Neutral() {
  Pose p;
  for (int s = 0; s < 2; ++s) {
    p.shoulderAbd[s] = 6;
    p.elbow[s] = 8;
  }
  return p;
}

// Both arms at these angles.
void Arms(Pose& p, float flex, float abd, float elbow) {
  for (int s = 0; s < 2; ++s) {
    p.shoulderFlex[s] = flex;
    p.shoulderAbd[s] = abd;
    p.elbow[s] = elbow;
  }
}
void Legs(Pose& p, float hip, float knee, float ankle) {
  for (int s = 0; s < 2; ++s) {
    p.hipFlex[s] = hip;
    p.knee[s] = knee;
    p.ankle[s] = ankle;
  }
}

Pose Absorb() {
  Pose p = Neutral();
  Legs(p, 50, 70, -15);
  p.spineFlex = 22;
  Arms(p, 85, 35, 10);
  return p;
}
// Arms raised sideways into a V above the head (a raised arm's abduction past 90 keeps it out
// to the side; flexing it forward past 90 and then abducting would cross it over the head).
Pose PresentV() {
  Pose p = Neutral();
  Arms(p, 18, 148, 5);
  p.spineFlex = -4;
  p.neckFlex = -6;
  return p;
}
Pose Squat() {
  Pose p = Neutral();
  Legs(p, 115, 130, -25);
  p.spineFlex = 35;
  p.neckFlex = 20;
  Arms(p, 90, 10, 20);
  return p;
}
Pose ShapePose(Shape shape) {
  Pose p = Neutral();
  switch (shape) {
    case Shape::Tuck:
      Legs(p, 122, 135, 40);
      p.spineFlex = 22;
      p.neckFlex = 12;
      Arms(p, 40, 12, 85);
      break;
    case Shape::Pike:
      Legs(p, 118, 0, 50);
      p.spineFlex = 26;
      p.neckFlex = 16;
      Arms(p, 78, 6, 6);
      break;
    case Shape::Arch:
      Legs(p, -14, 0, 40);
      p.spineFlex = -30;
      p.neckFlex = -25;
      Arms(p, 180, 8, 0);
      break;
    case Shape::Straddle:
      Legs(p, 0, 0, 40);
      p.hipAbd[0] = p.hipAbd[1] = 42;
      Arms(p, 180, -16, 0);
      break;
    case Shape::Straight:
      Legs(p, -3, 0, 45);
      p.spineFlex = -5;
      break;
  }
  return p;
}

// The pose of an element part-way: body joints, the angle of the rotation about the lateral
// axis, the body's yaw (twist included), travel along the facing, and lift off the floor.
struct Frame {
  Pose joints = Neutral();
  float theta = 0, yaw = 0, z = 0, lift = 0;
  bool flying = false;  // lift is above the take-off height, not above the floor
};

Frame MixFrame(const Frame& a, const Frame& b, float t) {
  Frame f;
  f.joints = Blend(a.joints, b.joints, t);
  f.theta = Mix(a.theta, b.theta, t);
  f.yaw = Mix(a.yaw, b.yaw, t);
  f.z = Mix(a.z, b.z, t);
  f.lift = Mix(a.lift, b.lift, t);
  f.flying = t < 0.5f ? a.flying : b.flying;
  return f;
}

// Eases through a list of keys (q, frame) sorted by q.
Frame Keyed(const std::vector<std::pair<float, Frame>>& keys, float q) {
  if (q <= keys.front().first) return keys.front().second;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    if (q <= keys[i + 1].first) {
      const float t = Smooth(keys[i].first, keys[i + 1].first, q);
      return MixFrame(keys[i].second, keys[i + 1].second, t);
    }
  }
  return keys.back().second;
}

// Walking legs laid over a pose: `phase` counts steps, `amp` 0..1 fades the stride in and out.
void AddSteps(Pose& p, float phase, float amp, bool backward) {
  const float swing = std::sin(phase * kPi);
  const float dir = backward ? -1.f : 1.f;
  for (int s = 0; s < 2; ++s) {
    const float side = s == 0 ? 1.f : -1.f;
    const float sw = swing * side;
    p.hipFlex[s] += amp * dir * 24 * sw;
    // The leg that swings forward lifts its foot.
    const float lift = std::max(0.f, std::sin(phase * kPi * 2 + (s == 0 ? 0 : kPi)));
    p.knee[s] += amp * (10 + 30 * lift);
    p.ankle[s] += amp * 8 * lift;
    p.shoulderFlex[s] -= amp * dir * 22 * sw;
    p.elbow[s] += amp * 12;
  }
}

struct Phases {
  float prep, rot;  // ends of the take-off and of the rotation, as parts of the element
};

Phases PhasesOf(const Element& e) {
  Phases ph{0.3f, 0.66f};
  if (e.support == Support::Hands) ph = {0.2f, 0.66f};
  if (e.support == Support::Roll) ph = {0.22f, 0.7f};
  if (e.hold > 0) ph.rot = std::min(0.8f, ph.rot + 0.1f);
  if (e.ending != Ending::Land) ph.rot -= 0.12f;  // leave time to fall and get up
  return ph;
}

float Sign(float v) { return v < 0 ? -1.f : 1.f; }

// The facing an element lands in, as the angle nearest `yawNow` that is its final facing.
float LandingYaw(const Element& e, float yawNow) {
  const float target = e.endYaw + e.twists * 360.f;
  float d = std::fmod(target - yawNow, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return yawNow + d;
}

// The take-off: s from 0 to 1.
Frame Prep(const Element& e, float s) {
  Frame f;
  Pose& p = f.joints;
  const bool backward = e.flips < 0;
  if (e.support == Support::Roll) {
    f.joints = Blend(Neutral(), Squat(), Smooth(0, 0.8f, s));
    p.shoulderFlex[0] = p.shoulderFlex[1] = Mix(0, 130, Smooth(0.2f, 1, s));
    f.theta = 12 * Smooth(0.6f, 1, s);
    return f;
  }
  if (e.support == Support::Hands && !backward) {
    // Arms up, a lunge onto the front leg, leaning in.
    const float up = Smooth(0, 0.5f, s), lunge = Smooth(0.25f, 1, s);
    Arms(p, 180 * up, 10, 6 * (1 - up));
    p.hipFlex[0] = 42 * lunge;
    p.knee[0] = 40 * lunge;
    p.hipFlex[1] = -14 * lunge;
    p.spineFlex = 8 * lunge;
    f.z = 0.06f * lunge;
    f.theta = 10 * Smooth(0.7f, 1, s);
    f.yaw = e.bodyYaw * 0.4f * Smooth(0.6f, 1, s);
    return f;
  }
  if (!backward && e.support == Support::Air) {
    // A hurdle step, landing with the arms up, then the punch.
    const float up = Smooth(0, 0.35f, s);
    Arms(p, 175 * up, 10, 5);
    const float hop = Smooth(0.1f, 0.35f, s) * (1 - Smooth(0.35f, 0.6f, s));
    p.hipFlex[0] = 35 * hop;
    p.knee[0] = 30 * hop;
    p.hipFlex[1] = -10 * hop;
    f.lift = 0.06f * std::sin(Clamp01((s - 0.12f) / 0.45f) * kPi);
    const float crouch = Smooth(0.5f, 0.72f, s) * (1 - Smooth(0.8f, 1, s));
    for (int i = 0; i < 2; ++i) {
      p.hipFlex[i] += 38 * crouch;
      p.knee[i] += 55 * crouch;
      p.ankle[i] += Mix(-10 * crouch, 45, Smooth(0.85f, 1, s));
    }
    p.spineFlex = 14 * crouch;
    f.z = 0.08f * Smooth(0.05f, 0.6f, s);
    return f;
  }
  // Backward take-off: arms up, swing down into a crouch, throw the arms up and jump.
  const float a1 = Smooth(0, 0.3f, s), a2 = Smooth(0.3f, 0.65f, s), a3 = Smooth(0.72f, 1, s);
  const float armFlex = Mix(Mix(Mix(0, 170, a1), -45, a2), 178, a3);
  Arms(p, armFlex, 10, 8);
  const float crouch = a2 * (1 - a3);
  const bool sit = e.support == Support::Hands;
  Legs(p, Mix(0, sit ? 72 : 58, crouch) - 5 * a3, Mix(0, sit ? 85 : 75, crouch), Mix(-18 * crouch, 45, a3));
  p.spineFlex = 28 * crouch - 8 * a3;
  p.neckFlex = -10 * a3;
  f.z = (sit ? -0.05f : 0.f) * crouch;
  return f;
}

// The rotation: r from 0 to 1.
Frame Rotation(const Element& e, float r) {
  Frame f;
  const float total = e.flips * 360.f;
  // The angle about the lateral axis.
  if (e.hold > 0) {
    // Up to the balance, hold it, then back down the same way or on over.
    const float a = (1 - e.hold) / 2;
    const float up = Smooth(0, 1, Clamp01(r / a));
    const float down = Smooth(0, 1, Clamp01((r - (1 - a)) / a));
    const float half = Sign(total) * std::min(std::fabs(total), 180.f);
    f.theta = e.returns ? half * (up - down) : half * up + (total - half) * down;
    // Small corrections while balancing.
    const float holding = Smooth(a * 0.8f, a, r) * (1 - Smooth(1 - a, 1 - a * 0.8f, r));
    f.theta += holding * 3 * std::sin(r * 20);
  } else {
    const float k = e.support == Support::Air ? 0.6f : 0.3f;
    f.theta = total * (r - k * std::sin(2 * kPi * r) / (2 * kPi));
  }
  // Sideways body (cartwheels), the quarter turn of a roundoff, and twists.
  f.yaw = e.bodyYaw * (0.4f + 0.6f * Smooth(0, 0.18f, r));
  if (e.endYaw != 0) f.yaw = Mix(f.yaw, e.endYaw, Smooth(0.5f, 0.85f, r));
  f.yaw += e.twists * 360.f * Smooth(e.twistFrom, e.twistTo, r);
  // Over the hands the body does not turn as one piece: going up the torso leads to the hands
  // and the legs follow (a pike forwards, an arch backwards); coming down the legs lead.
  float lead = 0;
  if (e.support == Support::Hands) {
    constexpr float kLead = 55;
    if (e.hold > 0) {
      const float a = (1 - e.hold) / 2;
      if (r < a) lead = kLead * std::sin(kPi * r / a);
      else if (r > 1 - a) lead = (e.returns ? kLead : -kLead) * std::sin(kPi * (r - (1 - a)) / a);
    } else {
      lead = kLead * std::sin(2 * kPi * r);
    }
    const float facing = std::cos(glm::radians(f.yaw));
    lead *= std::fabs(facing);
    f.theta += Sign(e.flips) * lead;
    lead = 2 * Sign(e.flips) * lead * facing;  // now the hip angle between torso and legs
  }

  // Body shape.
  Pose base = ShapePose(Shape::Straight);
  const float w = Smooth(e.shapeFrom, e.shapeFrom + 0.18f, r) * (1 - Smooth(e.shapeTo - 0.18f, e.shapeTo, r));
  Pose shaped = Blend(base, ShapePose(e.shape), w);
  Pose& p = shaped;
  const bool backward = e.flips < 0;
  if (e.support == Support::Air) {
    // Arms: up at take-off, then to the shape, or wrapped in for the twists.
    const float armsIn = Smooth(0, 0.2f, r) * (1 - Smooth(0.8f, 1, r));
    if (e.shape == Shape::Straight) {
      const float twisting = e.twists >= 1 ? Smooth(e.twistFrom - 0.05f, e.twistFrom + 0.08f, r) *
                                                 (1 - Smooth(e.twistTo - 0.08f, e.twistTo + 0.05f, r))
                                           : 0.f;
      for (int s = 0; s < 2; ++s) {
        p.shoulderFlex[s] = Mix(175, Mix(20, 40, twisting), armsIn);
        p.shoulderAbd[s] = Mix(10, Mix(70, 0, twisting), armsIn);
        p.elbow[s] = Mix(5, 135 * twisting, armsIn);
      }
    } else {
      for (int s = 0; s < 2; ++s) {
        p.shoulderFlex[s] = Mix(175, p.shoulderFlex[s], armsIn);
        p.shoulderAbd[s] = Mix(10, p.shoulderAbd[s], armsIn);
        p.elbow[s] = Mix(5, p.elbow[s], armsIn);
      }
    }
    // Feet come down ahead of the body to land.
    const float reach = Smooth(0.8f, 1, r);
    for (int s = 0; s < 2; ++s) {
      p.hipFlex[s] += 18 * reach;
      p.knee[s] += 10 * reach;
      p.ankle[s] = Mix(p.ankle[s], 5, reach);
    }
    f.lift = e.height * 4 * r * (1 - r);
    f.flying = true;
  } else if (e.support == Support::Hands) {
    // Straight arms overhead to carry the body.
    for (int s = 0; s < 2; ++s) {
      const float hands = Smooth(0, 0.12f, r) * (1 - Smooth(0.85f, 1, r));
      p.shoulderFlex[s] = Mix(p.shoulderFlex[s], 180, e.hold > 0 ? 1.f : hands);
      p.shoulderAbd[s] = Mix(p.shoulderAbd[s], e.shape == Shape::Straddle ? -16.f : -4.f, hands);
      p.elbow[s] = Mix(p.elbow[s], 0, hands);
    }
    if (!backward) {
      // The legs kick up one after the other and, stepping down, come apart again.
      const float kick = 1 - Smooth(0, 0.45f, r);
      const float step = (e.returns || e.bodyYaw != 0) ? Smooth(0.6f, 1, r) : 0.f;
      p.hipFlex[0] += 40 * kick;
      p.knee[0] += 35 * kick;
      p.hipFlex[1] -= 45 * kick;
      if (e.returns) {
        p.hipFlex[1] += 45 * step;  // the last leg up comes down first
        p.hipFlex[0] -= 40 * step;
      } else if (e.bodyYaw != 0 && e.endYaw == 0) {
        p.hipAbd[1] -= 25 * step;   // a cartwheel lands one foot after the other
      }
      if (e.shape == Shape::Tuck) {
        // The roll: chin in, hands to the knees as the back comes down.
        const float roll = Smooth(0.55f, 0.75f, r);
        p.neckFlex = Mix(p.neckFlex, 40, roll);
        for (int s = 0; s < 2; ++s) {
          p.shoulderFlex[s] = Mix(p.shoulderFlex[s], 60, roll);
          p.elbow[s] = Mix(p.elbow[s], 70, roll);
        }
      }
    } else {
      // A handspring flies onto the hands and off them.
      const float up = std::sin(kPi * Clamp01(r / 0.4f)) + std::sin(kPi * Clamp01((r - 0.6f) / 0.4f)) * 0.6f;
      f.lift = e.height * up;
    }
  } else {
    // Forward roll: hands down, chin in, round back, tucked.
    Pose tuck = ShapePose(Shape::Tuck);
    tuck.neckFlex = 40;
    Arms(tuck, 70, 10, 60);
    p = Blend(Squat(), tuck, Smooth(0, 0.2f, r) * (1 - Smooth(0.85f, 1, r)));
    p.spineFlex = 40;
  }
  for (int s = 0; s < 2; ++s) p.hipFlex[s] += lead;
  f.joints = shaped;
  f.z = e.travel * (e.support == Support::Air ? r : Smooth(0, 1, r));
  return f;
}

// The frame of an element at s (0..1); `out` receives its end (travel and facing).
Frame ElementFrame(const Element& e, float s) {
  const Phases ph = PhasesOf(e);
  const bool collapse = e.ending == Ending::Collapse;
  const float rEnd = collapse ? 0.5f : 1.f;
  if (s < ph.prep) return Prep(e, s / ph.prep);
  const Frame take = Prep(e, 1);
  if (s < ph.rot) {
    const float r = (s - ph.prep) / (ph.rot - ph.prep) * rEnd;
    Frame f = Rotation(e, r);
    // The take-off's lean and travel carry into the rotation.
    f.z += take.z;
    if (r < 0.15f) f = MixFrame(take, f, Smooth(0, 0.15f, r));
    return f;
  }
  Frame end = Rotation(e, rEnd);
  end.z += take.z;
  const float q = (s - ph.rot) / (1 - ph.rot);
  const float dir = Sign(e.flips);  // the way the rotation carries the body

  const float bodyDir = dir * std::cos(glm::radians(end.yaw));  // forward or backward for the body
  Frame stand;
  stand.theta = end.theta;
  stand.z = end.z;
  stand.yaw = LandingYaw(e, end.yaw);
  Frame v = stand;
  v.joints = PresentV();
  Frame absorb = stand;
  absorb.joints = Absorb();
  const bool landsInSquat = e.support == Support::Roll || (e.shape == Shape::Tuck && e.support == Support::Hands);
  if (landsInSquat) absorb.joints = Squat();

  std::vector<std::pair<float, Frame>> keys;
  keys.push_back({0, end});
  float settled = 0.6f;  // where the recovery's walk home may begin
  switch (e.ending) {
    case Ending::Land: {
      keys.push_back({landsInSquat ? 0.22f : 0.15f, absorb});
      Frame give = v;  // rising into the V, the knees still give a little
      Legs(give.joints, 10, 16, -4);
      keys.push_back({0.3f, give});
      keys.push_back({0.4f, v});
      keys.push_back({0.55f, v});
      Frame past = stand;  // the arms swing down a little past the sides, then settle
      Arms(past.joints, -12, 3, 14);
      keys.push_back({0.72f, past});
      keys.push_back({0.86f, stand});
      settled = 0.5f;
      break;
    }
    case Ending::Stumble: {
      keys.push_back({0.1f, absorb});
      // Staggering steps the way the rotation carried on, arms flailing.
      for (int i = 0; i < 3; ++i) {
        Frame st = stand;
        st.z = end.z + dir * 0.05f * (i + 1);
        st.joints = Neutral();
        const int lead = i % 2;
        st.joints.hipFlex[lead] = 35 * bodyDir;
        st.joints.knee[lead] = 30;
        st.joints.hipFlex[1 - lead] = -15 * bodyDir;
        st.joints.knee[1 - lead] = 15;
        st.joints.spineFlex = 16 * bodyDir;
        st.joints.shoulderFlex[lead] = 70;
        st.joints.shoulderFlex[1 - lead] = 10;
        st.joints.shoulderAbd[lead] = 100;
        st.joints.shoulderAbd[1 - lead] = 75;
        keys.push_back({0.2f + 0.1f * i, st});
      }
      Frame balance = stand;
      balance.z = end.z + dir * 0.17f;
      Arms(balance.joints, 20, 80, 10);
      keys.push_back({0.62f, balance});
      Frame after = balance;
      after.joints = Neutral();
      keys.push_back({0.75f, after});
      settled = 0.72f;
      break;
    }
    case Ending::Sit: {
      Frame deep = absorb;
      Legs(deep.joints, 100, 125, -20);
      keys.push_back({0.1f, deep});
      Frame sit = stand;
      sit.theta = end.theta + dir * 18;  // tipped back onto the seat
      sit.joints = Neutral();
      Legs(sit.joints, 85, 35, 20);
      Arms(sit.joints, -40, 15, 5);
      sit.joints.spineFlex = 12;
      keys.push_back({0.22f, sit});
      keys.push_back({0.5f, sit});
      Frame squat = stand;
      squat.joints = Squat();
      keys.push_back({0.66f, squat});
      keys.push_back({0.8f, stand});
      settled = 0.8f;
      break;
    }
    case Ending::Overbalance:
    case Ending::Collapse: {
      Frame buckle = end;
      if (collapse) {
        for (int s = 0; s < 2; ++s) buckle.joints.elbow[s] = 110;
        buckle.joints.spineFlex = 20;
        keys.push_back({0.1f, buckle});
      }
      // On to the floor a quarter turn further, flat out.
      const float fallDir = Sign(e.flips);
      Frame down = buckle;
      down.theta = end.theta + fallDir * (collapse ? 100.f : 90.f);
      down.joints = ShapePose(Shape::Straight);
      Arms(down.joints, 15, 140, 10);
      down.joints.hipAbd[0] = down.joints.hipAbd[1] = 12;
      down.z = end.z + dir * 0.15f;
      keys.push_back({collapse ? 0.22f : 0.16f, down});
      keys.push_back({0.42f, down});
      // Up again: sit up from the back, or roll back from the side.
      const bool onBack = e.bodyYaw == 0;
      Frame sitUp = down;
      sitUp.theta = onBack ? down.theta + fallDir * 90 : end.theta + fallDir * (collapse ? 180.f : 0.f);
      sitUp.joints = Neutral();
      Legs(sitUp.joints, 90, 20, 10);
      Arms(sitUp.joints, 40, 20, 20);
      sitUp.joints.spineFlex = 30;
      keys.push_back({0.56f, sitUp});
      Frame squat = sitUp;
      squat.joints = Squat();
      keys.push_back({0.68f, squat});
      Frame up = squat;
      up.joints = Neutral();
      up.yaw = stand.yaw;
      keys.push_back({0.82f, up});
      settled = 0.8f;
      break;
    }
  }
  Frame f = Keyed(keys, q);

  // Recovery: back to the mark, facing the front again (unless the routine goes on from here).
  if (!e.stayOut) {
    const float home = Smooth(settled, 1, q);
    const float fromZ = keys.back().second.z;
    f.z = Mix(fromZ, 0, home);
    float yawBack = std::fmod(f.yaw, 360.f);
    if (yawBack < 0) yawBack += 360.f;
    f.yaw = Mix(yawBack, yawBack > 180 ? 360.f : 0.f, Smooth(settled, std::min(1.f, settled + 0.25f), q));
    const float steps = std::max(1.f, std::round(std::fabs(fromZ) / 0.14f));
    const float amp = std::sin(kPi * home) * std::min(1.f, std::fabs(fromZ) * 6);
    AddSteps(f.joints, home * steps, amp, fromZ > 0);
  }
  return f;
}

// ---- segments ----

struct Stage {
  float z = 0;    // along the model's facing (+z)
  float yaw = 0;  // facing, degrees
};

// Places a local frame in the stage: yaw about the vertical, travel along the current facing.
Pose Place(const BodyBuild& b, const Frame& f, const Stage& st) {
  Pose p = f.joints;
  p.orientation = RotY(st.yaw) * RotX(f.theta) * RotY(f.yaw);
  const Vec3 along = RotY(st.yaw) * Vec3(0, 0, f.z);
  p.centre = Vec3(along.x, 0, st.z + along.z);
  const float grounded = GroundedCentreY(b, p);
  if (f.flying) {
    const float takeoff = b.StandingPelvisHeight() + kCentreAbovePelvis + 0.03f;
    p.centre.y = std::max(grounded, takeoff + f.lift);
  } else {
    p.centre.y = grounded + f.lift;
  }
  return p;
}

Frame WalkFrame(float s, float distance) {
  Frame f;
  const float steps = std::max(2.f, std::round(std::fabs(distance) / 0.16f));
  const float amp = Smooth(0, 0.12f, s) * (1 - Smooth(0.88f, 1, s));
  // Even pace with eased ends.
  const float progress = Mix(s, Smooth(0, 1, s), 0.35f);
  f.z = distance * progress;
  AddSteps(f.joints, progress * steps, amp, distance < 0);
  return f;
}

Frame SegmentFrame(const Segment& seg, float s, Stage& st) {
  Frame f;
  switch (seg.kind) {
    case K::Stand: break;
    case K::Walk:
      // Starts `amount` behind the mark and walks on to it.
      f = WalkFrame(s, seg.amount);
      f.z -= seg.amount;
      break;
    case K::Turn: {
      // Up on the toes, one foot at the knee, arms rounded overhead.
      const float up = Smooth(0, 0.2f, s) * (1 - Smooth(0.82f, 1, s));
      f.joints.ankle[0] = f.joints.ankle[1] = 45 * up;
      f.joints.hipFlex[1] = 65 * up;
      f.joints.hipAbd[1] = 35 * up;
      f.joints.knee[1] = 120 * up;
      Arms(f.joints, Mix(0, 165, up), 4 * up, 35 * up);
      f.yaw = seg.amount * Smooth(0.15f, 0.85f, s);
      break;
    }
    case K::Pivot: {
      const float up = std::sin(kPi * s);
      f.joints.ankle[0] = f.joints.ankle[1] = 35 * up;
      Arms(f.joints, 20 * up, 6 + 110 * up, 10);
      f.yaw = seg.amount * Smooth(0.1f, 0.9f, s);
      break;
    }
    case K::Celebrate: {
      // Arms up, held through the cheering, lowered at the very end.
      const float up = Smooth(0, 0.15f, s) * (1 - Smooth(0.88f, 1, s));
      Arms(f.joints, Mix(0, 18, up), Mix(6, 150, up), 8);
      // Two joyful bounces, then a wave.
      const float bounce = std::max(0.f, std::sin(Clamp01((s - 0.15f) / 0.5f) * 2 * kPi));
      f.lift = 0.05f * bounce * (s < 0.65f ? 1.f : 0.f);
      for (int i = 0; i < 2; ++i) f.joints.ankle[i] = 40 * bounce;
      f.joints.shoulderAbd[1] += 14 * std::sin(s * 24) * Smooth(0.6f, 0.7f, s) * (1 - Smooth(0.85f, 0.95f, s));
      f.joints.spineFlex = -6 * up;
      f.joints.neckFlex = -10 * up;
      break;
    }
    case K::Salute: {
      const float up = Smooth(0, 0.3f, s) * (1 - Smooth(0.75f, 1, s));
      f.joints.shoulderFlex[1] = 20 * up;
      f.joints.shoulderAbd[1] = 6 + 150 * up;
      f.joints.elbow[1] = 8;
      f.joints.spineFlex = -4 * up;
      f.joints.neckFlex = -8 * up;
      break;
    }
    case K::Element: f = ElementFrame(seg.element, s); break;
    case K::Home: {
      // Turn towards the mark if it is behind, walk to it, face the front.
      const float yaw = std::fmod(st.yaw, 360.f);
      const float facingSign = std::cos(glm::radians(yaw)) >= 0 ? 1.f : -1.f;
      const float distance = -st.z * facingSign;  // along the current facing
      Frame w = WalkFrame(Smooth(0.15f, 0.85f, s), distance);
      w.z = distance * Smooth(0.15f, 0.85f, s);
      f = w;
      const float back = yaw > 180 ? 360.f - yaw : -yaw;
      f.yaw = back * Smooth(0.7f, 1, s);
      break;
    }
  }
  return f;
}

// The stage after a segment has played out.
void Advance(const Segment& seg, Stage& st) {
  switch (seg.kind) {
    case K::Turn:
    case K::Pivot: st.yaw += seg.amount; break;
    case K::Element:
      if (seg.element.stayOut) {
        const Frame end = ElementFrame(seg.element, 1);
        st.z += std::cos(glm::radians(st.yaw)) * end.z;
        st.yaw += std::round(end.yaw / 180.f) * 180.f;
      }
      break;
    case K::Home: st = Stage{}; break;
    default: break;
  }
  st.yaw = std::fmod(st.yaw, 360.f);
  if (st.yaw < 0) st.yaw += 360.f;
}

}  // namespace

Motion MotionFor(int state) {
  const ClipFacts* clip = FindClip(ClipState{state});
  return clip ? clip->motion : FindClip(ClipState::Stand)->motion;
}

std::vector<int> MotionStates() {
  std::vector<int> out;
  for (const ClipFacts& clip : Clips()) out.push_back(Value(clip.state));
  return out;
}

Pose MotionPose(const BodyBuild& b, Motion m, float t) {
  t = Clamp01(t);
  float total = 0;
  for (const Segment& s : m) total += s.share;
  Stage st;
  float at = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    const Segment& seg = m[i];
    const float len = seg.share / total;
    if (t <= at + len || i + 1 == m.size()) {
      const float s = len > 0 ? Clamp01((t - at) / len) : 1.f;
      const Frame f = SegmentFrame(seg, s, st);
      return Place(b, f, st);
    }
    Advance(seg, st);
    at += len;
  }
  return Place(b, Frame{}, st);
}

Pose GymnastPose(const BodyBuild& b, int state, float t) { return MotionPose(b, MotionFor(state), t); }

Pose IdlePose(const BodyBuild& b, float seconds) {
  Frame f;
  const float breath = std::sin(seconds * 1.7f);
  // Relaxed arms, weight settling from foot to foot.
  Arms(f.joints, 4, 12, 16);
  f.joints.spineFlex = -3 + 1.5f * breath;
  f.joints.neckFlex = -4;
  f.joints.hipAbd[0] = f.joints.hipAbd[1] = 5;
  f.joints.spineSide = 2 * std::sin(seconds * 0.6f);
  return Place(b, f, Stage{});
}

float Blink(float seconds) {
  // In steps, half shut, shut, half shut: a still screen in slowed time (behind a dialog) stays
  // still unless a step is crossed.
  const float t = std::fmod(std::max(seconds, 0.f), 3.7f);
  return t >= 0.16f ? 0.f : (t < 0.05f || t >= 0.11f ? 0.5f : 1.f);
}

void SwingHair(const BodyBuild& b, Pose& now, const Pose& before, float seconds) {
  const Skeleton a = Evaluate(b, now), p = Evaluate(b, before);
  const Vec3 root = b.HairRoot();
  const glm::mat3 toHead = glm::transpose(glm::mat3(a.bones[kHead]));
  // In the head's space: the root's way since `before` (the hair is left behind), and gravity
  // as it pulls away from where it pulls standing upright.
  Vec3 drag = toHead * (BonePoint(p, kHead, root) - BonePoint(a, kHead, root)) / seconds;
  // Slow sways (breathing, the weight shifting) leave it hanging: it trails a step, a turn, a fall.
  drag *= Smooth(0.06f, 0.25f, glm::length(drag));
  const Vec3 lean = toHead * Vec3(0, -1, 0) - Vec3(0, -1, 0);
  // The ways the two swings move the tip of the hanging ponytail: back and up, and to the right.
  const Vec3 back(0, 0.57f, -0.82f), right(1, 0, 0);
  now.hairSwing[0] = std::clamp(28 * glm::dot(lean, back) + 30 * glm::dot(drag, back), -50.f, 60.f);
  now.hairSwing[1] = std::clamp(28 * glm::dot(lean, right) + 30 * glm::dot(drag, right), -45.f, 45.f);
}

Pose FigurePose(const BodyBuild& b, int state, float seconds, float seed) {
  Frame f;
  if (state == 1) {
    const float t = seconds * (3.2f + seed * 1.4f) + seed * 6.28f;
    const float wave = std::sin(t);
    for (int s = 0; s < 2; ++s) {
      f.joints.shoulderFlex[s] = 15 + 12 * wave * (s == 0 ? 1 : -1);
      f.joints.shoulderAbd[s] = 140 + 18 * std::sin(t * 1.3f + s);
      f.joints.elbow[s] = 20 + 15 * std::sin(t * 0.7f + s);
    }
    f.lift = 0.035f * std::max(0.f, std::sin(t * 0.5f + seed * 3));
    f.joints.neckFlex = -10;
  } else {
    Arms(f.joints, 0, 8, 12);
  }
  return Place(b, f, Stage{});
}

}  // namespace render
