#include "interface/keyboard_focus.h"

#include "interface/screen_widgets.h"
#include "interface/ui_manager.h"
#include "platform/scene.h"
#include "platform/ui.h"

KeyboardFocus* KeyboardFocus::instance = nullptr;

namespace {

using platform::ScreenWidget;
using platform::WidgetRole;

// What Escape presses, the first a tap can reach: each dialog's or panel's way out, topmost first.
constexpr std::string_view kWaysOut[] = {
    "Button_Save_Cancel",      "AdClose",          "Button_CloseRewardNotification", "Button_No_Notify",
    "Button_Prestige_No",      "Button_SkipBonus", "Button_CollectReward",           "Button_CollectOfflineXP",
    "Button_Settings_Close",
};

bool Focusable(const ScreenWidget& w) { return w.reachable && w.role != WidgetRole::dialog; }

}  // namespace

void KeyboardFocus::Awake() { instance = this; }

void KeyboardFocus::OnDestroy() {
  if (instance == this) instance = nullptr;
  scene().focusRing.shown = false;
}

void KeyboardFocus::Focus(std::string_view id) {
  ScreenWidgets* screen = ScreenWidgets::instance;
  const ScreenWidget* w = screen ? screen->Refresh().Find(id) : nullptr;
  focused_ = w && Focusable(*w) ? w->id : std::string();
  keyboard_ = !focused_.empty();
  if (w && !focused_.empty()) platform::BringIntoView(*w);
  ShowRing();
}

void KeyboardFocus::Step(int by) {
  ScreenWidgets* screen = ScreenWidgets::instance;
  if (!screen) return;
  const auto& widgets = screen->Refresh().widgets();
  const int n = static_cast<int>(widgets.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (widgets[i].id == focused_) at = i;
  // From nowhere, Tab starts at the first and Shift+Tab at the last.
  if (at < 0) at = by > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    const int i = ((at + by * k) % n + n) % n;
    if (Focusable(widgets[i])) {
      const std::string id = widgets[i].id;  // Focus builds the list anew
      Focus(id);
      return;
    }
  }
}

void KeyboardFocus::Close() {
  ScreenWidgets* screen = ScreenWidgets::instance;
  if (!screen) return;
  for (std::string_view id : kWaysOut)
    if (screen->Press(id)) return;
  Focus("");
}

// The ring stands around the focused widget where it is now; a widget that went hands it to the
// first one left.
void KeyboardFocus::ShowRing() {
  platform::FocusRing& ring = scene().focusRing;
  ScreenWidgets* screen = ScreenWidgets::instance;
  const ScreenWidget* w = screen && !focused_.empty() ? screen->Refresh().Find(focused_) : nullptr;
  if (!focused_.empty() && (!w || !Focusable(*w))) {
    focused_.clear();
    ring.shown = false;
    Step(1);
    return;
  }
  if (!w && keyboard_) {
    Step(1);  // what the focus was on went with nothing after it yet: it comes with the next
    return;
  }
  ring.shown = w != nullptr;
  if (w) ring.rect = w->rect;
}

void KeyboardFocus::Update() {
  const platform::Input& in = scene().input;
  // A finger or the mouse: the player has left the keyboard.
  if (in.pointerDown && in.keysDown.empty()) keyboard_ = false, focused_.clear();
  ScreenWidgets* screen = ScreenWidgets::instance;
  auto pressed = [&](const char* key) { return in.GetKeyDown(key); };
  const ScreenWidget* w = screen && !focused_.empty() ? screen->Refresh().Find(focused_) : nullptr;
  const bool slider = w && w->role == WidgetRole::slider;
  if (slider && (pressed("Left") || pressed("Right"))) {
    screen->SetValue(focused_, w->value + (pressed("Right") ? kSliderStep : -kSliderStep));
  } else if (pressed("Tab") || pressed("Down") || pressed("Right")) {
    Step(1);
  } else if (pressed("Shift+Tab") || pressed("Up") || pressed("Left")) {
    Step(-1);
  }
  if (!focused_.empty() && (pressed("Enter") || pressed("Space")) && screen) screen->Press(focused_);
  if (pressed("Escape")) Close();
  if (UIManager* ui = UIManager::instance; ui && screen) {
    static constexpr const char* kTabKeys[] = {"1", "2", "3"};
    for (size_t i = 0; i < ui->menuButtons.size() && i < std::size(kTabKeys); ++i)
      if (pressed(kTabKeys[i]) && ui->menuButtons[i]) screen->Press(ui->menuButtons[i]->gameObject->name);
  }
  if (keyboard_ || scene().focusRing.shown) ShowRing();
}
