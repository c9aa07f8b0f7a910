#pragma once
// A player's progress as a line of text to carry to another device: a prefix naming the code's
// version, then in base64url without padding its parts, each as its length (4 bytes) and its
// bytes, and a CRC-32 of everything before it (4 bytes), little-endian.
//   "TUMBLE2." the record's stored bytes, then the side store's stored form (the statistics, the
//              achievements, the look worn and everything else kept beside the record).
//   "TUMBLE1." the record's stored bytes alone (what earlier games wrote); still read.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/save_game_data.h"
#include "record/side_store.h"

inline constexpr std::string_view kSaveCodePrefix = "TUMBLE2.";
inline constexpr std::string_view kRecordCodePrefix = "TUMBLE1.";

// The code of a record's stored bytes and the side store's stored form.
std::string MakeSaveCode(std::span<const uint8_t> storedBytes, std::span<const uint8_t> sideStore);
// The code of a record's stored bytes alone, as earlier games wrote it ("TUMBLE1.").
std::string MakeSaveCode(std::span<const uint8_t> storedBytes);

// What a code holds: the stored bytes as written, the record they decode to with its values
// brought into range as a load would, and the side store it carried (none in a "TUMBLE1." code).
struct SaveCodeContents {
  std::vector<uint8_t> bytes;
  SaveGameData record{0};
  std::optional<SideStoreData> side;
};

// Reads a pasted code (spaces and line breaks in it are ignored) of either version: checks the
// prefix, the lengths, the checksum, the record codec, that a gymnast was chosen and the side
// store's own form. Returns an empty string and fills `out`, or says what is wrong and leaves
// `out` unchanged.
std::string ReadSaveCode(std::string_view code, int64_t utcOffsetTicks, SaveCodeContents& out);

// The keys of the side store an import joins by their rules (SideStoreData::Merge): each
// feature's table, the statistics, the achievements, the looks and the challenges. The rest of a
// code's store is taken where the device has nothing of its own.
std::span<const std::span<const SideKey>> ImportedSideKeys();

// The CRC-32 (the common reflected polynomial 0xEDB88320) of `bytes`.
uint32_t Crc32(std::span<const uint8_t> bytes);

// `tumble record export FILE`: prints the "TUMBLE1." code of the stored record FILE and returns
// 0; a file that is not a sound record with a gymnast: a message on `err`, result 2 (1 when
// unreadable).
int ExportRecordFile(const std::string& path, std::ostream& out, std::ostream& err);
// `tumble record export --data DIR`: prints the code of the data folder DIR, its record "Data"
// (as ExportRecordFile reads it) and its side store (the newest sound copy; none is an empty
// one), changing nothing there. A damaged side store with no sound copy: result 2.
int ExportDataFolder(const std::string& dataDir, std::ostream& out, std::ostream& err);

// `tumble record import CODE --data DIR`: joins the side store of a "TUMBLE2." code into the data
// folder's (the larger count, every achievement unlocked on either side), then makes the code's
// record the record of the data folder DIR (created if needed), keeping the progress there before
// under a new name (the newest sound copy, recovered as a start-up recovers it), and says what it
// holds. A bad code: a message on `err`, result 2, nothing written; a folder in use by a running
// game: result 3; a failed write: result 1, and the folder as it was.
int ImportSaveCode(std::string_view code, const std::string& dataDir, std::ostream& out, std::ostream& err);
