/*
 * Stands in for a real picture by writing an opaque black PNG of the reference size.
 */
#include "backends/headless/headless_devices.h"

#include <cstdint>
#include <vector>

#include "platform/png_writer.h"

void HeadlessDevices::CaptureScreenshot(const std::string& path) {
  constexpr int kW = static_cast<int>(platform::kReferenceWidth), kH = static_cast<int>(platform::kReferenceHeight);
  std::vector<uint8_t> blank(static_cast<size_t>(kW) * kH * 4, 0);
  // Byte 3 of four is alpha.
  for (size_t i = 3; i < blank.size(); i += 4) blank[i] = 255;
  platform::WritePng(path, kW, kH, blank.data());
}
