#include "record/record_fields.h"

#include <array>
#include <limits>
#include <type_traits>

namespace {

using K = FieldKind;
using S = SaveGameData;

constexpr double kInt32Max = 2147483647;
// The balance is never negative; income is added saturating at the top of 64 bits.
constexpr double kEnergyMax = 9223372036854775807.0;
constexpr int kMoveLevelMax = 500;   // a move's level cap
constexpr int kSkillLevelMax = 100;  // a skill's level cap

// The values the game can give each number field.
constexpr FieldRange RangeOf(std::string_view name) {
  if (name == "player") return {0, 2};
  if (name == "skinColor") return {0, 0.7};  // the skin slider's range
  if (name == "outfitColor") return {0, 1};
  if (name == "holdPowerLevel" || name == "currency" || name == "prestige" || name.starts_with("boost"))
    return {0, kInt32Max};
  if (name == "currentEnergy") return {0, kEnergyMax};
  if (name == "currentLevel") return {1, 5};
  if (name == "rateGameCount") return {0, 2};  // raised only while at most 1
  if (name.ends_with("Level")) return {1, kMoveLevelMax};
  if (name == "strength" || name == "flexibility" || name == "balance" || name == "power" || name == "focus" ||
      name == "discipline" || name == "dedication")
    return {1, kSkillLevelMax};
  return {0, -1};  // no range: caught below for a number field
}

// Made from the record's one field list, so it holds every field, in stored order.
#define TUMBLE_RECORD_FIELD_INFO(type, name, kind, initial) FieldInfo{#name, K::kind, &S::name, RangeOf(#name)},
constexpr std::array kFields = {TUMBLE_RECORD_FIELDS(TUMBLE_RECORD_FIELD_INFO)};
#undef TUMBLE_RECORD_FIELD_INFO

// Every number field has a range, and a new record lies in it.
constexpr bool EveryNumberFieldHasARange() {
  for (const FieldInfo& f : kFields)
    if (f.kind != K::boolean && f.kind != K::localTime && f.range.min > f.range.max) return false;
  return true;
}
static_assert(EveryNumberFieldHasARange());

template <typename T>
bool Clamp(T& v, const FieldRange& r) {
  const double x = static_cast<double>(v);
  if (x >= r.min && x <= r.max) return false;
  if constexpr (std::is_integral_v<T>) {
    constexpr T top = std::numeric_limits<T>::max();
    v = x < r.min ? static_cast<T>(r.min) : r.max >= static_cast<double>(top) ? top : static_cast<T>(r.max);
  } else {
    v = x > r.max ? static_cast<T>(r.max) : static_cast<T>(r.min);  // NaN fails both tests: min
  }
  return true;
}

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

std::vector<std::string_view> ClampToRanges(SaveGameData& record) {
  std::vector<std::string_view> changed;
  for (const FieldInfo& f : kFields) {
    bool c = false;
    switch (f.kind) {
      case K::int32: c = Clamp(f.In<int32_t>(record), f.range); break;
      case K::int64: c = Clamp(f.In<int64_t>(record), f.range); break;
      case K::float32: c = Clamp(f.In<float>(record), f.range); break;
      case K::color: {
        platform::Color& col = f.In<platform::Color>(record);
        for (float* part : {&col.r, &col.g, &col.b, &col.a}) c = Clamp(*part, f.range) || c;
        break;
      }
      case K::boolean:
      case K::localTime: break;
    }
    if (c) changed.push_back(f.name);
  }
  return changed;
}

const FieldInfo* FindField(std::string_view name) {
  for (const FieldInfo& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}
