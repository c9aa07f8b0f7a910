/*
 * Turns songs written as text into note tables and plays them as synthesised sound. The tables are
 * built once behind SongOf and only read afterwards, so several players can share them. A
 * TrackPlayer is pointed at a song by Start; its Mix then counts samples down to the next step,
 * where Step opens and closes gates and strikes drums, and the envelopes and oscillators turn that
 * state into samples.
 */
#include "audio/music.h"

#include <cmath>
#include <string>

namespace audio {

namespace {

// A note name with its octave ("C4" = 60, "F#3", "Bb5") as a MIDI number; kRest if not a note.
int8_t ParseNote(std::string_view w) {
  static constexpr int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // This is also how "." becomes a rest: it is too short to be a note.
  if (w.size() < 2 || w[0] < 'A' || w[0] > 'G') return kRest;
  int pc = kPitch[w[0] - 'A'];
  size_t i = 1;
  if (w[i] == '#') pc++, i++;
  else if (w[i] == 'b') pc--, i++;
  // Exactly one digit must be left, so "C10" is a rest, and so is "Bb", whose missing octave the
  // length test catches before w[i] is read.
  if (i + 1 != w.size() || w[i] < '0' || w[i] > '8') return kRest;
  // Bb4 has pc 11 - 1 = 10 and gives 12 * 5 + 10 = 70. The highest result, B#8, is 120 and still
  // fits int8_t.
  return static_cast<int8_t>(12 * (w[i] - '0' + 1) + pc);
}

float NoteHz(int8_t note) { return 440.f * std::exp2((note - 69) / 12.f); }

// The per-sample factor that brings an envelope most of the way to its target in `seconds`.
float Approach(float seconds, float rate) { return 1.f - std::exp(-1.f / (seconds * rate)); }

// Each of the three arrays must hold at least `bars` entries. Bass and lead bars are joined into
// one flat list, so a bar with a step too many or too few shifts all the bars after it.
Song Build(float bpm, const char* const* bass, const char* const* lead, const char* const* chords, int bars) {
  Song s;
  s.bpm = bpm;
  s.bars = bars;
  for (int b = 0; b < bars; ++b) {
    for (int8_t n : ParseSteps(bass[b])) s.bass.push_back(n);
    for (int8_t n : ParseSteps(lead[b])) s.lead.push_back(n);
    const std::vector<int8_t> c = ParseSteps(chords[b]);
    // A chord with fewer than three notes is filled up with rests; a fourth note is ignored.
    s.chords.push_back({c.size() > 0 ? c[0] : kRest, c.size() > 1 ? c[1] : kRest, c.size() > 2 ? c[2] : kRest});
  }
  return s;
}

// Training: an unhurried loop in F major (F, Dm, Bb, C; F, Am, Bb, C) with a sparse melody.
Song MakeCalm() {
  const char* const bass[] = {
      "F2 - - - - - . . C3 - - - - - . .", "D2 - - - - - . . A2 - - - - - . .",
      "Bb1 - - - - - . . F2 - - - - - . .", "C2 - - - - - . . G2 - - - - - . .",
      "F2 - - - - - . . C3 - - - - - . .", "A1 - - - - - . . E2 - - - - - . .",
      "Bb1 - - - - - . . F2 - - - - - . .", "C2 - - - - - . . G2 - - - . . . .",
  };
  const char* const lead[] = {
      "A4 - - - C5 - - - D5 - - - C5 - - -", "A4 - - - - - - - F4 - - - . . . .",
      "D5 - - - C5 - - - A4 - - - G4 - - -", "G4 - - - - - - - . . . . . . . .",
      "A4 - - - C5 - - - F5 - - - E5 - - -", "C5 - - - - - - - A4 - - - . . . .",
      "Bb4 - - - A4 - - - G4 - - - F4 - - -", "G4 - - - - - - - . . . . . . . .",
  };
  const char* const chords[] = {"F4 A4 C5", "D4 F4 A4", "Bb3 D4 F4", "C4 E4 G4",
                                "F4 A4 C5", "A3 C4 E4", "Bb3 D4 F4", "C4 E4 G4"};
  Song s = Build(76, bass, lead, chords, 8);
  s.hat = ParseHits("..x...x...x...x.");
  s.bassWave = Wave::Triangle;
  s.padWave = Wave::Triangle;
  s.leadWave = Wave::Sine;
  s.bassLevel = 0.3f;
  s.padLevel = 0.11f;
  s.leadLevel = 0.2f;
  s.drumLevel = 0.08f;
  s.padCutoff = 1200;
  return s;
}

// The tournament: a driving loop in A minor (Am, F, C, G) with a busier melody and a backbeat.
Song MakeLively() {
  const char* const bass[] = {
      "A1 . A2 . A1 . A2 . A1 . A2 . A1 . A2 .", "F1 . F2 . F1 . F2 . F1 . F2 . F1 . F2 .",
      "C2 . C3 . C2 . C3 . C2 . C3 . C2 . C3 .", "G1 . G2 . G1 . G2 . G1 . G2 . G1 . G2 .",
      "A1 . A2 . A1 . A2 . A1 . A2 . A1 . A2 .", "F1 . F2 . F1 . F2 . F1 . F2 . F1 . F2 .",
      "C2 . C3 . C2 . C3 . C2 . C3 . C2 . C3 .", "G1 . G2 . G1 . G2 . G1 . G2 . B1 . D2 .",
  };
  const char* const lead[] = {
      "E5 . E5 . A5 - G5 . E5 - . . C5 . D5 .", "E5 - - . C5 . A4 - - . . . . . . .",
      "G5 . G5 . E5 - D5 . C5 - . . D5 . E5 .", "D5 - - . B4 . G4 - - . . . . . . .",
      "A5 . G5 . E5 . G5 . A5 - . . C6 - B5 .", "A5 - - . F5 . E5 - C5 - . . . . . .",
      "E5 . G5 . C6 - B5 . G5 - . . E5 . G5 .", "B5 - - - D6 - - - B5 - - . . . . .",
  };
  const char* const chords[] = {"A3 C4 E4", "F3 A3 C4", "G3 C4 E4", "G3 B3 D4",
                                "A3 C4 E4", "F3 A3 C4", "G3 C4 E4", "G3 B3 D4"};
  Song s = Build(124, bass, lead, chords, 8);
  s.kick = ParseHits("x...x...x...x...");
  s.snare = ParseHits("....x.......x...");
  s.hat = ParseHits("x.x.x.x.x.x.x.x.");
  s.bassWave = Wave::Saw;
  s.padWave = Wave::Saw;
  s.leadWave = Wave::Square;
  s.bassLevel = 0.22f;
  s.padLevel = 0.08f;
  s.leadLevel = 0.13f;
  s.drumLevel = 0.22f;
  s.padCutoff = 1400;
  s.leadCutoff = 2600;
  return s;
}

}  // namespace

std::vector<int8_t> ParseSteps(std::string_view text) {
  std::vector<int8_t> steps;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Trailing spaces leave an empty word here, which must not count as a step.
    if (j > i) {
      const std::string_view w = text.substr(i, j - i);
      steps.push_back(w == "-" ? kHold : ParseNote(w));
    }
    i = j;
  }
  return steps;
}

std::array<bool, kStepsPerBar> ParseHits(std::string_view text) {
  std::array<bool, kStepsPerBar> hits{};
  for (size_t i = 0; i < text.size() && i < hits.size(); ++i) hits[i] = text[i] == 'x';
  return hits;
}

const Song* SongOf(platform::Music track) {
  // Both songs are built by the first call, whatever track it asks for. Their addresses then stay
  // the same, which lets the mixer recognise a song a player already has by comparing pointers.
  static const Song calm = MakeCalm();
  static const Song lively = MakeLively();
  switch (track) {
    case platform::Music::Calm: return &calm;
    case platform::Music::Lively: return &lively;
    case platform::Music::None: break;
  }
  return nullptr;
}

void TrackPlayer::Start(const Song* song) {
  // A song without bars counts as none, as Step takes a remainder by the loop's length.
  song_ = song && song->bars > 0 ? song : nullptr;
  step_ = 0;
  // Zero makes the next Mix take the first step on its very first sample.
  untilStep_ = 0;
  bass_ = Voice{};
  lead_ = Voice{};
  pad_ = {};
  kick_ = snare_ = hat_ = Drum{};
  kick_.osc.noise.state = 0x1234567u;
  snare_.osc.noise.state = 0x2468ace1u;
  hat_.osc.noise.state = 0x13579bdfu;
}

// A hold leaves the voice alone. A rest only closes the gate and keeps the frequency, so the
// release fades out at the old pitch. A note straight after another changes pitch without a new
// attack; a rest between them lets the envelope fall and rise again.
void TrackPlayer::SetNote(Voice& v, int8_t note) {
  if (note == kHold) return;
  if (note == kRest) {
    v.gate = false;
    return;
  }
  v.freq = NoteHz(note);
  v.gate = true;
}

void TrackPlayer::Step() {
  const Song& s = *song_;
  const int inBar = step_ % kStepsPerBar;
  if (!s.bass.empty()) SetNote(bass_, s.bass[step_ % s.bass.size()]);
  if (!s.lead.empty()) SetNote(lead_, s.lead[step_ % s.lead.size()]);
  if (!s.chords.empty()) {
    const auto& chord = s.chords[(step_ / kStepsPerBar) % s.chords.size()];
    for (size_t i = 0; i < pad_.size(); ++i) {
      if (inBar == 0) SetNote(pad_[i], chord[i]);
      if (inBar == kStepsPerBar - 1) pad_[i].gate = false;  // a breath before the next chord
    }
  }
  // Returning the phase to 0 starts each hit at the same point of the wave, so one kick sounds
  // like the next.
  auto strike = [](Drum& d, bool hit) {
    if (!hit) return;
    d.env = 1;
    d.osc.phase = 0;
  };
  strike(kick_, s.kick[inBar]);
  strike(snare_, s.snare[inBar]);
  strike(hat_, s.hat[inBar]);
  // Only the step wraps; envelopes and filters carry on, so notes ring across the loop point.
  step_ = (step_ + 1) % (s.bars * kStepsPerBar);
}

// `attack` and `release` are per-sample factors from Approach. The envelope covers that share of
// the remaining distance each time, so it would never quite reach zero; below 1e-4 a released
// voice is set to exactly 0 and its oscillator and filter rest until the gate opens again.
float TrackPlayer::VoiceSample(Voice& v, Wave wave, StateFilter::Tuning tone, float attack, float release) {
  v.env += ((v.gate ? 1.f : 0.f) - v.env) * (v.gate ? attack : release);
  if (!v.gate && v.env < 1e-4f) {
    v.env = 0;
    return 0;
  }
  const float x = v.osc.Next(wave, v.freq / rate_, 0.25f);
  return v.filter.Process(Filter::LowPass, x, tone) * v.env;
}

// The song moves on only through calls to this method. While the mixer skips a silent player its
// song stands still, and it resumes from there if asked for again without a Start.
void TrackPlayer::Mix(float* out, int frames, float gain) {
  if (!song_) return;
  const Song& s = *song_;
  // A step is a quarter of a beat: at 48000 Hz and 124 bpm, 48000 * 60 / 124 / 4 is about 5806.45
  // samples.
  const float samplesPerStep = rate_ * 60.f / s.bpm / 4.f;
  // Envelope speeds: quick notes for bass and lead, slow swells for the chords.
  const float fastIn = Approach(0.005f, rate_), bassOut = Approach(0.06f, rate_);
  const float leadOut = Approach(0.12f, rate_);
  const float padIn = Approach(0.08f, rate_), padOut = Approach(0.25f, rate_);
  // Subtracting from 1 gives the share an envelope keeps per sample, so the kick falls to about
  // 37% in 0.09 seconds.
  const float kickFall = 1.f - Approach(0.09f, rate_), snareFall = 1.f - Approach(0.07f, rate_);
  const float hatFall = 1.f - Approach(0.02f, rate_);
  const auto bassTone = StateFilter::Tune(700, 0.2f, rate_), leadTone = StateFilter::Tune(s.leadCutoff, 0.2f, rate_);
  const auto padTone = StateFilter::Tune(s.padCutoff, 0.2f, rate_);
  const auto snareTone = StateFilter::Tune(1800, 0.3f, rate_), hatTone = StateFilter::Tune(7000, 0.1f, rate_);
  for (int i = 0; i < frames; ++i) {
    if (untilStep_ <= 0) {
      Step();
      // Added rather than assigned, to carry the fraction over: after 5807 samples the count is
      // about -0.55, so the next step takes 5806. Assigning would round every step up and slow the
      // tempo.
      untilStep_ += samplesPerStep;
    }
    untilStep_ -= 1.f;
    float v = s.bassLevel * VoiceSample(bass_, s.bassWave, bassTone, fastIn, bassOut);
    v += s.leadLevel * VoiceSample(lead_, s.leadWave, leadTone, fastIn, leadOut);
    for (Voice& p : pad_) v += s.padLevel * VoiceSample(p, s.padWave, padTone, padIn, padOut);
    if (kick_.env > 1e-4f) {
      // A sine dropping from about 140 Hz to 50 Hz.
      const float hz = 50.f + 90.f * kick_.env * kick_.env;
      // Squaring the envelope makes the pitch fall faster than the loudness: at half level it is
      // already 50 + 90 * 0.25 = 72.5 Hz.
      v += s.drumLevel * kick_.env * kick_.osc.Next(Wave::Sine, hz / rate_);
      kick_.env *= kickFall;
    }
    if (snare_.env > 1e-4f) {
      const float n = snare_.filter.Process(Filter::BandPass, snare_.osc.Next(Wave::Noise, 1.f), snareTone);
      v += s.drumLevel * 0.8f * snare_.env * n;
      snare_.env *= snareFall;
    }
    if (hat_.env > 1e-4f) {
      const float n = hat_.filter.Process(Filter::HighPass, hat_.osc.Next(Wave::Noise, 1.f), hatTone);
      v += s.drumLevel * 0.5f * hat_.env * n;
      hat_.env *= hatFall;
    }
    // Adds to what is in the buffer, as the mixer sums the effects and both players into the same
    // block.
    out[i] += v * gain;
  }
}

}  // namespace audio
