#pragma once
// The browser's speaker (web_audio.js): the game's audio service from the start, which keeps its
// settings and, once the page's speaker plays (from the player's first touch), hands everything
// on to an audio engine whose mixer it runs a little ahead of what is heard. Without Web Audio,
// or where the browser refuses it, the game plays on in silence with its settings kept.
#include <memory>
#include <vector>

#include "audio/audio_controls.h"
#include "audio/audio_engine.h"

namespace web {

class WebAudio final : public audio::AudioControls {
 public:
  // Whether the page can play at all (Web Audio with its worklets).
  static bool Available();
  // Once a display refresh: makes the engine once the page's speaker plays, renders an effect
  // not rendered yet (there are no threads on the web), and mixes what the speaker needs next.
  void Tick();

  // The most frames one refresh mixes (the speaker's lead is a tenth of a second).
  static constexpr int kMaxFrames = 8192;

 private:
  void OnPlay(platform::Sound sound, float pitch) override;
  void OnMusic(platform::Music track) override;
  void OnSettings() override;

  std::unique_ptr<audio::AudioEngine> engine_;
  std::vector<float> block_;  // interleaved stereo, kMaxFrames frames
};

}  // namespace web
