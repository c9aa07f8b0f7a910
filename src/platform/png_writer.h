#pragma once
// Writes RGBA pixels as a PNG file.
#include <cstdint>
#include <string>

namespace platform {

// Rows top to bottom, 4 bytes a pixel. Returns false if the file could not be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace platform
