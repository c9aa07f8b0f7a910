#pragma once
// Start-up recovery shared by every file the game keeps in the save store: the newest copy
// that reads back is used, damaged copies are kept aside, a used backup is written back.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "platform/stores.h"

// How the log names copy `copy` of `id`: "Data", "Data.bak", "Data.bak.1", ...
std::string CopyName(std::string_view id, int copy);

// Reads the copies of `id` from the newest: the first that `decode` accepts (it returns
// the copy's number and bytes, and returns false and says why otherwise) is used, its bytes left in `buffer`.
// Every damaged copy is kept under a new name first, then a used backup is written back as
// the record in one step, so a kill at any moment leaves a sound copy. One line on `log`,
// starting with `logPrefix`, tells what happened (a file that is no file of its `kind` is
// named so); `startedNew` ends it when nothing was sound.
// Returns the copy used (0 the record itself), or -1 when none is sound (or none exists).
int LoadNewestSoundCopy(platform::ISaveStore& saves, const std::string& id, std::vector<uint8_t>& buffer,
                        const std::function<bool(int, std::span<const uint8_t>, std::string&)>& decode,
                        platform::ILog* log, std::string_view logPrefix, std::string_view kind,
                        std::string_view startedNew);
