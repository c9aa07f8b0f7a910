#include "audio/audio_engine.h"

namespace audio {

AudioEngine::AudioEngine(int sampleRate, bool backgroundRender) : bank_(sampleRate), mixer_(sampleRate) {
  // The songs are built here, on the game thread, before any device asks for samples.
  SongOf(platform::Music::Calm);
  SongOf(platform::Music::Lively);
  OnSettings();
  if (backgroundRender) RenderInBackground();
}

void AudioEngine::RenderInBackground() {
  if (renderer_.joinable()) return;
  renderer_ = std::thread([this] {
    while (!stopRendering_.load(std::memory_order_relaxed) && bank_.RenderNext()) {
    }
  });
}

AudioEngine::~AudioEngine() {
  stopRendering_.store(true, std::memory_order_relaxed);
  if (renderer_.joinable()) renderer_.join();
}

bool AudioEngine::RenderSome(int count) {
  if (renderer_.joinable()) return false;
  for (int i = 0; i < count; ++i)
    if (!bank_.RenderNext()) return false;
  return true;
}

void AudioEngine::OnPlay(platform::Sound sound, float pitch) {
  // An effect asked for before it is rendered is skipped: rendering them all takes a moment
  // at start, long before a player's first touch.
  const std::vector<float>* samples = bank_.Ready(sound);
  if (!samples || samples->empty()) return;
  Command c;
  c.kind = Command::Kind::Play;
  c.samples = samples->data();
  c.length = static_cast<uint32_t>(samples->size());
  c.a = pitch;
  c.b = 1.f;
  mixer_.Post(c);
}

void AudioEngine::OnMusic(platform::Music track) {
  Command c;
  c.kind = Command::Kind::Music;
  c.song = SongOf(track);
  mixer_.Post(c);
}

void AudioEngine::OnSettings() {
  const AudioSettings& s = settings();
  Command c;
  c.kind = Command::Kind::Volumes;
  c.a = s.effectsVolume;
  c.b = s.musicVolume;
  mixer_.Post(c);
  c.kind = Command::Kind::Mute;
  c.flagA = s.effectsMuted;
  c.flagB = s.musicMuted;
  mixer_.Post(c);
  c.kind = Command::Kind::Duck;
  c.flagA = s.ducked;
  mixer_.Post(c);
}

}  // namespace audio
