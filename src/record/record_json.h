#pragma once
// The record as JSON for tools: showing a stored record, reading and setting fields by name.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "record/save_game_data.h"

// Local ticks as "YYYY-MM-DDTHH:MM:SS.fffffff" (seven fraction digits: every tick).
std::string FormatLocalTicks(int64_t ticks);
// Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1 to 7 digits; false when the
// text is not such a date and time.
bool ParseLocalTicks(std::string_view text, int64_t& ticks);

// Every field, in stored order, under its name: numbers and flags as themselves, floats
// in their shortest exact form, outfitColor as {"r","g","b","a"}, dateTime as
// FormatLocalTicks text.
nlohmann::ordered_json RecordToJson(const SaveGameData& record);

// The field `name` as RecordToJson shows it into `out`; false when there is no such field.
bool FieldToJson(const SaveGameData& record, std::string_view name, nlohmann::ordered_json& out);

// Sets the field `name` from a JSON value of the field's type (for dateTime also integer
// ticks; for outfitColor an object with any of "r","g","b","a"). Returns an empty string,
// or what is wrong, leaving the record unchanged.
std::string SetFieldFromJson(SaveGameData& record, std::string_view name, const nlohmann::ordered_json& value);

// Whether the field `name` may be set to `value` by a script: of the field's type and within
// the values the game can give it. Returns an empty string, or what is wrong.
std::string CheckFieldValue(std::string_view name, const nlohmann::ordered_json& value);

// Local minus universal time on this machine now, in ticks.
int64_t SystemUtcOffsetTicks();

// A JSON integer as a signed 64-bit value; false for anything else or a value out of range.
bool JsonToInt64(const nlohmann::ordered_json& v, int64_t& out);

// Prints the record stored in the file at `path` as one JSON object on `out` and returns
// 0. A damaged record: a message on `err` with the byte offset of the fault, result 2. An
// unreadable file: a message on `err`, result 1. dateTime is shown in local time of the
// given offset (of this machine for the first form).
// Reads the stored record at `path` for a command: 0 with `record` and its stored `bytes`, or the
// command's exit code (1: cannot be read, 2: damaged) with the reason on `err`.
int ReadRecordFile(const std::string& path, int64_t utcOffsetTicks, SaveGameData& record, std::vector<uint8_t>& bytes,
                   std::ostream& err);
int ShowRecord(const std::string& path, std::ostream& out, std::ostream& err);
int ShowRecord(const std::string& path, std::ostream& out, std::ostream& err, int64_t utcOffsetTicks);
