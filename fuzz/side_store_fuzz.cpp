// Fuzzes the side store's reader: any bytes as the file "SideStore" (or an older game's
// "Statistics"). Reading must never crash; a file it reads must write back to a form that reads
// as the same lines and writes back byte for byte; every known key reads within its range; a set
// value reads back; and joining a store with itself changes nothing.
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
  SideStoreData store;
  if (!store.Decode(std::span(data, size)).empty()) return 0;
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

  // A join with itself keeps every value and adds no line.
  SideStoreData joined = again;
  joined.Merge(store, ImportedSideKeys());
  Require(joined.Encode() == written, "a store joined with itself changed");

  // A value set on a key of the file reads back through a rewrite, the other keys as they were.
  const SideKey& key = AchievementKeys()[size % AchievementKeys().size()];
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
