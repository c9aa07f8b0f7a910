#include "backends/headless/host.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "audio/recording_audio.h"
#include "platform/culture.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/png_writer.h"
#include "platform/random.h"
#include "record/record_codec.h"
#include "scene/game_scene.h"
#include "services/local_services.h"

namespace {

// The platform log: stderr and a line-per-entry file in the data folder.
class HostLog : public platform::ILog {
 public:
  explicit HostLog(const std::string& dir) : path_(dir + "/tumble.log") {}
  void Log(const std::string& line) override {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (std::FILE* f = std::fopen(path_.c_str(), "a")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }

 private:
  std::string path_;
};

}  // namespace

std::string HostApplication::PackageIdentifier() { return TUMBLE_PACKAGE_ID; }

void HostApplication::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  if (openUrlHook) openUrlHook(url);
}

void HostApplication::CaptureScreenshot(const std::string& fileName) {
  const std::string path = dataDir_ + "/" + fileName;
  screenshots.push_back(fileName);
  if (captureHook) {
    captureHook(path);
    return;
  }
  constexpr int kW = static_cast<int>(platform::kReferenceWidth), kH = static_cast<int>(platform::kReferenceHeight);
  std::vector<uint8_t> blank(static_cast<size_t>(kW) * kH * 4, 0);
  for (size_t i = 3; i < blank.size(); i += 4) blank[i] = 255;
  platform::WritePng(path, kW, kH, blank.data());
}

GameHost::GameHost(const HostOptions& o) : options_(o) {
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  log_ = std::make_unique<HostLog>(o.dataDir);

  platform::Services s;
  if (o.realClock) {
    systemClock_ = std::make_unique<platform::SystemClock>();
    s.clock = systemClock_.get();
  } else {
    const platform::LocalNow now = platform::LocalNowTicks();
    const int64_t offset = o.utcOffsetTicks.value_or(now.utcOffsetTicks);
    manualClock_ = std::make_unique<platform::ManualClock>(o.clockTicks.value_or(now.localTicks), offset);
    s.clock = manualClock_.get();
  }
  random_ = std::make_unique<platform::SeededRandom>(o.seed);
  const auto saveMode = o.immediateSaves ? platform::FileSaveStore::Mode::immediate
                                         : platform::FileSaveStore::Mode::background;
  // A stored record is never larger than the layout; a little room is left for what a
  // later version might add.
  saves_ = std::make_unique<platform::FileSaveStore>(o.dataDir, saveMode, log_.get(), EncodedRecordSize() + 4096);
  if (!o.prefs) prefs_ = std::make_unique<platform::FilePreferenceStore>(o.dataDir, log_.get());
  app_ = std::make_unique<HostApplication>(o.dataDir);
  local_ = std::make_unique<LocalServices>(LocalServicesOptions{o.dataDir, o.adsReady, o.hapticsSupported});

  const platform::Culture* culture = o.culture.empty() ? nullptr : platform::Culture::Find(o.culture);
  s.culture = culture ? culture : &platform::Culture::FromEnvironment();
  s.prefs = o.prefs ? o.prefs : prefs_.get();
  s.saves = saves_.get();
  s.random = random_.get();
  s.log = log_.get();
  s.app = app_.get();
  s.haptics = local_->haptics();
  s.analytics = local_->analytics();
  s.startupAnalytics = local_->startupAnalytics();
  s.ads = local_->ads();
  s.fallbackAds = local_->fallbackAds();
  if (!o.audio) recordedAudio_ = std::make_unique<audio::RecordingAudio>();
  s.audio = o.audio ? o.audio : recordedAudio_.get();

  scene_ = std::make_unique<platform::Scene>(s);
  if (recordedAudio_) recordedAudio_->Follow(&scene_->time);
  local_->Attach(*scene_);
  BuildGameScene(*scene_, SceneOptions{o.deleteSave});
  scene_->Load();
}

GameHost::~GameHost() {
  // The scene goes first: its managers may still reach the services while they are destroyed.
  scene_.reset();
  if (saves_) saves_->Flush();
}

void GameHost::Frame(float dt) {
  if (manualClock_) manualClock_->Advance(dt);
  local_->Frame(dt);
  scene_->Tick(dt);
  scene_->input.EndFrame();
}

void GameHost::Abandon() {
  quit_ = true;
  saves_->DiscardPending();
  saves_->HoldWrites(true);
}

void GameHost::Pause() { scene_->ApplicationPause(true); }
void GameHost::Resume() { scene_->ApplicationPause(false); }

void GameHost::Quit() {
  if (quit_) return;
  quit_ = true;
  scene_->ApplicationQuit();
}
