#pragma once
// Haptic feedback of a device without a motor the game can drive: it answers whether haptics
// are supported as configured and records every kind it plays.
#include <string>
#include <vector>

#include "platform/services.h"

class LocalHaptics : public platform::IHaptics {
 public:
  explicit LocalHaptics(bool supported) : supported_(supported) {}
  bool Supported() override { return supported_; }
  // Records the kind; a device without support plays nothing.
  void Play(platform::HapticKind kind) override;
  // The kinds played so far, by name ("selection", "lightImpact", ...).
  const std::vector<std::string>& played() const { return played_; }

  // The name of a kind as it is recorded.
  static std::string KindName(platform::HapticKind kind);

 private:
  bool supported_;
  std::vector<std::string> played_;
};
