#pragma once
// The list of what a player can see and press on the interface: one entry per interactive
// widget, with its role, its spoken name, its state and its rectangle. Built from the scene
// whenever asked; its generation grows only when the list differs from the one before, so the
// layers that read it (a screen reader's page elements, a keyboard focus, scripts) redo their
// work only then.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace platform {

enum class WidgetRole : uint8_t {
  button,
  tab,      // one of a row of tabs; `checked` is whether it is selected
  toggle,   // an on/off switch; `checked` is whether it is on
  stepper,  // a button that steps a value up or down; the name says the value
  slider,   // a value dragged from 0 to 1 (`value`)
  dialog,   // a card that holds the game until it is answered; its widgets name it in `dialog`
};

// The word a screen reader uses for a role ("button", "tab", "switch", "stepper", "slider", "dialog").
std::string_view RoleName(WidgetRole role);

struct ScreenWidget {
  std::string id;  // its object's name, which scripts click by
  WidgetRole role = WidgetRole::button;
  std::string name;      // what it is, in the game's words
  std::string refused;   // why a press is refused now ("not enough energy"); empty when it acts
  int8_t checked = -1;   // tabs and toggles: 1 selected or on, 0 not; -1 for the other roles
  float value = -1;      // sliders: 0..1; -1 for the other roles
  bool reachable = true;  // a tap can reach it now: its hit shape is on and no dialog covers it
  Area rect;              // on the canvas, origin at the bottom left
  std::string dialog;     // the dialog it is part of; empty on the screen beneath every dialog
  GameObject* object = nullptr;
  // Whether the two say the same, wherever they stand: the rectangles are left out, which move with
  // every pulse of a button and scroll of a list.
  bool SaysTheSame(const ScreenWidget& other) const;

  // The name with its role and state, as a screen reader says it: "Boosts tab, selected",
  // "Sound switch, on", "Handstand, level 2 of 500, buy 1 for 15 energy, not enough energy".
  std::string Spoken() const;
};

class WidgetList {
 public:
  const std::vector<ScreenWidget>& widgets() const { return widgets_; }
  // Grows by one whenever Replace finds that the list says something else (a widget came or went,
  // or its role, name or state changed); starts at 0 with no widgets.
  uint64_t generation() const { return generation_; }
  const ScreenWidget* Find(std::string_view id) const;
  // Takes a freshly built list (its rectangles always); returns whether it says something else.
  bool Replace(std::vector<ScreenWidget> fresh);

 private:
  std::vector<ScreenWidget> widgets_;
  uint64_t generation_ = 0;
};

// The list as a JSON array of one object per widget: its id, role,
// name, spoken form, reachable and rect [x, y, width, height] (whole canvas units), and where they
// apply refused, checked, value (0..1, two decimals) and dialog.
std::string ToJson(const WidgetList& list);

// Every interactive widget shown on the scene's canvases, in drawing order: each Button with a hit
// shape, Slider and ColorPicker (a slider across its hues) on an active object not hidden by a
// panel's alpha, and each shown Modal as a dialog (named by its first caption) ahead of its widgets.
// Names are the captions under a widget (its Text descendants, joined); roles are buttons and
// sliders. While a dialog is shown only the widgets of the topmost one are reachable.
std::vector<ScreenWidget> CollectWidgets(const Scene& scene);

// Scrolls the list that holds the widget, if it lies outside its viewport, until it is in view.
void BringIntoView(const ScreenWidget& widget);

}  // namespace platform
