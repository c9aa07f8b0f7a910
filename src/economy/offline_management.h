#pragma once
// Energy earned while the game was away: the leaving time, the earnings curve and the message.
#include <cstdint>

#include "platform/object.h"

class OfflineManagement : public platform::Component {
 public:
  static OfflineManagement* instance;

  // Lists the fields tools read and set by name (economy_fields.cpp).
  static void Describe(platform::FieldVisitor<OfflineManagement>& v);

  int64_t oldDateTime = 0;  // local ticks of the moment the player left
  bool suspended = false;   // a pause stored the leaving time and the return is not handled yet
  int64_t offlineXP = 0;    // energy computed for the last absence, not yet collected

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

  // Computes, stores and shows the energy earned since the stored leaving time.
  void CalculateOfflineEarnings();
  static int64_t EarningsValue(int32_t skillLevel, float baseMultiplier);
  // The offline base rate: the sum over the Handstand and every unlocked move.
  static int64_t OfflineBaseRate();
};
