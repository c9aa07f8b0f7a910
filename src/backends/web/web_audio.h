#pragma once
// The browser's speaker: the audio engine played through Web Audio (web_audio.js), whose
// processor asks the mixer for each block. Without Web Audio, or where the browser refuses it,
// the game keeps a silent service that still holds its settings.
#include <memory>
#include <vector>

#include "audio/audio_controls.h"
#include "audio/audio_engine.h"

namespace web {

class WebAudio {
 public:
  // Opens the page's audio context; false without one.
  bool Open();
  // The service to hand to the game: the engine when the context is open.
  platform::IAudio& service();
  // Renders an effect not rendered yet, if any: there are no threads on the web, so the game's
  // frames do it, one each, after the first frame is drawn.
  void Tick();
  // `frames` stereo frames, interleaved, for the processor; nullptr when there is nothing to play.
  const float* Fill(int frames);

  // The processor's block (web_audio.js) and the most it may ask for.
  static constexpr int kMaxFrames = 16384;

 private:
  std::unique_ptr<audio::AudioEngine> engine_;
  audio::NullAudio silent_;
  std::vector<float> block_;
};

// The page's audio, for the processor's calls.
extern WebAudio* pageAudio;

}  // namespace web
