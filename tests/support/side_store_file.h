#pragma once
// A side store file as some version of the game wrote it, for tests that read one.
#include <cstdio>
#include <string>

#include "record/save_code.h"

// `body` (whole lines) under the first line `header`, ended by the checksum line.
inline std::string SignedSideStore(const std::string& header, const std::string& body) {
  const std::string text = header + "\n" + body;
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x\n", Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  return text + "crc " + crc;
}
