#pragma once
// The mixer: effect voices and two music players (for crossfades) summed into the device's
// buffer. Commands come from the game thread through a lock-free queue; Mix runs on the audio
// thread and never allocates, locks or waits.
#include <array>
#include <cstdint>

#include "audio/music.h"
#include "audio/ring.h"
#include "platform/services.h"

namespace audio {

struct Command {
  enum class Kind : uint8_t { Play, Music, Volumes, Mute, Duck };
  Kind kind = Kind::Play;
  bool flagA = false, flagB = false;  // Mute: effects, music; Duck: ducked
  float a = 0, b = 0;                 // Play: pitch, gain; Volumes: effects, music
  const float* samples = nullptr;     // Play: the rendered effect, which outlives the mixer
  uint32_t length = 0;
  const Song* song = nullptr;         // Music: the loop to crossfade to (null: silence)
};

class Mixer {
 public:
  static constexpr int kVoices = 24;
  static constexpr float kFadeSeconds = 1.0f;   // music crossfade
  static constexpr float kDuckedLevel = 0.25f;  // music under a ducking

  explicit Mixer(int sampleRate);

  // Game thread: queues a command; false when the queue is full (the command is dropped).
  bool Post(const Command& c) { return commands_.Push(c); }

  // Audio thread: applies queued commands and writes `frames` frames of `channels` interleaved
  // samples, each within [-1, 1].
  void Mix(float* out, int frames, int channels);

  int activeVoices() const;
  int sampleRate() const { return rate_; }

 private:
  struct Voice {
    const float* samples = nullptr;
    uint32_t length = 0;
    float position = 0;
    float step = 1;
    float gain = 1;
    uint32_t started = 0;  // for choosing which voice to take over when all are busy
  };
  static constexpr int kBlock = 256;

  void Apply(const Command& c);
  void MixBlock(float* mono, int frames);

  int rate_;
  SpscRing<Command, 256> commands_;
  std::array<Voice, kVoices> voices_{};
  uint32_t started_ = 0;
  std::array<TrackPlayer, 2> tracks_;
  std::array<float, 2> trackGain_{};    // current fade level of each player
  std::array<float, 2> trackTarget_{};  // where each fade is heading
  float effectsVolume_ = platform::kDefaultEffectsVolume / 100.f;
  float musicVolume_ = platform::kDefaultMusicVolume / 100.f;
  bool effectsMuted_ = false, musicMuted_ = false, ducked_ = false;
  float effectsGain_ = effectsVolume_, musicGain_ = musicVolume_;  // smoothed master levels
  std::array<float, kBlock> mono_{};
};

}  // namespace audio
