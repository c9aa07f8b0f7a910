#pragma once
// The game in a browser page, a backend as backends/headless/backend.h says: the canvas with its
// WebGL 1 context, touch, mouse and keys, the page's lifecycle, the frame loop and the persistent
// data folder (IndexedDB, mounted at /data by the page's start-up code before main runs).
#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/backend.h"
#include "backends/headless/host.h"
#include "backends/web/browser.h"
#include "backends/web/web_audio.h"
#include "platform/datetime.h"
#include "platform/pointer_router.h"
#include "render/scene_renderer.h"

namespace web {

// The game's device and clipboard are the page's.
class WebGame final : public Device, public Clipboard {
 public:
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kDataDir = "/data";

  WebGame() = default;
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Opens the context, starts the game and the frame loop. When the browser cannot run it
  // (no WebGL), shows the reason in the page and returns false.
  bool Start();

  // The page went to the background (hidden, or kept in the back-forward cache) or came back:
  // pauses or resumes the game and stops or restarts its frames.
  void SetHidden(bool hidden);
  // The page is closed (pagehide of a page the browser does not keep; beforeunload is not
  // used, as it also fires for pages the browser keeps and comes back to): the game stamps and
  // saves its record, journalled at once.
  void Quit();
  // Another tab of the game takes over: the game saves as when closed, and stops for good.
  void Stop();
  // The page found a new build waiting: the game offers it.
  void SetNewVersionReady();
  // What the page learnt of the browser's storage: whether it keeps the newest save (the game's
  // notice follows) and whether it keeps the storage for good (the Save page says).
  void SetStorage(bool progressKept, std::optional<bool> keptForGood);

  // The page's focus went to the accessibility layer's element of widget `index`: the game's
  // keyboard focus (and its ring) goes there too.
  void FocusWidget(int index);

  // Test hooks (test_hooks.cpp, in test builds only). The value at an inspect path as JSON {"value": ...} or {"error": "..."}.
  std::string Query(const std::string& path);
  // Where an object is on the page, in CSS pixels of the canvas (an interface object's centre,
  // a scene object's hit shape seen through the main camera): {"x", "y", "active",
  // "clickable"}, with "w" and "h" for an interface object's drawn size, or {"error": "..."}.
  std::string Locate(const std::string& name);
  // What the interface draws now that a player reads or presses, in CSS pixels of the canvas:
  // {"texts": [{"name", "x", "y", "w", "h", "size"}], "buttons": [{"name", "x", "y", "w", "h"}]},
  // x and y the centre, "size" a text's drawn em size.
  std::string LaidOut();

  // The device: the canvas's pictures (taken once the frame is drawn, then offered as a download),
  // links in a new tab, and no folder the player can reach.
  void CaptureScreenshot(const std::string& path) override;
  bool CanSaveTextFiles() override { return false; }
  void OpenURL(const std::string& url) override;
  bool PrefersReducedMotion() override { return prefersReducedMotion_; }
  void Announce(const std::string& sentence, platform::Speech kind) override { web::Say(sentence, kind); }
  // The clipboard: the page's; a text asked for comes from the page's text field.
  bool Copy(const std::string& text) override;
  void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) override;

 private:
  // The start after the context is made, one step a task (Start).
  static void StartStep(void* self);
  // Takes the page's input and starts the frames, the start's last step.
  void Listen();
  void Frame();
  void Draw();
  // The canvas is hidden under the loading screen while the first frames are drawn, where the
  // browser never reads it back, each handed to the GPU at once (SceneRenderer::Submit). The page
  // shows it with the first frame drawn at least `showDelayMs_` after the renderer's shaders were
  // built (0 on a GPU, kSoftwareShowDelayMs on a software WebGL), by when the GPU has drawn the
  // first frames. A shown canvas is read back after every frame that changed it, the page waiting
  // for the GPU to finish the frame: a software WebGL's first frames, setting up its pipelines,
  // take it long enough to hold up the page.
  void Show(double now);
  // Starts or stops the frames: one a display refresh (requestAnimationFrame) while running.
  void RunFrames(bool run);
  // Sizes the canvas's drawing buffer to its CSS size at the device's pixel ratio, at most 2, and
  // gives the game the screen it shows with the page's safe area (Scene::screen), so the anchored
  // bars move before the next frame and before a touch is routed after a resize or rotation.
  void FitCanvasToPage();
  // A CSS pixel position on the canvas as a canvas point of the game.
  platform::Vec2 ToCanvas(double cssX, double cssY) const;
  // Writes the data folder to IndexedDB when the game saved since the last write. (The save
  // store writes synchronously on the web, so a save is in /data when it returns.)
  void SyncIfSaved();
  // A renderer for the page's drawing buffer, and its shaders and uploads (false: `error` says
  // why it cannot draw).
  void NewRenderer();
  bool InitRenderer(std::string* error);
  // Creates the game host on the data folder and connects it to the page.
  void StartHost();
  // The game asked to start again on a new record (an import, a reset): it is closed as at a
  // quit, its folder kept in the browser, and started anew.
  void Restart();

  void PointerPress(platform::Vec2 p);
  void PointerMove(platform::Vec2 p);
  void PointerRelease(platform::Vec2 p);
  // Purchases over the game's life (moves, skills and boosts bought).
  static int64_t Purchases();

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static EM_BOOL OnContextLost(int type, const void* reserved, void* self);
  static EM_BOOL OnContextRestored(int type, const void* reserved, void* self);

  // The devices, before the host, which runs on them.
  LocalStoragePreferences prefs_;
  WebAudio audio_;
  BrowserHaptics haptics_;
  platform::SystemClock clock_;
  bool prefersReducedMotion_ = false;
  HostOptions options_;
  HostServices services_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<render::SceneRenderer> renderer_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  platform::PointerRouter router_;
  std::optional<long> touch_;       // the touch that is the primary pointer
  bool mouseDown_ = false;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  double cssWidth_ = 1, cssHeight_ = 1;
  double lastFrame_ = -1;           // ms, emscripten_get_now, of the last refresh
  double pacing_ = 0;               // ms of display time not yet taken by game frames
  uint64_t savesSynced_ = 0;
  bool running_ = false;  // frames wanted
  bool looping_ = false;  // an animation frame loop is going
  bool hidden_ = false;
  bool contextLost_ = false;
  bool firstFrameDrawn_ = false;
  bool newVersionReady_ = false;
  bool storageAsked_ = false;  // the browser was asked to keep the storage in this visit
  bool shown_ = false;      // the page shows the canvas
  double showDelayMs_ = 0;  // see Show
  double showAt_ = 0;       // ms, emscripten_get_now: the earliest the canvas shows
  int startStep_ = 0;
  int prepareStep_ = 0;  // the renderer's next piece of Prepare, in start step 0
  std::vector<std::string> pendingShots_;
};

// The game running in the page once main has started it, for the page's calls into it.
extern WebGame* runningGame;

}  // namespace web
