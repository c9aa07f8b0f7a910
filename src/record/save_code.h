#pragma once
// A record as a line of text a player can carry to another device: the prefix "TUMBLE1." and
// then, in base64url without padding, the stored bytes' length (4 bytes), the stored bytes
// and a CRC-32 of both (4 bytes), little-endian.
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/save_game_data.h"

inline constexpr std::string_view kSaveCodePrefix = "TUMBLE1.";

// The code of a record's stored bytes.
std::string MakeSaveCode(std::span<const uint8_t> storedBytes);

// What a code holds: the stored bytes as written, and the record they decode to with its
// values brought into range as a load would.
struct SaveCodeContents {
  std::vector<uint8_t> bytes;
  SaveGameData record{0};
};

// Reads a pasted code (spaces and line breaks in it are ignored): checks the prefix, the
// length, the checksum, the record codec and that a gymnast was chosen. Returns an empty
// string and fills `out`, or says what is wrong and leaves `out` unchanged.
std::string ReadSaveCode(std::string_view code, int64_t utcOffsetTicks, SaveCodeContents& out);

// The CRC-32 (the common reflected polynomial 0xEDB88320) of `bytes`.
uint32_t Crc32(std::span<const uint8_t> bytes);

// `tumble record export FILE`: prints the code of the stored record FILE and returns 0; a file
// that is not a sound record with a gymnast: a message on `err`, result 2 (1 when unreadable).
int ExportRecordFile(const std::string& path, std::ostream& out, std::ostream& err);

// `tumble record import CODE --data DIR`: makes the code's record the record of the data folder
// DIR (created if needed), keeping the progress there before under a new name (the newest sound
// copy, recovered as a start-up recovers it), and says what it holds. A bad code: a message on
// `err`, result 2, nothing written; a folder in use by a running game: result 3; a failed write:
// result 1.
int ImportSaveCode(std::string_view code, const std::string& dataDir, std::ostream& out, std::ostream& err);
