#include "record/record_fields.h"

#include <array>

namespace {

using K = FieldKind;
using S = SaveGameData;

// Made from the record's one field list, so it holds every field, in stored order.
#define TUMBLE_RECORD_FIELD_INFO(type, name, kind, initial) FieldInfo{#name, K::kind, &S::name},
constexpr std::array kFields = {TUMBLE_RECORD_FIELDS(TUMBLE_RECORD_FIELD_INFO)};
#undef TUMBLE_RECORD_FIELD_INFO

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
