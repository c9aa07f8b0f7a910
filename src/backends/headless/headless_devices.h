#pragma once
// The headless backend's devices: the smallest set a backend brings (backend.h), and the one a new
// backend's starts as a copy of. The settings are kept in the file "Preferences" of the data folder,
// the speaker plays nothing and records what was asked, and a screenshot is a blank picture of the
// reference screen.
#include <string>

#include "audio/recording_audio.h"
#include "backends/headless/backend.h"
#include "backends/headless/host.h"
#include "platform/file_stores.h"

class HeadlessDevices final : public Device {
 public:
  HeadlessDevices(const HostOptions& options, platform::ILog* log)
      : prefs(options.dataDir, log), prefersReducedMotion_(options.prefersReducedMotion) {}

  void CaptureScreenshot(const std::string& path) override;
  bool PrefersReducedMotion() override { return prefersReducedMotion_; }

  platform::FilePreferenceStore prefs;
  audio::RecordingAudio audio;

 private:
  bool prefersReducedMotion_;
};
