/*
 * Each Tick asks the page how many frames its speaker wants, mixes them into one reused buffer and
 * posts them. The engine is made only once the page reports a sample rate. Calls before then reach
 * no mixer.
 */
#include "backends/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

namespace web {

namespace {
// web_audio.js's functions.
EM_JS(int, tumble_audio_available, (), { return tumbleAudioAvailable() ? 1 : 0; });
EM_JS(int, tumble_audio_rate, (), { return tumbleAudioRate(); });
EM_JS(int, tumble_audio_wanted, (), { return tumbleAudioWanted(); });
EM_JS(void, tumble_audio_post, (const float* samples, int frames), { tumbleAudioPost(samples, frames); });
}  // namespace

bool WebAudio::Available() { return tumble_audio_available() != 0; }

void WebAudio::Tick() {
  if (!engine_) {
    const int rate = tumble_audio_rate();
    if (rate <= 0) return;
    engine_ = std::make_unique<audio::AudioEngine>(rate, false);
    block_.assign(static_cast<size_t>(kMaxFrames) * 2, 0.f);
    // Hands over settings kept from before the engine; engine_ must be set first, or this returns
    // early.
    OnSettings();
    engine_->PlayMusic(settings().track);
  }
  engine_->RenderSome(1);
  // The cap keeps Mix inside block_: 10000 wanted gives 8192 frames, 16384 floats.
  const int frames = std::min(tumble_audio_wanted(), kMaxFrames);
  if (frames <= 0) return;
  engine_->Mix(block_.data(), frames, 2);
  tumble_audio_post(block_.data(), frames);
}

// An effect played before the engine exists is dropped, not queued.
void WebAudio::OnPlay(platform::Sound sound, float pitch) {
  if (engine_) engine_->Play(sound, pitch);
}

void WebAudio::OnMusic(platform::Music track) {
  if (engine_) engine_->PlayMusic(track);
}

void WebAudio::OnSettings() {
  if (!engine_) return;
  const audio::AudioSettings& s = settings();
  engine_->SetVolumes(s.effectsVolume, s.musicVolume);
  engine_->SetMuted(s.effectsMuted, s.musicMuted);
  engine_->SetDucked(s.ducked);
}

}  // namespace web
