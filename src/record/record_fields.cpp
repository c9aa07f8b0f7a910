/*
 * Turns the record's field list into a constant table, then looks fields up by name and pulls
 * out-of-range numbers back into range through it. Compile-time checks tie each row's initial
 * value to its range and its kind to its member's type, so the typed access in ClampToRanges can't
 * fetch a null member pointer.
 */
#include "record/record_fields.h"

#include <array>
#include <limits>
#include <type_traits>

namespace {

using K = FieldKind;
using S = SaveGameData;

// Made from the record's one field list, so it holds every field, in stored order.
#define TUMBLE_RECORD_FIELD_INFO(type, name, kind, initial, min, max) \
  FieldInfo{#name, K::kind, &S::name, FieldRange{static_cast<double>(min), static_cast<double>(max)}},
constexpr std::array kFields = {TUMBLE_RECORD_FIELDS(TUMBLE_RECORD_FIELD_INFO)};
#undef TUMBLE_RECORD_FIELD_INFO

// A new record lies in every range (so no range is empty).
constexpr bool Holds(double min, double max, double v) { return v >= min && v <= max; }
constexpr bool Holds(double min, double max, platform::Color c) {
  return Holds(min, max, c.r) && Holds(min, max, c.g) && Holds(min, max, c.b) && Holds(min, max, c.a);
}
#define TUMBLE_RECORD_INITIAL_IN_RANGE(type, name, kind, initial, min, max) \
  static_assert(Holds(min, max, initial), "the initial value of " #name " lies outside its range");
TUMBLE_RECORD_FIELDS(TUMBLE_RECORD_INITIAL_IN_RANGE)
#undef TUMBLE_RECORD_INITIAL_IN_RANGE

template <typename T>
bool Clamp(T& v, const FieldRange& r) {
  const double x = static_cast<double>(v);
  // Written as "inside the range" so that a NaN, which fails both comparisons, goes on to be
  // replaced.
  if (x >= r.min && x <= r.max) return false;
  if constexpr (std::is_integral_v<T>) {
    constexpr T top = std::numeric_limits<T>::max();
    // INT64_MAX as a double rounds up to 2^63, which int64_t can't hold, so such a bound yields
    // top instead of a cast. With strength's range 1 to 100, 700 becomes 100 and 0 becomes 1.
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
    // The numbers follow the order of the variant's alternatives in FieldInfo; reordering those
    // means changing these too.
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
        // Clamp stands left of the || so that later components are still clamped after one has
        // changed.
        for (float* part : {&col.r, &col.g, &col.b, &col.a}) c = Clamp(*part, f.range) || c;
        break;
      }
      case K::boolean:
      case K::localTime: break;
    }
    // The name views a string literal from the table, so it outlives the record.
    if (c) changed.push_back(f.name);
  }
  return changed;
}

const FieldInfo* FindField(std::string_view name) {
  for (const FieldInfo& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}
