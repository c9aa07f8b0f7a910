#pragma once
// A failed comparison of records shows both field by field, by name (the record's JSON view),
// instead of as raw bytes.
#include <ostream>

#include "record/record_json.h"
#include "record/save_game_data.h"

inline void PrintTo(const SaveGameData& record, std::ostream* os) { *os << RecordToJson(record).dump(); }
