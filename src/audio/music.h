#pragma once
// Music sequenced from notes: a loop of bars, sixteen steps each, played live by a few voices
// (bass, chords, lead, kick, snare, hat). Songs are built on the game thread; a TrackPlayer
// plays one on the audio thread without allocating.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/synth.h"
#include "platform/services.h"

namespace audio {

inline constexpr int kStepsPerBar = 16;
inline constexpr int8_t kRest = -1;  // a step that silences the voice
inline constexpr int8_t kHold = -2;  // a step that lets the note sound on

struct Song {
  float bpm = 100;
  int bars = 0;
  // Per step over the whole loop: a MIDI note, kRest or kHold.
  std::vector<int8_t> bass, lead;
  // Per bar: the chord's notes (three).
  std::vector<std::array<int8_t, 3>> chords;
  // Per step of a bar: whether the drum strikes.
  std::array<bool, kStepsPerBar> kick{}, snare{}, hat{};
  // The voices' sounds and levels.
  Wave bassWave = Wave::Triangle, padWave = Wave::Saw, leadWave = Wave::Triangle;
  float bassLevel = 0.3f, padLevel = 0.12f, leadLevel = 0.18f, drumLevel = 0.2f;
  float padCutoff = 1000, leadCutoff = 3000;
};

// Reads a line of steps: note names with octaves ("C4", "F#3", "Bb5"), "-" to hold, "." to
// rest, separated by spaces. Unknown words are rests.
std::vector<int8_t> ParseSteps(std::string_view text);
// Reads a drum line of a bar: "x" strikes, anything else is silent.
std::array<bool, kStepsPerBar> ParseHits(std::string_view text);

// The loop of `track`; null for Music::None.
const Song* SongOf(platform::Music track);

// Plays one song in a loop, sample by sample.
class TrackPlayer {
 public:
  explicit TrackPlayer(float sampleRate) : rate_(sampleRate) {}

  // Starts `song` from its first step (null: silence).
  void Start(const Song* song);
  const Song* song() const { return song_; }
  // Adds `frames` samples of the song, times `gain`, into `out`.
  void Mix(float* out, int frames, float gain);

 private:
  struct Voice {
    Oscillator osc;
    StateFilter filter;
    float freq = 0;
    float env = 0;     // current level
    bool gate = false;  // the note is held
  };
  struct Drum {
    Oscillator osc;
    StateFilter filter;
    float env = 0;
  };

  void Step();
  static void SetNote(Voice& v, int8_t note);
  float VoiceSample(Voice& v, Wave wave, StateFilter::Tuning tone, float attack, float release);

  float rate_;
  const Song* song_ = nullptr;
  int step_ = 0;
  float untilStep_ = 0;  // samples left in the current step
  Voice bass_, lead_;
  std::array<Voice, 3> pad_;
  Drum kick_, snare_, hat_;
};

}  // namespace audio
