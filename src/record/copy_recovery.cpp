#include "record/copy_recovery.h"

std::string CopyName(std::string_view id, int copy) {
  std::string name(id);
  if (copy == 0) return name;
  return name + (copy == 1 ? ".bak" : ".bak." + std::to_string(copy - 1));
}

int LoadNewestSoundCopy(platform::ISaveStore& saves, const std::string& id, std::vector<uint8_t>& buffer,
                        const std::function<bool(int, std::span<const uint8_t>, std::string&)>& decode,
                        platform::ILog* log, std::string_view logPrefix, std::string_view kind,
                        std::string_view startedNew) {
  // Every copy that was there but could not be used is noted, to be kept aside.
  std::vector<int> damaged;
  std::string problems;
  int good = -1;
  for (int copy = 0; copy < saves.CopyCount(); ++copy) {
    std::string error;
    const platform::LoadResult result = saves.LoadCopy(id, copy, buffer);
    if (result == platform::LoadResult::missing) continue;
    if (result == platform::LoadResult::loaded && decode(copy, buffer, error)) {
      good = copy;
      break;
    }
    damaged.push_back(copy);
    problems += std::string(problems.empty() ? "" : "; ") + CopyName(id, copy) + " " +
                (result == platform::LoadResult::unreadable ? "is not a readable " + std::string(kind) + " file"
                                                            : "is damaged (" + error + ")");
  }
  if (good == 0 || (good < 0 && damaged.empty())) return good;  // the record itself, or a first start

  // A damaged record file that is readable is copied, not moved, and the backup used is never
  // touched: a kill at any moment leaves a sound copy to load.
  std::string line(logPrefix);
  line += ": " + (problems.empty() ? CopyName(id, 0) + " is missing" : problems);
  for (int copy : damaged) {
    const std::string aside = saves.SetAside(id, copy, /*leaveInPlace=*/copy == 0 && good > 0);
    line += "; " + CopyName(id, copy) + (aside.empty() ? " could not be kept" : " kept as \"" + aside + "\"");
  }
  if (good > 0) {
    const bool stored = saves.Restore(id, buffer);
    line += "; loaded " + CopyName(id, good) + (stored ? "" : " (it could not be stored as " + CopyName(id, 0) + ")");
  } else {
    line += "; " + std::string(startedNew);
  }
  if (log) log->Log(line);
  return good;
}
