/*
 * Play puts each supported kind into a bounded queue and then passes it to the motor, if there is
 * one; played() turns that queue into names when asked.
 */
#include "services/local_haptics.h"

void LocalHaptics::Play(platform::HapticKind kind) {
  if (!Supported()) return;
  played_.push_back(kind);
  // Each call adds one kind, so removing one is enough: the 513th drops the first.
  if (played_.size() > kHistory) played_.pop_front();
  if (motor_) motor_->Play(kind);
}

std::string LocalHaptics::KindName(platform::HapticKind kind) {
  using platform::HapticKind;
  switch (kind) {
    case HapticKind::Selection: return "selection";
    case HapticKind::LightImpact: return "lightImpact";
    case HapticKind::MediumImpact: return "mediumImpact";
    case HapticKind::HeavyImpact: return "heavyImpact";
    case HapticKind::Success: return "success";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
  }
  return "unknown";
}

std::vector<std::string> LocalHaptics::played() const {
  std::vector<std::string> names;
  names.reserve(played_.size());
  for (platform::HapticKind k : played_) names.push_back(KindName(k));
  return names;
}
