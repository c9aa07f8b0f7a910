// Fuzzes the side store's reader: any bytes as the file "SideStore" (or an older game's
// "Statistics"). Reading must never crash; a file it reads must write back to a form that reads
// and writes back byte for byte; every known key reads within its range; joining a store with
// itself keeps every value; and a set value reads back, the other keys as they were.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "record/achievements.h"
#include "record/looks.h"
#include "record/save_code.h"
#include "record/side_store.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "side store fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Nearly every change of a byte breaks the checksum: an input of even length gets a sound
  // checksum line after it, so that the lines before it are read.
  std::vector<uint8_t> file(data, data + size);
  if (size % 2 == 0) {
    char crc[24];
    const int n = std::snprintf(crc, sizeof crc, "crc %08x\n", Crc32(file));
    file.insert(file.end(), crc, crc + n);
  }
  SideStoreData store;
  if (!store.Decode(file).empty()) return 0;
  const std::vector<uint8_t> written = store.Encode();

  SideStoreData again;
  Require(again.Decode(written).empty(), "a written store does not read back");
  Require(again.Encode() == written, "a written store does not write back as it was");

  for (std::span<const SideKey> table : ImportedSideKeys())
    for (const SideKey& key : table) {
      const int64_t v = again.Get(key);
      Require(v >= key.min && v <= key.max, "a key reads outside its range");
      Require(v == store.Get(key), "a key reads differently after a rewrite");
    }

  // A join with itself keeps every value (a joined value is written back in range), and a
  // second join changes nothing more.
  SideStoreData joined = again;
  joined.Merge(store, ImportedSideKeys());
  for (std::span<const SideKey> table : ImportedSideKeys())
    for (const SideKey& key : table) Require(joined.Get(key) == store.Get(key), "a join with itself changed a value");
  SideStoreData twice = joined;
  twice.Merge(store, ImportedSideKeys());
  Require(twice.Encode() == joined.Encode(), "a second join changed the store");

  // A value set on a key of the file reads back through a rewrite, the other keys as they were.
  const SideKey& key = AchievementKeys()[size / 2 % AchievementKeys().size()];
  const int64_t value = again.Get(key) == 0 ? 1 : 0;
  again.Set(key, value);
  SideStoreData reread;
  Require(reread.Decode(again.Encode()).empty(), "a store with a set value does not read back");
  Require(reread.Get(key) == value, "a set value did not read back");
  for (std::span<const SideKey> table : ImportedSideKeys())
    for (const SideKey& other : table)
      if (other.name != key.name) Require(reread.Get(other) == store.Get(other), "setting a key changed another");
  return 0;
}
