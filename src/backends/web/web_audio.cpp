/*
 * Ties the page's audio callback to the mixer: a successful Open builds the engine at the rate the
 * page reports and publishes the object through pageAudio, from which tumble_audio_fill then pulls
 * its blocks.
 */
#include "backends/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

namespace web {

namespace {
EM_JS(int, tumble_audio_open, (), { return Module["tumbleAudioOpen"](); });
}  // namespace

WebAudio* pageAudio = nullptr;

bool WebAudio::Open() {
  if (engine_) return true;
  const int rate = tumble_audio_open();
  if (rate <= 0) return false;
  block_.assign(static_cast<size_t>(kMaxFrames) * 2, 0.f);
  engine_ = std::make_unique<audio::AudioEngine>(rate, false);
  pageAudio = this;
  return true;
}

platform::IAudio& WebAudio::service() {
  if (engine_) return *engine_;
  return silent_;
}

void WebAudio::Tick() {
  if (engine_) engine_->RenderSome(1);
}

const float* WebAudio::Fill(int frames) {
  if (!engine_ || frames <= 0) return nullptr;
  // block_ has room for kMaxFrames stereo frames, 32768 floats, so a larger request is cut down
  // and gets fewer frames than it asked for.
  frames = std::min(frames, kMaxFrames);
  engine_->Mix(block_.data(), frames, 2);
  return block_.data();
}

}  // namespace web

extern "C" {

// The processor's block: a pointer to `frames` interleaved stereo frames, or 0 for silence.
EMSCRIPTEN_KEEPALIVE const float* tumble_audio_fill(int frames) {
  return web::pageAudio ? web::pageAudio->Fill(frames) : nullptr;
}

}  // extern "C"
