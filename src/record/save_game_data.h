#pragma once
// The one persisted record of a player's progress.
#include <cstdint>

#include "platform/datetime.h"
#include "platform/math.h"

inline constexpr int32_t kMaxMoveLevel = 500;   // a move's level cap
inline constexpr int32_t kMaxSkillLevel = 100;  // a skill's level cap

// Every field of a player's progress, in the order they are stored: the one list the record's
// declaration, its stored layout, its JSON view, its script paths and its value ranges are made from.
//   X(C++ type, name (also its stored name), how it is stored (a FieldKind), initial value,
//     the least and the greatest value the game can give it (each component, for a colour))
// The stored layout is frozen: it is a stored format that other programs read, and it carries no
// version, so a row added, removed, moved, renamed or retyped here makes every existing "Data"
// unreadable and the game starts a new player. Anything new the game keeps goes into the side
// store (record/side_store.h) as keys of its own. A range may change: a loaded record is brought
// into it.
#define TUMBLE_RECORD_FIELDS(X)                                                                                  \
  X(int64_t, dateTime, localTime, 0, 0, platform::kMaxTicks)   /* local ticks of the last pause or quit */       \
  X(int32_t, player, int32, 0, 0, 2)                           /* 0 none chosen yet, 1 male, 2 female */         \
  X(float, skinColor, float32, 0, 0, 0.7)                      /* the skin slider's range */                     \
  X(platform::Color, outfitColor, color, (platform::Color{1, 1, 1, 1}), 0, 1)                                    \
  X(int32_t, holdPowerLevel, int32, 0, 0, INT32_MAX)                                                             \
  X(int32_t, strength, int32, 1, 1, kMaxSkillLevel)                                                              \
  X(int32_t, flexibility, int32, 1, 1, kMaxSkillLevel)                                                           \
  X(int32_t, balance, int32, 1, 1, kMaxSkillLevel)                                                               \
  X(int32_t, power, int32, 1, 1, kMaxSkillLevel)                                                                 \
  X(int32_t, focus, int32, 1, 1, kMaxSkillLevel)                                                                 \
  X(int32_t, discipline, int32, 1, 1, kMaxSkillLevel)                                                            \
  X(int32_t, dedication, int32, 1, 1, kMaxSkillLevel)                                                            \
  X(int64_t, currentEnergy, int64, 2147483647, 0, INT64_MAX)   /* never negative; income saturates at the top */ \
  X(int32_t, currentLevel, int32, 1, 1, 5)                                                                       \
  X(int32_t, currency, int32, 2147483647, 0, INT32_MAX)                                                          \
  X(int32_t, handstandLevel, int32, 1, 1, kMaxMoveLevel)                                                         \
  X(int32_t, handstandRollLevel, int32, 1, 1, kMaxMoveLevel)                                                     \
  X(bool, anim_HandstandRoll, boolean, false, 0, 1)                                                              \
  X(int32_t, cartwheelLevel, int32, 1, 1, kMaxMoveLevel)                                                         \
  X(bool, anim_Cartwheel, boolean, false, 0, 1)                                                                  \
  X(int32_t, roundoffLevel, int32, 1, 1, kMaxMoveLevel)                                                          \
  X(bool, anim_Roundoff, boolean, false, 0, 1)                                                                   \
  X(int32_t, backHandSpringLevel, int32, 1, 1, kMaxMoveLevel)                                                    \
  X(bool, anim_BackHandspring, boolean, false, 0, 1)                                                             \
  X(int32_t, backTuckLevel, int32, 1, 1, kMaxMoveLevel)                                                          \
  X(bool, anim_BackTuck, boolean, false, 0, 1)                                                                   \
  X(int32_t, punchFrontLevel, int32, 1, 1, kMaxMoveLevel)                                                        \
  X(bool, anim_PunchFront, boolean, false, 0, 1)                                                                 \
  X(int32_t, frontLayoutLevel, int32, 1, 1, kMaxMoveLevel)                                                       \
  X(bool, anim_FrontLayout, boolean, false, 0, 1)                                                                \
  X(int32_t, arabianFrontLevel, int32, 1, 1, kMaxMoveLevel)                                                      \
  X(bool, anim_ArabianFront, boolean, false, 0, 1)                                                               \
  X(int32_t, doubleBackTuckLevel, int32, 1, 1, kMaxMoveLevel)                                                    \
  X(bool, anim_DoubleBackTuck, boolean, false, 0, 1)                                                             \
  X(int32_t, backPikeLevel, int32, 1, 1, kMaxMoveLevel)                                                          \
  X(bool, anim_BackPike, boolean, false, 0, 1)                                                                   \
  X(int32_t, fullTwistingBackLayoutLevel, int32, 1, 1, kMaxMoveLevel)                                            \
  X(bool, anim_FullTwistingBackLayout, boolean, false, 0, 1)                                                     \
  X(int32_t, doubleBackPikeLevel, int32, 1, 1, kMaxMoveLevel)                                                    \
  X(bool, anim_DoubleBackPike, boolean, false, 0, 1)                                                             \
  X(int32_t, doubleBackLayoutLevel, int32, 1, 1, kMaxMoveLevel)                                                  \
  X(bool, anim_DoubleBackLayout, boolean, false, 0, 1)                                                           \
  X(int32_t, doubleTwistingBackLayoutLevel, int32, 1, 1, kMaxMoveLevel)                                          \
  X(bool, anim_DoubleTwistingBackLayout, boolean, false, 0, 1)                                                   \
  X(int32_t, arabianDoubleFrontLevel, int32, 1, 1, kMaxMoveLevel)                                                \
  X(bool, anim_ArabianDoubleFront, boolean, false, 0, 1)                                                         \
  X(int32_t, tripleTwistingBackLayoutLevel, int32, 1, 1, kMaxMoveLevel)                                          \
  X(bool, anim_TripleTwistingBackLayout, boolean, false, 0, 1)                                                   \
  X(int32_t, boost1PurchasedCount, int32, 0, 0, INT32_MAX)                                                       \
  X(int32_t, boost2PurchasedCount, int32, 0, 0, INT32_MAX)                                                       \
  X(int32_t, boost3PurchasedCount, int32, 0, 0, INT32_MAX)                                                       \
  X(int32_t, boost4PurchasedCount, int32, 0, 0, INT32_MAX)                                                       \
  X(int32_t, boost5PurchasedCount, int32, 0, 0, INT32_MAX)                                                       \
  X(int32_t, boost6PurchasedCount, int32, 0, 0, INT32_MAX)                                                       \
  X(int32_t, prestige, int32, 0, 0, INT32_MAX)                                                                   \
  X(bool, notifyPrestige_L1, boolean, false, 0, 1)                                                               \
  X(bool, notifyPrestige_L2, boolean, false, 0, 1)                                                               \
  X(bool, notifyPrestige_L3, boolean, false, 0, 1)                                                               \
  X(bool, notifyPrestige_L4, boolean, false, 0, 1)                                                               \
  X(int32_t, rateGameCount, int32, 0, 0, 2)                    /* raised only while at most 1 */

// Plain data: the game changes the fields of the one live instance (SaveManager::data) in
// place.
struct SaveGameData {
  // A new record as at a first start; `createdLocalTicks` is the moment of creation
  // (local wall clock, 100-ns ticks since 0001-01-01).
  explicit SaveGameData(int64_t createdLocalTicks) : dateTime(createdLocalTicks) {}

#define TUMBLE_DECLARE_RECORD_FIELD(type, name, kind, initial, min, max) type name = initial;
  TUMBLE_RECORD_FIELDS(TUMBLE_DECLARE_RECORD_FIELD)
#undef TUMBLE_DECLARE_RECORD_FIELD

  bool operator==(const SaveGameData&) const = default;
};
