#pragma once
// The game's sound effects: one parameter record each, rendered once into a buffer. Rendering
// happens away from the start-up path (a worker thread, or a few effects per call where there
// are no threads); a buffer is published to other threads once complete.
#include <array>
#include <atomic>
#include <vector>

#include "audio/synth.h"
#include "platform/services.h"

namespace audio {

// The name an effect is recorded and asked for by ("tap", "chime", ...).
const char* SoundName(platform::Sound sound);
// The parameters `sound` is made from.
const Effect& EffectOf(platform::Sound sound);

class SoundBank {
 public:
  explicit SoundBank(int sampleRate) : sampleRate_(sampleRate) {}

  // Renders the next effect not yet rendered; false when all are. One thread at a time.
  bool RenderNext();
  void RenderAll() {
    while (RenderNext()) {
    }
  }
  // The rendered samples of `sound`, or null while not yet rendered. Any thread.
  const std::vector<float>* Ready(platform::Sound sound) const {
    const int i = static_cast<int>(sound);
    return ready_[i].load(std::memory_order_acquire) ? &buffers_[i] : nullptr;
  }
  int sampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  int next_ = 0;
  std::array<std::vector<float>, platform::kSoundCount> buffers_;
  std::array<std::atomic<bool>, platform::kSoundCount> ready_{};
};

}  // namespace audio
