#pragma once
// Haptic feedback as the game asks for it: records every kind played and plays it on the device's
// motor, where there is one. Without a motor, haptics are supported as configured.
#include <deque>
#include <string>
#include <vector>

#include "platform/services.h"

class LocalHaptics : public platform::IHaptics {
 public:
  explicit LocalHaptics(bool supported, platform::IHaptics* motor = nullptr)
      : supported_(supported), motor_(motor) {}
  bool Supported() override { return motor_ ? motor_->Supported() : supported_; }
  // Records the kind and plays it on the motor; a device without support plays nothing.
  void Play(platform::HapticKind kind) override;
  // The most recent kinds played (at most kHistory), oldest first, by name ("selection", ...).
  std::vector<std::string> played() const;
  static constexpr size_t kHistory = 512;

  // The name of a kind as it is recorded.
  static std::string KindName(platform::HapticKind kind);

 private:
  bool supported_;
  platform::IHaptics* motor_;
  std::deque<platform::HapticKind> played_;
};
