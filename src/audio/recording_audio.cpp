/*
 * Turns requests for effects, tracks and settings changes into lines of text stamped with the
 * followed clock. The On handlers build the wording and hand it to Record, which drops the oldest
 * entry once the history is full. played() recovers effect names from those same lines, so its
 * parsing depends on the "play " prefix and the space that OnPlay writes.
 */
#include "audio/recording_audio.h"

#include <cstdio>

#include "audio/sound_bank.h"

namespace audio {

const char* RecordingAudio::TrackName(platform::Music track) {
  switch (track) {
    case platform::Music::None: return "none";
    case platform::Music::Calm: return "calm";
    case platform::Music::Lively: return "lively";
  }
  return "unknown";
}

std::vector<std::string> RecordingAudio::played() const {
  std::vector<std::string> names;
  // In "play chime x1.12" the second space is at 10, so 5 characters are taken; in "play tap"
  // there is none and substr stops at the end.
  for (const Entry& e : entries_)
    if (e.what.rfind("play ", 0) == 0) names.push_back(e.what.substr(5, e.what.find(' ', 5) - 5));
  return names;
}

void RecordingAudio::Record(std::string what) {
  Entry e;
  if (time_) {
    e.frame = time_->frameCount;
    e.time = time_->realtimeSinceStartup;
  }
  e.what = std::move(what);
  entries_.push_back(std::move(e));
  if (entries_.size() > kHistory) entries_.pop_front();
}

void RecordingAudio::OnPlay(platform::Sound sound, float pitch) {
  std::string what = std::string("play ") + SoundName(sound);
  if (pitch != 1.f) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " x%.3g", pitch);
    what += buf;
  }
  Record(std::move(what));
}

void RecordingAudio::OnMusic(platform::Music track) { Record(std::string("music ") + TrackName(track)); }

void RecordingAudio::OnSettings() {
  const AudioSettings& s = settings();
  char buf[96];
  std::snprintf(buf, sizeof buf, "settings effects %.3g%s music %.3g%s%s", s.effectsVolume,
                s.effectsMuted ? " muted" : "", s.musicVolume, s.musicMuted ? " muted" : "",
                s.ducked ? " ducked" : "");
  Record(buf);
}

}  // namespace audio
