#pragma once
// The audio service of a device that plays: effects rendered once by the synthesiser, music
// sequenced live, all summed by the mixer. The game thread calls the service; the device's
// thread calls Mix.
#include <atomic>
#include <memory>
#include <thread>

#include "audio/audio_controls.h"
#include "audio/mixer.h"
#include "audio/sound_bank.h"

namespace audio {

class AudioEngine final : public AudioControls {
 public:
  // `backgroundRender`: render the effects on a worker thread started here; otherwise they are
  // rendered by RenderSome, a few per call, wherever the host finds the time. An engine that goes
  // before its worker is done waits only for the effect being rendered.
  AudioEngine(int sampleRate, bool backgroundRender);
  ~AudioEngine() override;

  // The device's thread: `frames` frames of `channels` interleaved samples.
  void Mix(float* out, int frames, int channels) { mixer_.Mix(out, frames, channels); }
  // Renders up to `count` effects not yet rendered; false when none are left.
  bool RenderSome(int count);
  // Starts rendering the effects on a worker thread, once (a device was found after all).
  void RenderInBackground();

  Mixer& mixer() { return mixer_; }
  const SoundBank& bank() const { return bank_; }

 private:
  void OnPlay(platform::Sound sound, float pitch) override;
  void OnMusic(platform::Music track) override;
  void OnSettings() override;

  SoundBank bank_;
  Mixer mixer_;
  std::atomic<bool> stopRendering_{false};
  std::thread renderer_;
};

}  // namespace audio
