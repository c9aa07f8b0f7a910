#include "backends/web/web_game.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "interface/keyboard_focus.h"
#include "interface/screen_widgets.h"
#include "platform/file_stores.h"
#include "platform/ui.h"
#include "record/statistics.h"
#include "render/gl.h"

namespace web {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a longer stall (a busy tab) counts as one short frame
// Refreshes come a millisecond or so early or late; a game frame may start that much early.
constexpr double kPacingSlackMs = 2.0;
// How long after the renderer's shaders are built a software WebGL's canvas is shown at the
// earliest (WebGame::Show).
constexpr double kSoftwareShowDelayMs = 200;
// Device pixels per CSS pixel of the drawing buffer at most: a phone's third pixel per CSS pixel
// costs more than twice the fill for no difference one can see at arm's length.
constexpr double kMaxPixelRatio = 2.0;

// Wheel deltas in CSS pixels.
double WheelPixels(const EmscriptenWheelEvent& e) {
  switch (e.deltaMode) {
    case DOM_DELTA_LINE: return e.deltaY * 40.0;
    case DOM_DELTA_PAGE: return e.deltaY * 800.0;
    default: return e.deltaY;
  }
}

// Where the page's focus is: 2 on an element of the accessibility layer, 1 elsewhere with the
// layer there to take it, 0 with no layer; and taking it off the layer.
EM_JS(int, tumble_layer_focus, (), {
  var e = document.activeElement;
  return e && e.tumbleIndex !== undefined ? 2 : document.querySelector("#a11y [type]") ? 1 : 0;
});
EM_JS(void, tumble_leave_layer, (), { document.activeElement.blur(); });

bool DialogShown() {
  if (!ScreenWidgets::instance) return false;
  for (const platform::ScreenWidget& w : ScreenWidgets::instance->list().widgets())
    if (w.role == platform::WidgetRole::dialog) return true;
  return false;
}

// The game's name of a key: a letter or digit upper-cased ("I"), other keys by their DOM name
// ("Escape").
std::string KeyName(const EmscriptenKeyboardEvent& e) {
  std::string name = e.key;
  if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

WebGame* runningGame = nullptr;

WebGame::~WebGame() {
  running_ = false;
  host_.reset();
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebGame::NewRenderer() {
  renderer_ = std::make_unique<render::SceneRenderer>();
  // The page keeps its drawing buffer between frames: a frame draws only what changed.
  renderer_->SetTarget(render::SceneRenderer::Target::keptBackBuffer);
}

bool WebGame::InitRenderer(std::string* error) {
  if (renderer_->Init(error)) return true;
  renderer_.reset();
  return false;
}

bool WebGame::Start() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;
  // At two device pixels per CSS pixel and more, edges are fine without multisampling, which
  // would cost a phone's GPU (or a software WebGL) much of its frame time at that resolution.
  attrs.antialias = emscripten_get_device_pixel_ratio() < 2 ? EM_TRUE : EM_FALSE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  attrs.failIfMajorPerformanceCaveat = EM_FALSE;  // a software WebGL still plays
  FitCanvasToPage();  // before the context, whose buffers are then made once at their size
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) {
    ShowFatal("This game needs WebGL, and this browser has it turned off or does not offer it.");
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  showDelayMs_ = SoftwareWebGL(kCanvas) ? kSoftwareShowDelayMs : 0;

  options_.dataDir = kDataDir;
  options_.culture = BrowserCultureName();
  options_.immediateSaves = true;  // no threads on the web
  options_.seed = static_cast<uint32_t>(std::fmod(emscripten_get_now() * 1000.0 + emscripten_random() * 4294967295.0,
                                                  4294967296.0));
  prefersReducedMotion_ = BrowserPrefersReducedMotion();
  // Without Web Audio the game plays on in silence; the toggles still keep their settings.
  if (!WebAudio::Available()) std::puts("tumble: this browser offers no Web Audio; playing without sound");
  services_.prefs = &prefs_;
  services_.audio = &audio_;
  services_.device = this;
  services_.clipboard = this;
  services_.clock = &clock_;
  services_.haptics = &haptics_;
  // The rest of the start runs in steps, each a task of its own, so that the page stays free
  // to answer between them.
  emscripten_set_timeout(StartStep, 0, this);
  return true;
}

void WebGame::StartStep(void* self) {
  auto* g = static_cast<WebGame*>(self);
  if (g->hidden_) return;  // stopped: another tab took the game over
  std::string error;
  switch (g->startStep_++) {
    case 0:  // the font's image and the bodies, on the CPU, a task each
      if (g->prepareStep_ == 0) g->NewRenderer();
      g->renderer_->PrepareStep(g->prepareStep_++);
      if (g->prepareStep_ < render::SceneRenderer::kPrepareSteps) g->startStep_ = 0;
      break;
    case 1:  // the shaders, and the image and bodies uploaded
      if (!g->InitRenderer(&error)) {
        ShowFatal("The game cannot draw in this browser: " + error);
        return;
      }
      g->showAt_ = emscripten_get_now() + g->showDelayMs_;
      break;
    case 2:  // the game
      g->StartHost();
      break;
    default:
      g->Listen();
      return;
  }
  emscripten_set_timeout(StartStep, 0, self);
}

void WebGame::Listen() {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  // Moves and releases anywhere in the window, so a press that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  // A page that loses the keyboard never hears the keys let go: the hold key lets go with it.
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                               [](int, const EmscriptenFocusEvent*, void* self) -> EM_BOOL {
                                 auto* g = static_cast<WebGame*>(self);
                                 if (g->host_ && g->router_.keyHolding()) g->router_.Cancel(g->host_->scene());
                                 return EM_FALSE;
                               });
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, OnContextRestored);

  RunFrames(true);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
    SetHidden(true);
}

void WebGame::StartHost() {
  host_ = std::make_unique<GameHost>(options_, services_);
  host_->app().newVersionReady = newVersionReady_;
  savesSynced_ = host_->saves().writesCompleted();
  TellStorage();
  FitCanvasToPage();
}

void WebGame::OpenURL(const std::string& url) { OpenLink(url); }

bool WebGame::Copy(const std::string& text) { return CopyToClipboard(text); }

void WebGame::AskForText(const std::string& prompt, std::function<void(const std::string&)> done) {
  web::AskForText(prompt, std::move(done));
}

void WebGame::SetNewVersionReady() {
  newVersionReady_ = true;
  if (host_) host_->app().newVersionReady = true;
}

void WebGame::SetStorage(bool progressKept, std::optional<bool> keptForGood) {
  if (!host_) return;
  // The files always write in memory; whether the browser keeps them is the page's to say.
  host_->saves().SetDeviceStatus(progressKept ? platform::SaveStatus::ok : platform::SaveStatus::failed);
  host_->app().storageKeptForGood = keptForGood;
}

void WebGame::Restart() {
  host_->Quit();
  router_.Cancel(host_->scene());
  touch_.reset();
  mouseDown_ = false;
  host_.reset();
  // The new record was written straight to its file: the browser keeps it before the next start.
  SyncDataFolder();
  StartHost();
}

void WebGame::RunFrames(bool run) {
  running_ = run;
  if (!run || looping_) return;
  // One animation frame loop at a time: a pause lets the current one end at its next refresh.
  looping_ = true;
  emscripten_request_animation_frame_loop(
      [](double, void* self) -> EM_BOOL {
        auto* g = static_cast<WebGame*>(self);
        g->looping_ = g->running_;
        if (g->running_) g->Frame();
        return g->looping_;
      },
      this);
}

void WebGame::FitCanvasToPage() {
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  cssWidth_ = std::max(cw, 1.0);
  cssHeight_ = std::max(ch, 1.0);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
  if (w != drawableWidth_ || h != drawableHeight_) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    drawableWidth_ = w;
    drawableHeight_ = h;
  }
  if (!host_) return;
  // The bars keep inside the safe area; its insets come in CSS pixels.
  const SafeInsets inset = PageSafeInsets();
  const double sx = w / cssWidth_, sy = h / cssHeight_;
  platform::SetScreen(host_->scene(), render::ScreenOf(w, h, static_cast<float>(inset.left * sx),
                                                       static_cast<float>(inset.bottom * sy),
                                                       static_cast<float>(inset.right * sx),
                                                       static_cast<float>(inset.top * sy)));
}

platform::Vec2 WebGame::ToCanvas(double cssX, double cssY) const {
  const double sx = drawableWidth_ / cssWidth_, sy = drawableHeight_ / cssHeight_;
  return render::CanvasPoint(render::FitCanvas(drawableWidth_, drawableHeight_), drawableHeight_,
                             static_cast<float>(cssX * sx), static_cast<float>(cssY * sy));
}

void WebGame::Frame() {
  audio_.Tick();
  const double now = emscripten_get_now();
  // Drawn frames at the game's own rate (half of it under the battery saver) whatever the
  // display's: the time since the last one accumulates over refreshes, and each takes whole
  // periods out of it. So a 90 Hz display runs two game frames in three refreshes, a 144 Hz one
  // five in twelve.
  const double period = host_->DrawPeriod() * 1000.0;
  if (lastFrame_ < 0) {
    pacing_ = period;
  } else {
    pacing_ += now - lastFrame_;
  }
  lastFrame_ = now;
  if (pacing_ < period - kPacingSlackMs) return;
  const double periods = std::max(1.0, std::floor((pacing_ + kPacingSlackMs) / period));
  pacing_ = std::max(pacing_ - periods * period, -kPacingSlackMs);
  const double dt = std::min(periods * period / 1000.0, kMaxFrameSeconds);
  FitCanvasToPage();
  host_->FramesForDraw(static_cast<float>(dt));
  if (host_->app().newVersionRequested) {
    // Saved as at a quit and stored, the game stands still while the page takes the new build.
    Stop();
    TakeNewVersion();
    return;
  }
  if (host_->app().restartRequested) Restart();
  Draw();
  if (!shown_ && !contextLost_) Show(now);
  SyncIfSaved();
}

void WebGame::Show(double now) {
  firstFrameDrawn_ = true;
  if (now < showAt_) {
    renderer_->Submit();
    return;
  }
  shown_ = true;
  FirstFrameDrawn();
}

void WebGame::Draw() {
  if (contextLost_ || !renderer_) return;
  // A refresh in which nothing shown changed draws nothing: the canvas keeps showing the last
  // frame. A screenshot needs this frame in the drawing buffer.
  const bool force = !pendingShots_.empty() || !firstFrameDrawn_;
  if (!renderer_->Draw(host_->scene(), drawableWidth_, drawableHeight_, force) || pendingShots_.empty()) return;
  // The drawing buffer still holds this frame until the browser composites it.
  for (const std::string& path : pendingShots_) {
    if (SaveCanvasPng(kCanvas, path))
      OfferDownload(path, "image/png");
    else
      std::fputs(("tumble: cannot write the screenshot " + path + "\n").c_str(), stderr);
  }
  pendingShots_.clear();
  SyncDataFolder();
}

void WebGame::CaptureScreenshot(const std::string& path) { pendingShots_.push_back(path); }

int64_t WebGame::Purchases() {
  if (!Statistics::instance) return 0;
  const PlayStatistics& s = Statistics::instance->values();
  return s.movesBought + s.skillsBought + s.boostsUsed;
}

void WebGame::SyncIfSaved() {
  const uint64_t writes = host_->saves().writesCompleted();
  if (writes == savesSynced_) return;
  savesSynced_ = writes;
  SyncDataFolder();
}

void WebGame::SetHidden(bool hidden) {
  if (!host_ || hidden == hidden_ || host_->quit()) return;
  hidden_ = hidden;
  router_.Cancel(host_->scene());
  touch_.reset();
  mouseDown_ = false;
  if (hidden) {
    // No frames while hidden: the game stands still until the page comes back.
    RunFrames(false);
    host_->Pause();
    savesSynced_ = host_->saves().writesCompleted();
    SyncDataFolder();
  } else {
    host_->Resume();
    lastFrame_ = -1;
    RunFrames(true);
    SyncIfSaved();
  }
}

void WebGame::Quit() {
  if (!host_ || host_->quit()) return;
  host_->Quit();
  savesSynced_ = host_->saves().writesCompleted();
  SyncDataFolder();
}

void WebGame::Stop() {
  Quit();
  RunFrames(false);
  hidden_ = true;  // no more input either
}

void WebGame::PointerPress(platform::Vec2 p) { router_.Down(host_->scene(), p, emscripten_get_now() / 1000.0); }

void WebGame::PointerMove(platform::Vec2 p) { router_.Move(host_->scene(), p, emscripten_get_now() / 1000.0); }

void WebGame::PointerRelease(platform::Vec2 p) {
  platform::Scene& scene = host_->scene();
  // Clicks run here, inside the page's event, so that a link they open counts as the
  // player's own action and is not blocked as a pop-up, and so that the first purchase of a
  // visit may ask the browser to keep the game's storage.
  const int64_t bought = Purchases();
  router_.Up(scene, p, emscripten_get_now() / 1000.0);
  if (!storageAsked_ && Purchases() > bought) {
    storageAsked_ = true;
    AskToKeepStorage();
  }
  SyncIfSaved();
}

EM_BOOL WebGame::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto* g = static_cast<WebGame*>(self);
  if (g->hidden_) return EM_TRUE;
  g->FitCanvasToPage();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const platform::Vec2 p = g->ToCanvas(t.clientX, t.clientY);
    const bool primary = g->touch_ && *g->touch_ == t.identifier;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        if (!g->touch_ && !g->mouseDown_) {
          g->touch_ = t.identifier;  // the first finger is the primary pointer
          g->PointerPress(p);
        } else {
          g->host_->scene().input.touchesBegan++;
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (primary) g->PointerMove(p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        if (primary) {
          g->PointerRelease(p);
          g->touch_.reset();
        }
        break;
      default:  // cancelled: the finger is gone without a release
        if (primary) {
          g->router_.Cancel(g->host_->scene());
          g->touch_.reset();
        }
        break;
    }
  }
  // Handled: no scrolling, zooming or mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL WebGame::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto* g = static_cast<WebGame*>(self);
  if (g->hidden_ || g->touch_) return EM_FALSE;
  g->FitCanvasToPage();
  const platform::Vec2 p = g->ToCanvas(e->clientX, e->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0) return EM_FALSE;
      g->mouseDown_ = true;
      g->PointerPress(p);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      g->PointerMove(p);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0 || !g->mouseDown_) return EM_FALSE;
      g->mouseDown_ = false;
      g->PointerRelease(p);
      return EM_FALSE;
    default: return EM_FALSE;
  }
}

EM_BOOL WebGame::OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
  auto* g = static_cast<WebGame*>(self);
  if (g->hidden_) return EM_FALSE;
  g->FitCanvasToPage();
  const render::Viewport vp = render::FitCanvas(g->drawableWidth_, g->drawableHeight_);
  const double unitsPerCssPixel = (g->drawableHeight_ / g->cssHeight_) / std::max(vp.scale, 1e-6f);
  g->router_.Wheel(g->host_->scene(), g->ToCanvas(e->mouse.clientX, e->mouse.clientY),
                   static_cast<float>(WheelPixels(*e) * unitsPerCssPixel));
  return EM_TRUE;
}

void WebGame::FocusWidget(int index) {
  if (!ScreenWidgets::instance || !KeyboardFocus::instance) return;
  const auto& widgets = ScreenWidgets::instance->list().widgets();
  if (index >= 0 && index < static_cast<int>(widgets.size()))
    KeyboardFocus::instance->Focus(widgets[static_cast<size_t>(index)].id);
}

EM_BOOL WebGame::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto* g = static_cast<WebGame*>(self);
  if (g->hidden_ || e->repeat) return EM_FALSE;
  const std::string name = KeyName(*e);
  if (name.empty()) return EM_FALSE;
  // On an element of the accessibility layer the browser moves the focus and presses; the ring
  // follows its focus (FocusWidget). Tab from elsewhere goes into the layer, so a screen reader
  // follows the focus too. Escape with no dialog open leaves the layer.
  const int layer = tumble_layer_focus();
  if (layer == 2) {
    if (platform::PointerRouter::Navigates(name)) return EM_FALSE;
    if (name == "Escape" && !DialogShown() && type == EMSCRIPTEN_EVENT_KEYDOWN) tumble_leave_layer();
  }
  if (layer == 1 && platform::PointerRouter::KeyName(name) == "Tab") return EM_FALSE;
  g->router_.Key(g->host_->scene(), name, type == EMSCRIPTEN_EVENT_KEYDOWN, e->shiftKey);
  // The keys that play the game do not also scroll the page or move the browser's focus; the
  // browser's other keys keep working.
  return platform::PointerRouter::Navigates(name);
}

EM_BOOL WebGame::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebGame*>(self)->SetHidden(e->hidden);
  return EM_FALSE;
}

EM_BOOL WebGame::OnContextLost(int, const void*, void* self) {
  static_cast<WebGame*>(self)->contextLost_ = true;
  ShowNotice(Notice::kReconnecting, true);
  return EM_TRUE;  // asks the browser to restore the context
}

EM_BOOL WebGame::OnContextRestored(int, const void*, void* self) {
  auto* g = static_cast<WebGame*>(self);
  emscripten_webgl_make_context_current(g->context_);
  std::string error;
  g->NewRenderer();
  if (!g->InitRenderer(&error)) {
    ShowFatal("The game lost its drawing surface and cannot get it back: " + error);
    return EM_TRUE;
  }
  g->contextLost_ = false;
  ShowNotice(Notice::kReconnecting, false);
  return EM_TRUE;
}

}  // namespace web
