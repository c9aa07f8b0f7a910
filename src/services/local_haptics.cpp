#include "services/local_haptics.h"

void LocalHaptics::Play(platform::HapticKind kind) {
  if (supported_) played_.push_back(KindName(kind));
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
