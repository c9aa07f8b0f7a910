#include "backends/desktop/audio_output.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Quiets standard error while SDL looks for a device: the sound libraries it tries print their
// own complaints there, and the game says once, itself, that it plays without sound.
class QuietStderr {
 public:
  QuietStderr() {
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// SDL's audio thread: the mixer fills the device's buffer (stereo, 32-bit float).
void FillBuffer(void* userdata, Uint8* stream, int bytes) {
  auto* engine = static_cast<audio::AudioEngine*>(userdata);
  engine->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)), 2);
}

}  // namespace

AudioOutput::~AudioOutput() {
  // The device stops calling back before the engine it calls goes.
  if (device_) SDL_CloseAudioDevice(device_);
  engine_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open(std::string* error) {
  if (device_) return true;
  QuietStderr quiet;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    subsystem_ = true;
  }
  engine_ = std::make_unique<audio::AudioEngine>(kSampleRate, true);
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms
  want.callback = FillBuffer;
  want.userdata = engine_.get();
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    engine_.reset();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

platform::IAudio& AudioOutput::service() {
  if (engine_) return *engine_;
  return silent_;
}
