/*
 * Starts the game on a data folder and drives it frame by frame. The GameHost constructor gathers
 * the log, clock, store, devices and local services into one set, builds the scene on it and loads
 * it; after that Frame moves the clock, the services and the scene on together. Calls the game
 * makes on its application go through HostApplication, which records some of them and passes
 * others to the backend's device. Quit and Abandon share one flag, so whichever comes first
 * decides how the run ends.
 */
#include "backends/headless/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "backends/headless/headless_devices.h"
#include "platform/culture.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/random.h"
#include "record/save_manager.h"
#include "record/side_store.h"
#include "scene/game_scene.h"
#include "services/event_analytics.h"
#include "services/local_services.h"

namespace {

// The platform log: stderr, and the file "tumble.log" in the data folder with a UTC time
// before each line. At 1 MB the file becomes "tumble.log.1" (replacing the older copy) and a
// new one starts. The file is opened for appending only, never through a link.
class HostLog : public platform::ILog {
 public:
  static constexpr off_t kRotateBytes = 1 << 20;

  static constexpr const char* kFileName = "tumble.log";

  explicit HostLog(const std::string& dir) : path_(dir + "/" + kFileName) {}
  void Log(const std::string& line) override {
    std::fputs((line + "\n").c_str(), stderr);
    const std::string entry = platform::FormatUtcStamp(platform::UtcNowTicks()) + " " + line + "\n";
    struct stat st;
    // The size is tested with the new entry included: a file of 1,048,500 bytes and an entry of 80
    // make 1,048,580, over the limit of 1,048,576, so the file is renamed first and the entry
    // opens a new one. When no file exists yet, lstat fails and nothing is renamed.
    if (::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size + static_cast<off_t>(entry.size()) > kRotateBytes)
      ::rename(path_.c_str(), (path_ + ".1").c_str());
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting for a reader
    // if the name is a pipe. The fstat below then checks the file actually opened, which may
    // differ from the one lstat saw.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ssize_t ignored = ::write(fd, entry.data(), entry.size());
      (void)ignored;
    }
    ::close(fd);
  }

 private:
  std::string path_;
};

// Every file the game keeps in its data folder, by the name its store gives it. Each name also
// covers that name followed by '.' and more: the copies its store makes beside it.
constexpr std::string_view kDataFolderFiles[] = {
    SaveManager::kRecordId,
    SideStore::kSideStoreId,
    SideStore::kOlderStatisticsId,
    platform::FilePreferenceStore::kFileName,
    platform::FolderLock::kFileName,
    HostLog::kFileName,
    FileAnalytics::kFileName,
    FileAnalytics::kRotatedFileName,
};

// Folds only the ASCII letters, whatever the locale. The sizes are compared first because
// std::equal reads as many characters of b as a has.
bool SameLetters(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

bool IsDataFolderFile(std::string_view name) {
  if (name.starts_with('.')) name.remove_prefix(1);  // the temporary files of a write: ".NAME.tmp-..."
  // The name must end or go on with a dot right after the listed one: "tumble.log.1" and
  // "TUMBLE.LOG" match, "tumble.logs" does not.
  for (const std::string_view own : kDataFolderFiles)
    if (name.size() >= own.size() && SameLetters(name.substr(0, own.size()), own) &&
        (name.size() == own.size() || name[own.size()] == '.'))
      return true;
  return false;
}

TemporaryFolder::TemporaryFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp writes the chosen letters over the XXXXXX in place, so it needs this writable string,
  // and path_ is set only when it succeeds.
  std::string templ = (base / "tumble-sim-XXXXXX").string();
  if (mkdtemp(templ.data())) path_ = templ;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  // An empty path_ means no folder was made. The error code overload keeps a failed removal from
  // throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string HostApplication::PackageIdentifier() { return TUMBLE_PACKAGE_ID; }

void HostApplication::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  device_.OpenURL(url);
}

void HostApplication::Announce(const std::string& sentence, platform::Speech kind) {
  if (announcements.size() >= kKeptAnnouncements) announcements.erase(announcements.begin());
  announcements.push_back(sentence);
  device_.Announce(sentence, kind);
}

std::string HostApplication::PlayerFolder() {
  std::string folder = device_.PlayerFolder();
  return folder.empty() ? dataDir_ : folder;
}

// With the prefix "shot-", "shot-7.png" and "shot-12.txt" give 12: the extension plays no part, so
// files of different kinds share one numbering. No match gives 0, which makes the first number 1.
int32_t HostApplication::HighestScreenshotNumber(const std::string& prefix) {
  int32_t highest = 0;
  for (std::string name : platform::FolderEntries(PlayerFolder())) {
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);  // the stem
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int32_t n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [ptr, err] = std::from_chars(first, last, n);
    // The digits must reach the end of the stem, so "shot-12b" is passed over, as is a number too
    // large for 32 bits.
    if (err == std::errc() && ptr == last && n > highest) highest = n;
  }
  return highest;
}

std::string HostApplication::SaveTextFile(const std::string& stem, const std::string& text) {
  const std::string folder = PlayerFolder();
  const std::string name = stem + "-" + std::to_string(HighestScreenshotNumber(stem + "-") + 1) + ".txt";
  const std::string error = platform::WriteFileAtomic(
      folder, name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // An empty result tells the caller that the write failed.
  return error.empty() ? folder + "/" + name : "";
}

// The list keeps the bare file name; the device gets the full path.
void HostApplication::CaptureScreenshot(const std::string& fileName) {
  screenshots.push_back(fileName);
  device_.CaptureScreenshot(PlayerFolder() + "/" + fileName);
}

GameHost::GameHost(const HostOptions& options) : GameHost(options, HostServices{}, &StartHeadlessDevices) {}

GameHost::GameHost(const HostOptions& options, const HostServices& services)
    : GameHost(options, services, nullptr) {}

// The pointers stay valid after the move at the end, since moving a unique_ptr hands over
// ownership and leaves the devices at the same address.
void GameHost::StartHeadlessDevices(GameHost& host, HostServices& s) {
  auto devices = std::make_unique<HeadlessDevices>(host.options_, s.log);
  s.prefs = &devices->prefs;
  s.audio = &devices->audio;
  s.device = devices.get();
  host.recordedAudio_ = &devices->audio;
  host.headlessDevices_ = std::move(devices);
}

// The services, each the backend's or the local one, all in place before the scene is built.
GameHost::GameHost(const HostOptions& options, HostServices given, StartDevices startDevices) : options_(options) {
  options_.dataDir = platform::NormalizeDataPath(options_.dataDir);  // every file goes where the stores write
  const HostOptions& o = options_;
  platform::CreateFolders(o.dataDir);
  if (!given.log) {
    log_ = std::make_unique<HostLog>(o.dataDir);
    given.log = log_.get();
  }
  platform::Services s;
  if (given.clock) {
    s.clock = given.clock;
  } else {
    // Time and offset come from one reading of the machine's clock, and either can be replaced by
    // its option. From here on this clock moves only when it is advanced.
    const platform::LocalNow now = platform::LocalNowTicks();
    const int64_t offset = o.utcOffsetTicks.value_or(now.utcOffsetTicks);
    manualClock_ = std::make_unique<platform::ManualClock>(o.clockTicks.value_or(now.localTicks), offset);
    s.clock = manualClock_.get();
  }
  random_ = std::make_unique<platform::SeededRandom>(o.seed);
  const auto saveMode = o.immediateSaves ? platform::FileSaveStore::Mode::immediate
                                         : platform::FileSaveStore::Mode::background;
  // Every file of the store is read up to the side store's limit: the record is far smaller, and
  // the side store grows with the features that keep values in it.
  saves_ = std::make_unique<platform::FileSaveStore>(o.dataDir, saveMode, given.log, SideStore::kMaxBytes);
  saves_->SetDurable(o.durableSaves);
  // Has to run after the log is chosen, which the devices take, and before the next line, which
  // dereferences given.device.
  if (startDevices) startDevices(*this, given);
  app_ = std::make_unique<HostApplication>(o.dataDir, *given.device, given.clipboard ? *given.clipboard : clipboard_);
  local_ = std::make_unique<LocalServices>(
      LocalServicesOptions{o.dataDir, o.adsReady, o.hapticsSupported, given.haptics});

  // A culture name that Find does not know falls back to the environment, as an empty one does.
  const platform::Culture* culture = o.culture.empty() ? nullptr : platform::Culture::Find(o.culture);
  s.culture = culture ? culture : &platform::Culture::FromEnvironment();
  s.prefs = given.prefs;
  s.saves = saves_.get();
  s.random = random_.get();
  s.log = given.log;
  s.app = app_.get();
  // Unlike the services below, haptics has no choice here: the backend's own was already handed to
  // local_ in its options.
  s.haptics = local_->haptics();
  s.analytics = given.analytics ? given.analytics : local_->analytics();
  s.startupAnalytics = given.startupAnalytics ? given.startupAnalytics : local_->startupAnalytics();
  s.ads = given.ads ? given.ads : local_->ads();
  s.fallbackAds = given.fallbackAds ? given.fallbackAds : local_->fallbackAds();
  s.audio = given.audio;

  scene_ = std::make_unique<platform::Scene>(s);
  // The recorder follows the scene's time, so this must wait until the scene exists.
  if (recordedAudio_) recordedAudio_->Follow(&scene_->time);
  local_->Attach(*scene_);
  BuildGameScene(*scene_, SceneOptions{o.deleteSave});
  scene_->Load();
}

GameHost::~GameHost() {
  // The scene goes first: its managers may still reach the services while they are destroyed.
  scene_.reset();
  // Flushing after the scene is gone also covers saves asked for while its managers were being
  // destroyed.
  if (saves_) saves_->Flush();
}

// The clock moves first, so service callbacks and the scene both see the new time. Input is
// cleared last, once the whole tick has had a chance to read it.
void GameHost::Frame(float dt) {
  if (manualClock_) manualClock_->Advance(dt);
  local_->Frame(dt);
  scene_->Tick(dt);
  scene_->input.EndFrame();
}

int GameHost::FramesForDraw(float elapsed) {
  const int frames = app_->framesPerDraw;
  // With two frames per draw and 1/30 s elapsed, each frame gets 1/60 s. The flag is tested before
  // each one, so a quit in the first frame prevents the second.
  for (int i = 0; i < frames && !quit_; ++i) Frame(elapsed / static_cast<float>(frames));
  return frames;
}

// At 60 frames per second and two frames per draw this is 2/60, about 0.033 s. A rate of 0 or
// less, such as the initial -1, counts as 60.
double GameHost::DrawPeriod() const {
  const int fps = app_->targetFrameRate > 0 ? app_->targetFrameRate : 60;
  return static_cast<double>(app_->framesPerDraw) / fps;
}

void GameHost::Abandon() {
  // With the flag set, a later Quit returns at once and the scene gets no quit notification.
  quit_ = true;
  saves_->DiscardPending();
  saves_->HoldWrites(true);
}

void GameHost::Pause() { scene_->ApplicationPause(true); }
void GameHost::Resume() { scene_->ApplicationPause(false); }

void GameHost::Quit() {
  if (quit_) return;
  // Set before the scene is told, so a Quit called from inside the notification does nothing.
  quit_ = true;
  scene_->ApplicationQuit();
}
