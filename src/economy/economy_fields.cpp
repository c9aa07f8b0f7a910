// The fields of the economy's managers as tools read and set them by name.
#include "economy/currency_manager.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "platform/datetime.h"
#include "platform/field_visitor.h"
#include "record/record_json.h"

using platform::FieldJson;

// The strings are the names tools use, and the member pointers say where each value lives.
// Renaming a member does not change its string, so tools keep working until the string itself is
// edited.
void XPManager::Describe(platform::FieldVisitor<XPManager>& v) {
  using M = XPManager;
  v("xpProgressBar", &M::xpProgressBar);
  v("xpLabel", &M::xpLabel);
  v("boost1Active", &M::boost1Active);
  v("boost2Active", &M::boost2Active);
  v("boost3Active", &M::boost3Active);
  v("boost4Active", &M::boost4Active);
  v("boost5Active", &M::boost5Active);
  v("boost6Active", &M::boost6Active);
  v("boost1Timer", &M::boost1Timer);
  v("boost2Timer", &M::boost2Timer);
  v("boost3Timer", &M::boost3Timer);
  v("boost4Timer", &M::boost4Timer);
  v("boost5Timer", &M::boost5Timer);
  v("boost6Timer", &M::boost6Timer);
  // Derived values, read only.
  v.Derived("energyPerSecond", [](M& m) { return FieldJson(m.EnergyEarnedPerSecond()); });
  // The 18 entries match the move table, so the index is the moveNum, 0 to 17.
  v.DerivedList(
      "moveCost", [](M&) { return size_t{18}; },
      [](M& m, size_t i) { return platform::FloatJson(m.GetMoveCost(static_cast<int32_t>(i))); });
  // Eight entries make the index equal to the skillNum; the rows of the skill table itself start
  // at 1.
  v.DerivedList(
      "skillCost", [](M&) { return size_t{8}; },
      [](M& m, size_t i) { return FieldJson(m.GetSkillCost(static_cast<int32_t>(i))); });
}

void CurrencyManager::Describe(platform::FieldVisitor<CurrencyManager>& v) {
  using M = CurrencyManager;
  v("currencyLabel", &M::currencyLabel);
  v.List("tournamentCurrency", &M::tournamentCurrency);
  v("currencySpawnPoint", &M::currencySpawnPoint);
  v("tournamentCurrencyLabel", &M::tournamentCurrencyLabel);
  v("currentCurrency", &M::currentCurrency);
  v("tapCount", &M::tapCount);
  v("confettiFX", &M::confettiFX);
}

void OfflineManagement::Describe(platform::FieldVisitor<OfflineManagement>& v) {
  using M = OfflineManagement;
  // Reads as local time text, but can be set from either text or a tick count. The setter returns
  // an empty string on success and a message on failure, in which case oldDateTime keeps its old
  // value.
  v.Derived(
      "oldDateTime", [](M& m) { return FieldJson(FormatLocalTicks(m.oldDateTime)); },
      [](M& m, const FieldJson& value) -> std::string {
        // Has no start value; it is used only after one of the two parsers has reported success.
        int64_t t;
        if (value.is_string() && ParseLocalTicks(value.get<std::string>(), t)) {
          m.oldDateTime = t;
          return "";
        }
        // Whatever was not accepted as date text is tried as a whole number of ticks, from 0 to
        // kMaxTicks inclusive.
        if (JsonToInt64(value, t) && t >= 0 && t <= platform::kMaxTicks) {
          m.oldDateTime = t;
          return "";
        }
        return "takes \"YYYY-MM-DDTHH:MM:SS[.fffffff]\" or ticks";
      });
  v("suspended", &M::suspended);
  v("offlineXP", &M::offlineXP);
}
