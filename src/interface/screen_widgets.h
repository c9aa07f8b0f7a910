#pragma once
// The game's list of what a player can see and press (platform/widget_list.h), in its own words:
// the moves, skills and boosts with their levels and prices and why a press is refused, the tabs
// and settings with their state, the dialogs, and the gymnasts to pick in the 3D view. The one
// place the browser's accessibility layer, a keyboard focus and a script's `click` find widgets.
#include <string_view>

#include "platform/components.h"
#include "platform/widget_list.h"

class ScreenWidgets : public platform::Component {
 public:
  static ScreenWidgets* instance;

  void Awake() override;
  void OnDestroy() override;

  // Builds the list from the scene as it is now; its generation grows only when it changed.
  const platform::WidgetList& Refresh();
  // The list as last refreshed.
  const platform::WidgetList& list() const { return list_; }

  // Presses widget `id` as a tap on it would (the same click, its sound and its answer); a gymnast
  // is picked. False when the list holds no such widget or a tap cannot reach it now.
  bool Press(std::string_view id);
  // Sets a slider to `value` (0..1) as dragging it there would: the skin tone, or the outfit's hue.
  bool SetValue(std::string_view id, float value);

 private:
  platform::WidgetList list_;
};
