#pragma once
// SaveGameData's fields as a table made from TUMBLE_RECORD_FIELDS, in stored order: what the
// binary codec, the JSON view, the script paths, the fuzz seeds and the tests walk.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "record/save_game_data.h"

// How a field's value is stored.
enum class FieldKind : uint8_t {
  localTime,  // int64_t local ticks, stored as universal ticks marked local
  int32,
  int64,
  float32,
  boolean,
  color,      // four named float components
};

// The values the game can give a field (every component, for a colour): its row's last two columns.
struct FieldRange {
  double min = 0, max = 0;
};

// One field: its stored name, how it is stored, where it lives in the record and, for the
// number fields, the values the game can give it.
struct FieldInfo {
  std::string_view name;
  FieldKind kind;
  std::variant<int64_t SaveGameData::*, int32_t SaveGameData::*, float SaveGameData::*,
               bool SaveGameData::*, platform::Color SaveGameData::*>
      member;
  FieldRange range;

  // Whether `value` lies in the field's range (always for flags and times, which the codec
  // checks itself).
  bool InRange(double value) const {
    return kind == FieldKind::boolean || kind == FieldKind::localTime || (value >= range.min && value <= range.max);
  }

  // The field in `r`; T must match the kind (int64_t for localTime and int64), which the
  // table guarantees for every row.
  template <typename T>
  T& In(SaveGameData& r) const { return r.**std::get_if<T SaveGameData::*>(&member); }
  template <typename T>
  const T& In(const SaveGameData& r) const { return r.**std::get_if<T SaveGameData::*>(&member); }
};

// Every field of SaveGameData in declaration (and stored) order.
std::span<const FieldInfo> RecordFields();

// The field with this exact name; nullptr if none.
const FieldInfo* FindField(std::string_view name);

// Brings every number field of `record` into its range (a NaN goes to the range's low end);
// returns the names of the fields that were changed, in stored order.
std::vector<std::string_view> ClampToRanges(SaveGameData& record);
