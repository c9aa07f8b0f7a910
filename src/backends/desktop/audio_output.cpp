#include "backends/desktop/audio_output.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Quiets standard error while SDL looks for a device: the sound libraries it tries print their
// own complaints there, and the game says once, itself, that it plays without sound. (Standard
// error is the whole process's: the search runs while the game starts, which prints nothing.)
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

}  // namespace

// SDL's audio thread: the mixer fills the device's buffer (stereo, 32-bit float).
void AudioOutput::FillBuffer(void* userdata, Uint8* stream, int bytes) {
  auto* self = static_cast<AudioOutput*>(userdata);
  self->engine_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)), 2);
}

AudioOutput::AudioOutput() : engine_(std::make_unique<audio::AudioEngine>(kSampleRate, false)) {}

AudioOutput::~AudioOutput() {
  if (opener_.joinable()) opener_.join();
  // The device stops calling back before the engine it calls goes.
  if (device_) SDL_CloseAudioDevice(device_);
  engine_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::OpenDevice(std::string* error) {
  QuietStderr quiet;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms
  want.callback = FillBuffer;
  want.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes. The device opens paused.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    return false;
  }
  return true;
}

void AudioOutput::Begin() {
  // Effects are rendered only for a device that plays; until one is ready, none is played.
  engine_->RenderInBackground();
  SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
}

bool AudioOutput::Open(std::string* error) {
  if (device_) return true;
  searched_ = true;
  if (!OpenDevice(error)) return false;
  Begin();
  return true;
}

void AudioOutput::OpenInBackground() {
  if (searched_) return;
  searched_ = true;
  opener_ = std::thread([this] {
    std::string error;
    if (!OpenDevice(&error)) {
      std::fprintf(stderr, "tumble: %s; playing without sound\n", error.c_str());
      // Let go of the sound system here rather than when the game ends: its device watcher
      // takes a moment to stop.
      if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
    openerDone_.store(true, std::memory_order_release);
  });
}

void AudioOutput::Poll() {
  if (!opener_.joinable() || !openerDone_.load(std::memory_order_acquire)) return;
  opener_.join();
  if (device_) Begin();
}

void AudioOutput::SetPaused(bool paused) {
  paused_ = paused;
  if (device_ && !opener_.joinable()) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
