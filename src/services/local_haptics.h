#pragma once
// Haptic feedback of a device without a motor the game can drive: it answers whether haptics
// are supported as configured and records every kind it plays.
#include <deque>
#include <string>
#include <vector>

#include "platform/services.h"

class LocalHaptics : public platform::IHaptics {
 public:
  explicit LocalHaptics(bool supported) : supported_(supported) {}
  bool Supported() override { return supported_; }
  // Records the kind; a device without support plays nothing.
  void Play(platform::HapticKind kind) override;
  // The most recent kinds played (at most kHistory), oldest first, by name ("selection", ...).
  std::vector<std::string> played() const;
  static constexpr size_t kHistory = 512;

  // The name of a kind as it is recorded.
  static std::string KindName(platform::HapticKind kind);

 private:
  bool supported_;
  std::deque<platform::HapticKind> played_;
};
