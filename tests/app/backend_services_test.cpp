// A backend's devices and services, handed to the host in one bundle: the game reaches them in
// place of the local ones from its first frame, they stay across a restart, and the host still
// records what the game asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_controls.h"
#include "backends/headless/backend.h"
#include "backends/headless/host.h"
#include "backends/headless/script.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "services/local_services.h"
#include "support/temp_folder.h"

namespace {

// Stands in for both the device and the clipboard, keeping what it is asked in public lists. Its
// yes/no answers are fixed, so a test can tell that they came through the host.
class TestDevice final : public Device, public Clipboard {
 public:
  explicit TestDevice(std::string folder) : folder_(std::move(folder)) {}
  void CaptureScreenshot(const std::string& path) override { shots.push_back(path); }
  std::string PlayerFolder() override { return folder_; }
  bool CanSaveTextFiles() override { return false; }
  void OpenURL(const std::string& url) override { links.push_back(url); }
  bool PrefersReducedMotion() override { return true; }
  bool Copy(const std::string& text) override {
    copied.push_back(text);
    return true;
  }
  // Answers before returning, so a caller can read the text on its next line without running a
  // frame.
  void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) override {
    done("pasted");
  }

  std::vector<std::string> shots, links, copied;

 private:
  std::string folder_;
};

// Counts every Play without looking at supported_, so a count of 0 proves that the caller held the
// call back.
class Motor final : public platform::IHaptics {
 public:
  explicit Motor(bool supported) : supported_(supported) {}
  bool Supported() override { return supported_; }
  void Play(platform::HapticKind kind) override { played++; }
  int played = 0;

 private:
  bool supported_;
};

// The folders come first because prefs and device are built from their paths. HostServices carries
// plain pointers into this struct, so each test declares it before its host, which is then
// destroyed first.
struct Backend {
  TempFolder data, pictures;
  platform::FilePreferenceStore prefs{data.path()};
  audio::NullAudio audio;
  TestDevice device{pictures.path()};
  platform::ManualClock clock{platform::ManualClock::kDefaultStart + 1000};
  Motor motor{true};

  HostOptions Options() const {
    HostOptions o;
    o.dataDir = data.path();
    o.culture = "en-US";
    return o;
  }
  HostServices Services() {
    HostServices s;
    s.prefs = &prefs;
    s.audio = &audio;
    s.device = &device;
    // The same object as the device, seen through its second base class.
    s.clipboard = &device;
    s.clock = &clock;
    s.haptics = &motor;
    return s;
  }
};

TEST(BackendServices, TheGameReachesTheBackendsDevicesInPlaceOfTheLocalOnes) {
  Backend b;
  GameHost host(b.Options(), b.Services());
  host.Frame(1.f / 60);
  const platform::Services& s = host.scene().services;
  EXPECT_EQ(s.prefs, &b.prefs);
  EXPECT_EQ(s.audio, &b.audio);
  EXPECT_EQ(s.clock, &b.clock);
  // Null even though the backend's clock is itself a ManualClock: the host has none of its own
  // here.
  EXPECT_EQ(host.manualClock(), nullptr);
  EXPECT_EQ(host.recordedAudio(), nullptr);

  // A screenshot key: the device takes the picture, in its own folder.
  host.scene().input.keysDown.insert("I");
  // Half a second of frames, within which the key press must give exactly one picture.
  for (int i = 0; i < 30; ++i) host.Frame(1.f / 60);
  ASSERT_EQ(b.device.shots.size(), 1u);
  // The device gets a full path in its own folder, while the host's list keeps just the name.
  EXPECT_EQ(b.device.shots[0], b.pictures / "SS_1");
  EXPECT_EQ(host.app().screenshots, (std::vector<std::string>{"SS_1"}));

  platform::IApplication& app = *s.app;
  app.OpenURL("https://example.org/");
  EXPECT_EQ(b.device.links, (std::vector<std::string>{"https://example.org/"}));
  EXPECT_EQ(host.app().openedUrls, b.device.links);
  EXPECT_TRUE(app.CopyText("TUMBLE1.code"));
  EXPECT_EQ(b.device.copied, (std::vector<std::string>{"TUMBLE1.code"}));
  EXPECT_EQ(host.clipboard().text, "");  // the local clipboard is left alone
  std::string asked;
  app.AskForText("a code", [&](const std::string& text) { asked = text; });
  EXPECT_EQ(asked, "pasted");
  EXPECT_FALSE(app.CanSaveTextFiles());
  EXPECT_TRUE(app.PrefersReducedMotion());

  // Haptics play on the motor and are recorded by the host all the same.
  s.haptics->Play(platform::HapticKind::Success);
  // LocalHaptics::Play records the kind and then calls the motor, so one call shows up in both
  // places.
  EXPECT_EQ(b.motor.played, 1);
  EXPECT_EQ(host.local().hapticsPlayed(), (std::vector<std::string>{"success"}));
}

TEST(BackendServices, AMotorThatCannotVibratePlaysAndRecordsNothing) {
  Backend b;
  // Assigns into the existing member, so the pointer that Services() hands out leads to the
  // unsupported motor.
  b.motor = Motor(false);
  HostOptions o = b.Options();
  o.hapticsSupported = true;  // only for a device without a motor
  GameHost host(o, b.Services());
  platform::IHaptics& haptics = *host.scene().services.haptics;
  // With a motor present, its own answer overrides the configured true. Play then returns before
  // recording, which leaves both the count and the history empty.
  EXPECT_FALSE(haptics.Supported());
  haptics.Play(platform::HapticKind::Selection);
  EXPECT_EQ(b.motor.played, 0);
  EXPECT_TRUE(host.local().hapticsPlayed().empty());
}

TEST(BackendServices, ARestartStartsTheGameAgainOnTheSameDevices) {
  Backend b;
  GameSession session(b.Options(), b.Services());
  ASSERT_EQ(session.startError(), "");
  session.host().app().Restart();
  ASSERT_TRUE(session.RestartIfAsked());
  // Fetched again after the restart, because the session now holds a different host; a reference
  // taken earlier must not be used.
  GameHost& second = session.host();
  EXPECT_FALSE(second.app().restartRequested);  // a new host
  EXPECT_EQ(second.scene().services.prefs, &b.prefs);
  EXPECT_EQ(second.scene().services.clock, &b.clock);
  second.scene().services.app->OpenURL("https://example.org/again");
  // Opened through the second host, yet it arrives in the same device's list.
  EXPECT_EQ(b.device.links, (std::vector<std::string>{"https://example.org/again"}));
}

}  // namespace
