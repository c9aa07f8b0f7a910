#include "record/record_fields.h"

#include <array>

namespace {

using K = FieldKind;
using S = SaveGameData;

constexpr std::array kFields = {
    FieldInfo{"dateTime", K::localTime, &S::dateTime},
    FieldInfo{"player", K::int32, &S::player},
    FieldInfo{"skinColor", K::float32, &S::skinColor},
    FieldInfo{"outfitColor", K::color, &S::outfitColor},
    FieldInfo{"holdPowerLevel", K::int32, &S::holdPowerLevel},
    FieldInfo{"strength", K::int32, &S::strength},
    FieldInfo{"flexibility", K::int32, &S::flexibility},
    FieldInfo{"balance", K::int32, &S::balance},
    FieldInfo{"power", K::int32, &S::power},
    FieldInfo{"focus", K::int32, &S::focus},
    FieldInfo{"discipline", K::int32, &S::discipline},
    FieldInfo{"dedication", K::int32, &S::dedication},
    FieldInfo{"currentEnergy", K::int64, &S::currentEnergy},
    FieldInfo{"currentLevel", K::int32, &S::currentLevel},
    FieldInfo{"currency", K::int32, &S::currency},
    FieldInfo{"handstandLevel", K::int32, &S::handstandLevel},
    FieldInfo{"handstandRollLevel", K::int32, &S::handstandRollLevel},
    FieldInfo{"anim_HandstandRoll", K::boolean, &S::anim_HandstandRoll},
    FieldInfo{"cartwheelLevel", K::int32, &S::cartwheelLevel},
    FieldInfo{"anim_Cartwheel", K::boolean, &S::anim_Cartwheel},
    FieldInfo{"roundoffLevel", K::int32, &S::roundoffLevel},
    FieldInfo{"anim_Roundoff", K::boolean, &S::anim_Roundoff},
    FieldInfo{"backHandSpringLevel", K::int32, &S::backHandSpringLevel},
    FieldInfo{"anim_BackHandspring", K::boolean, &S::anim_BackHandspring},
    FieldInfo{"backTuckLevel", K::int32, &S::backTuckLevel},
    FieldInfo{"anim_BackTuck", K::boolean, &S::anim_BackTuck},
    FieldInfo{"punchFrontLevel", K::int32, &S::punchFrontLevel},
    FieldInfo{"anim_PunchFront", K::boolean, &S::anim_PunchFront},
    FieldInfo{"frontLayoutLevel", K::int32, &S::frontLayoutLevel},
    FieldInfo{"anim_FrontLayout", K::boolean, &S::anim_FrontLayout},
    FieldInfo{"arabianFrontLevel", K::int32, &S::arabianFrontLevel},
    FieldInfo{"anim_ArabianFront", K::boolean, &S::anim_ArabianFront},
    FieldInfo{"doubleBackTuckLevel", K::int32, &S::doubleBackTuckLevel},
    FieldInfo{"anim_DoubleBackTuck", K::boolean, &S::anim_DoubleBackTuck},
    FieldInfo{"backPikeLevel", K::int32, &S::backPikeLevel},
    FieldInfo{"anim_BackPike", K::boolean, &S::anim_BackPike},
    FieldInfo{"fullTwistingBackLayoutLevel", K::int32, &S::fullTwistingBackLayoutLevel},
    FieldInfo{"anim_FullTwistingBackLayout", K::boolean, &S::anim_FullTwistingBackLayout},
    FieldInfo{"doubleBackPikeLevel", K::int32, &S::doubleBackPikeLevel},
    FieldInfo{"anim_DoubleBackPike", K::boolean, &S::anim_DoubleBackPike},
    FieldInfo{"doubleBackLayoutLevel", K::int32, &S::doubleBackLayoutLevel},
    FieldInfo{"anim_DoubleBackLayout", K::boolean, &S::anim_DoubleBackLayout},
    FieldInfo{"doubleTwistingBackLayoutLevel", K::int32, &S::doubleTwistingBackLayoutLevel},
    FieldInfo{"anim_DoubleTwistingBackLayout", K::boolean, &S::anim_DoubleTwistingBackLayout},
    FieldInfo{"arabianDoubleFrontLevel", K::int32, &S::arabianDoubleFrontLevel},
    FieldInfo{"anim_ArabianDoubleFront", K::boolean, &S::anim_ArabianDoubleFront},
    FieldInfo{"tripleTwistingBackLayoutLevel", K::int32, &S::tripleTwistingBackLayoutLevel},
    FieldInfo{"anim_TripleTwistingBackLayout", K::boolean, &S::anim_TripleTwistingBackLayout},
    FieldInfo{"boost1PurchasedCount", K::int32, &S::boost1PurchasedCount},
    FieldInfo{"boost2PurchasedCount", K::int32, &S::boost2PurchasedCount},
    FieldInfo{"boost3PurchasedCount", K::int32, &S::boost3PurchasedCount},
    FieldInfo{"boost4PurchasedCount", K::int32, &S::boost4PurchasedCount},
    FieldInfo{"boost5PurchasedCount", K::int32, &S::boost5PurchasedCount},
    FieldInfo{"boost6PurchasedCount", K::int32, &S::boost6PurchasedCount},
    FieldInfo{"prestige", K::int32, &S::prestige},
    FieldInfo{"notifyPrestige_L1", K::boolean, &S::notifyPrestige_L1},
    FieldInfo{"notifyPrestige_L2", K::boolean, &S::notifyPrestige_L2},
    FieldInfo{"notifyPrestige_L3", K::boolean, &S::notifyPrestige_L3},
    FieldInfo{"notifyPrestige_L4", K::boolean, &S::notifyPrestige_L4},
    FieldInfo{"rateGameCount", K::int32, &S::rateGameCount},
};

// The member pointer's type must be the one the kind stores.
constexpr bool KindsMatchMembers() {
  for (const FieldInfo& f : kFields) {
    size_t want = 0;
    switch (f.kind) {
      case K::localTime:
      case K::int64: want = 0; break;
      case K::int32: want = 1; break;
      case K::float32: want = 2; break;
      case K::boolean: want = 3; break;
      case K::color: want = 4; break;
    }
    if (f.member.index() != want) return false;
  }
  return true;
}
static_assert(KindsMatchMembers());

}  // namespace

std::span<const FieldInfo> RecordFields() { return kFields; }

const FieldInfo* FindField(std::string_view name) {
  for (const FieldInfo& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}
