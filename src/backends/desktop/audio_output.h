#pragma once
// The desktop's speaker: the audio engine played through SDL2's audio device.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "audio/audio_controls.h"
#include "audio/audio_engine.h"

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device and starts it playing. Without one, returns false with the reason
  // in `error`; the service then keeps its settings and plays nothing.
  bool Open(std::string* error);
  // The same on a thread of its own, so that looking for a device (tens of milliseconds where
  // there is none, and as long again to let go of the sound system) never holds up a frame;
  // without one it says so in one line on standard error. Poll, on the game's thread, starts
  // the device once it is found.
  void OpenInBackground();
  void Poll();
  // The service to hand to the game: the engine, which plays once a device is open.
  platform::IAudio& service() { return *engine_; }
  bool open() const { return device_ != 0 && !opener_.joinable(); }
  // Stops or restarts the device (the game in the background plays nothing).
  void SetPaused(bool paused);
  audio::AudioEngine* engine() { return engine_.get(); }

  static constexpr int kSampleRate = 48000;

 private:
  static void FillBuffer(void* userdata, unsigned char* stream, int bytes);
  bool OpenDevice(std::string* error);
  void Begin();

  uint32_t device_ = 0;
  bool subsystem_ = false;
  bool paused_ = false;
  bool searched_ = false;
  std::unique_ptr<audio::AudioEngine> engine_;
  std::thread opener_;
  std::atomic<bool> openerDone_{false};
};
