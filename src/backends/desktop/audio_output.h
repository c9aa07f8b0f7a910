#pragma once
// The desktop's speaker: the audio engine played through SDL2's audio device.
#include <cstdint>
#include <memory>
#include <string>

#include "audio/audio_controls.h"
#include "audio/audio_engine.h"

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device and starts it playing. Without one, returns false with the reason
  // in `error`; the service then keeps its settings and plays nothing.
  bool Open(std::string* error);
  // The service to hand to the game: the engine when a device is open.
  platform::IAudio& service();
  bool open() const { return device_ != 0; }
  // Stops or restarts the device (the game in the background plays nothing).
  void SetPaused(bool paused);
  audio::AudioEngine* engine() { return engine_.get(); }

  static constexpr int kSampleRate = 48000;

 private:
  uint32_t device_ = 0;
  bool subsystem_ = false;
  std::unique_ptr<audio::AudioEngine> engine_;
  audio::NullAudio silent_;
};
