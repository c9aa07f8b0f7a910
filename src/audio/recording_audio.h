#pragma once
// The audio service of the headless game: plays nothing and records what was asked, when, so
// scripts can print it and tests can check which sound went with which event.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "audio/audio_controls.h"
#include "platform/scene.h"

namespace audio {

class RecordingAudio final : public AudioControls {
 public:
  struct Entry {
    int64_t frame = 0;
    double time = 0;  // unscaled seconds since the scene loaded
    std::string what;  // "tap", "chime x1.12", "music calm", "mute effects", ...
  };
  static constexpr size_t kHistory = 512;

  // Stamps entries with `time` (the scene's) from now on; before, they carry zeros.
  void Follow(const platform::Time* time) { time_ = time; }
  // The most recent entries (at most kHistory), oldest first.
  std::vector<Entry> entries() const { return {entries_.begin(), entries_.end()}; }
  // The names of the effects played, oldest first.
  std::vector<std::string> played() const;
  void Clear() { entries_.clear(); }

  // How a track is recorded ("none", "calm", "lively").
  static const char* TrackName(platform::Music track);

 private:
  void OnPlay(platform::Sound sound, float pitch) override;
  void OnMusic(platform::Music track) override;
  void OnSettings() override;
  void Record(std::string what);

  const platform::Time* time_ = nullptr;
  std::deque<Entry> entries_;
};

}  // namespace audio
