#pragma once
// The one persisted record of a player's progress.
#include <cstdint>

#include "platform/math.h"

// Every field of a player's progress, in the order they are stored. Plain data: the game
// changes the fields of the one live instance (SaveManager::data) in place.
struct SaveGameData {
  // A new record as at a first start; `createdLocalTicks` is the moment of creation
  // (local wall clock, 100-ns ticks since 0001-01-01).
  explicit SaveGameData(int64_t createdLocalTicks) : dateTime(createdLocalTicks) {}

  int64_t dateTime;  // local ticks of the last pause or quit
  int32_t player = 0;  // 0 none chosen yet, 1 male, 2 female
  float skinColor = 0;
  platform::Color outfitColor{1, 1, 1, 1};
  int32_t holdPowerLevel = 0;
  int32_t strength = 1;
  int32_t flexibility = 1;
  int32_t balance = 1;
  int32_t power = 1;
  int32_t focus = 1;
  int32_t discipline = 1;
  int32_t dedication = 1;
  int64_t currentEnergy = 2147483647;
  int32_t currentLevel = 1;
  int32_t currency = 2147483647;
  int32_t handstandLevel = 1;
  int32_t handstandRollLevel = 1;
  bool anim_HandstandRoll = false;
  int32_t cartwheelLevel = 1;
  bool anim_Cartwheel = false;
  int32_t roundoffLevel = 1;
  bool anim_Roundoff = false;
  int32_t backHandSpringLevel = 1;
  bool anim_BackHandspring = false;
  int32_t backTuckLevel = 1;
  bool anim_BackTuck = false;
  int32_t punchFrontLevel = 1;
  bool anim_PunchFront = false;
  int32_t frontLayoutLevel = 1;
  bool anim_FrontLayout = false;
  int32_t arabianFrontLevel = 1;
  bool anim_ArabianFront = false;
  int32_t doubleBackTuckLevel = 1;
  bool anim_DoubleBackTuck = false;
  int32_t backPikeLevel = 1;
  bool anim_BackPike = false;
  int32_t fullTwistingBackLayoutLevel = 1;
  bool anim_FullTwistingBackLayout = false;
  int32_t doubleBackPikeLevel = 1;
  bool anim_DoubleBackPike = false;
  int32_t doubleBackLayoutLevel = 1;
  bool anim_DoubleBackLayout = false;
  int32_t doubleTwistingBackLayoutLevel = 1;
  bool anim_DoubleTwistingBackLayout = false;
  int32_t arabianDoubleFrontLevel = 1;
  bool anim_ArabianDoubleFront = false;
  int32_t tripleTwistingBackLayoutLevel = 1;
  bool anim_TripleTwistingBackLayout = false;
  int32_t boost1PurchasedCount = 0;
  int32_t boost2PurchasedCount = 0;
  int32_t boost3PurchasedCount = 0;
  int32_t boost4PurchasedCount = 0;
  int32_t boost5PurchasedCount = 0;
  int32_t boost6PurchasedCount = 0;
  int32_t prestige = 0;
  bool notifyPrestige_L1 = false;
  bool notifyPrestige_L2 = false;
  bool notifyPrestige_L3 = false;
  bool notifyPrestige_L4 = false;
  int32_t rateGameCount = 0;

  bool operator==(const SaveGameData&) const = default;
};
