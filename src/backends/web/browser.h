#pragma once
// What the game needs from the browser around it: local storage, vibration, the page's language,
// new tabs, downloads and the page shell (loading screen, messages, the data folder's sync).
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/services.h"
#include "platform/stores.h"

namespace web {

// Preferences in the browser's local storage, one item per key under "tumble.", the value
// written as a decimal number. Read once at creation and written through on every change; when
// the page may not use local storage the values live for this page only.
class LocalStoragePreferences : public platform::IPreferenceStore {
 public:
  LocalStoragePreferences();
  bool HasKey(const std::string& key) override;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) override;
  void SetInt(const std::string& key, int32_t value) override;
  // Removes this game's items only; other items of the origin stay.
  void DeleteAll() override;

  static constexpr const char* kPrefix = "tumble.";

 private:
  std::map<std::string, int32_t> values_;
};

// Haptics through the browser's vibration interface, where the browser has one.
class BrowserHaptics : public platform::IHaptics {
 public:
  BrowserHaptics();
  bool Supported() override { return supported_; }
  void Play(platform::HapticKind kind) override;

 private:
  bool supported_;
};

// The name of the game's culture for the browser's language (navigator.language): the exact
// culture when it is known, else one of the same language, else the invariant one.
std::string BrowserCultureName();

// Whether the browser asks for reduced motion (the prefers-reduced-motion media feature).
bool BrowserPrefersReducedMotion();

// Writes a sentence for the screen reader into the page: its polite live region (#said), or its
// status element (#status) for the status the player asked for.
void Say(const std::string& sentence, platform::Speech kind);
// Opens a link in a new tab (or the app that handles its scheme).
void OpenLink(const std::string& url);
// Puts `text` on the clipboard (navigator.clipboard, or the page's copy command where that is
// missing or refused); false when the page has neither.
bool CopyToClipboard(const std::string& text);
// Shows the page's text field over the game with `prompt` above it (a field one can paste into
// on a phone, a desktop and in a headless browser alike, where reading the clipboard needs a
// permission); `done` gets the text when the player confirms it, nothing when they cancel.
void AskForText(const std::string& prompt, std::function<void(const std::string&)> done);
// Offers a file of the virtual file system as a download named after it.
void OfferDownload(const std::string& path, const std::string& mimeType);
// Writes the picture in the drawing buffer of the canvas `selector` to `path` as a PNG file,
// encoded by the browser itself; false when it cannot.
bool SaveCanvasPng(const char* selector, const std::string& path);
// Keeps the data folder: journals its small files in local storage at once (done when this
// returns, so a crash or a closed page loses nothing), then writes it to IndexedDB; several
// calls while a write runs make one more write. Once another tab has saved newer progress, the
// page writes nothing more and reloads instead.
void SyncDataFolder();
// Has the page tell the running game what the browser's storage does (tumble_storage_changed,
// which the page also calls at every change): whether it kept the newest save (IndexedDB, or
// the local storage journal alone; when neither took it the game plays on, its progress lasting
// only as long as the page, and the page shows the notice "Progress can't be saved in this
// browser"), and whether it keeps the storage for good rather than clearing it when short of
// space (navigator.storage.persisted).
void TellStorage();
// Asks the browser to keep the game's storage for good, unless it does: inside a tap that matters
// to the player, as browsers that ask the player want.
void AskToKeepStorage();
// The player took the new version and the game saved: the page lets the new build's worker take
// over once the save is stored, and reloads.
void TakeNewVersion();
// The page's safe area: how far in from each edge of the viewport (CSS pixels) notches, rounded
// corners and system bars leave the page alone (CSS env(safe-area-inset-*)).
struct SafeInsets {
  double left = 0, bottom = 0, right = 0, top = 0;
};
SafeInsets PageSafeInsets();
// Whether the canvas `selector`'s WebGL draws on the CPU (a software rasteriser in place of a GPU).
bool SoftwareWebGL(const char* selector);
// Tells the page that the first frame is drawn: the loading screen goes and the canvas shows.
void FirstFrameDrawn();
// Shows a message in place of the game, for a failure the game cannot continue after.
void ShowFatal(const std::string& message);

// The page's notices over the game, kept in the page's HTML (readable by screen readers, and at a
// phone's text size) rather than drawn by the game.
enum class Notice {
  kReconnecting,    // "Reconnecting the graphics…" while the WebGL context is lost
  kStorageBlocked,  // "Progress can't be saved in this browser": no storage takes the saves
};
void ShowNotice(Notice notice, bool shown);

}  // namespace web
