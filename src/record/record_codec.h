#pragma once
// The stored byte layout of SaveGameData: a present byte, the field count, then each field
// as its name, a present byte and its value; little-endian throughout.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "record/save_game_data.h"

// Where and why a stored record could not be read.
struct RecordError {
  size_t offset = 0;     // byte offset of the first faulty byte
  std::string message;   // what is wrong there
  // "byte <offset>: <message>"
  std::string ToString() const;
};

// Size in bytes of every encoded record (the layout has no variable parts).
size_t EncodedRecordSize();

// Writes the stored form of `record` into `out`, replacing its contents (its capacity is
// reused, so a buffer kept between saves is not reallocated). `utcOffsetTicks` is local
// minus universal time now, used to store dateTime as universal time.
void EncodeRecord(const SaveGameData& record, int64_t utcOffsetTicks, std::vector<uint8_t>& out);

// Reads a stored record, checking every byte of the layout and the end of the data. On
// success fills `out` and returns true; otherwise leaves `out` unchanged, describes the
// first fault in `error` and returns false. `utcOffsetTicks` turns the stored universal
// time back into local time.
bool DecodeRecord(std::span<const uint8_t> bytes, int64_t utcOffsetTicks, SaveGameData& out,
                  RecordError& error);
