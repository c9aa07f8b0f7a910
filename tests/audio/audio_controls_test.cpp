// The settings every audio service keeps, and the headless service's record of what it was asked.
#include "audio/recording_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using audio::RecordingAudio;
using platform::Music;
using platform::Sound;

TEST(AudioControls, VolumesAreClampedAndPitchKeptSane) {
  struct Case {
    float in, volume;
  };
  // NaN needs its own case because every comparison with it is false, so a plain min/max clamp
  // could let it through; here it has to come out as 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case c : {Case{0.3f, 0.3f}, Case{-1, 0}, Case{7, 1}, Case{nan, 0},
                       Case{std::numeric_limits<float>::infinity(), 1}}) {
    audio::NullAudio a;
    a.SetVolumes(c.in, c.in);
    EXPECT_EQ(a.settings().effectsVolume, c.volume) << c.in;
    EXPECT_EQ(a.settings().musicVolume, c.volume) << c.in;
  }
  // An unusable pitch falls back to 1, not to the lower bound 0.25 that a pitch of 0 is raised to.
  EXPECT_EQ(audio::ClampPitch(nan), 1.f);
  EXPECT_EQ(audio::ClampPitch(100), 4.f);
  EXPECT_EQ(audio::ClampPitch(0), 0.25f);
}

TEST(RecordingAudio, RecordsWhatWasAskedWhenAndNothingWhileMuted) {
  RecordingAudio a;
  platform::Time time;
  a.Follow(&time);
  EXPECT_EQ(a.settings().musicVolume, 0.5f) << "music sits under the effects by default";
  EXPECT_EQ(a.settings().effectsVolume, 1.f);

  // The recorder was given a pointer to this clock, so fields changed here stamp the calls that
  // follow.
  time.frameCount = 3;
  time.realtimeSinceStartup = 0.05;
  a.Play(Sound::Tap);
  a.Play(Sound::Chime, 1.12f);
  a.PlayMusic(Music::Calm);
  a.PlayMusic(Music::Calm);  // already playing: not asked again
  time.frameCount = 4;
  // The first flag mutes effects and the second music, so the Thud below leaves no entry.
  a.SetMuted(true, false);
  a.Play(Sound::Thud);
  a.SetMuted(true, false);  // no change
  // Both flags flip in one call, which adds a single settings entry and lets the later Click be
  // recorded.
  a.SetMuted(false, true);
  a.SetDucked(true);
  a.Play(Sound::Click);

  std::vector<std::string> what;
  for (const auto& e : a.entries()) what.push_back(e.what);
  // A muted channel still shows its volume, and only the chime, played at 1.12, carries a pitch
  // suffix.
  const std::vector<std::string> expected = {"play tap",
                                             "play chime x1.12",
                                             "music calm",
                                             "settings effects 1 muted music 0.5",
                                             "settings effects 1 music 0.5 muted",
                                             "settings effects 1 music 0.5 muted ducked",
                                             "play click"};
  EXPECT_EQ(what, expected);
  EXPECT_EQ(a.entries()[0].frame, 3);
  EXPECT_DOUBLE_EQ(a.entries()[0].time, 0.05);
  // Entry 3 is the first mute, made after the clock moved to frame 4.
  EXPECT_EQ(a.entries()[3].frame, 4);
  // Effects only, by bare name: no music, no settings and no pitch suffix.
  EXPECT_EQ(a.played(), (std::vector<std::string>{"tap", "chime", "click"}));
}

}  // namespace
