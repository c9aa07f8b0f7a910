#pragma once
// Small builders for the interface: groups, sprites, labels, buttons, panels and click blockers,
// in the colours of the game's palette (record/palette.h). Positions and sizes are in
// reference-canvas units, relative to the parent (origin at its centre, y up).
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "record/palette.h"

namespace widgets {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// Physics layer of every interface object and of the selectable gymnast models.
inline constexpr int kUiLayer = 5;

// The smallest text (em size) and the smallest side of a button, in canvas units: 12 and 44 CSS
// pixels on a phone 390 CSS pixels wide, across which the canvas is 1080 units.
inline constexpr float kMinFontSize = 34;
inline constexpr float kMinTouchSize = 124;

// Where a widget sits in its parent and how big it is.
struct Box {
  Vec2 pos{0, 0};
  Vec2 size{100, 100};
};

struct TextStyle {
  float fontSize = 36;
  Color color = palette::kWhite;
  platform::TextAlign align = platform::TextAlign::Center;
  bool bold = false;
  bool shrinkToFit = false;  // platform::Text::shrinkToFit
};

// An empty interface object at `pos`, used to group and place its children.
GameObject* Group(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos = {0, 0});

// A filled shape or icon ("rounded", "rect", "circle", "energy", "gem", "lock", ...).
platform::Sprite* MakeSprite(Scene& scene, const std::string& name, GameObject* parent, Box box, Color color,
                             std::string_view shape = "rounded");

// A text label; `box.size` is its wrap box.
platform::Text* MakeLabel(Scene& scene, const std::string& name, GameObject* parent, Box box,
                          const std::string& text, const TextStyle& style);

// A clickable control: a sprite, a hit shape over its rectangle, a Button and the game's click
// handler, which dispatches on `name`.
platform::Sprite* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Box box, Color color,
                             std::string_view shape = "rounded");

// A button with one centred caption as its child.
platform::Sprite* MakeCaptionButton(Scene& scene, const std::string& name, GameObject* parent, Box box,
                                    Color color, const std::string& caption, const TextStyle& style);

// An object shown and hidden as a whole (and by its alpha), at the canvas centre.
platform::Panel* MakePanel(Scene& scene, const std::string& name, GameObject* parent, float alpha = 1);

// Makes a shape swallow the clicks that land on it (a hit shape without a Button).
void BlockClicks(platform::Sprite* background);

// The area of the main screen's tab panels: between the tabs at the bottom and the open 3D view
// above, where the gymnast stays in sight while a panel is up.
inline constexpr Box kTabPanelArea{{0, -470}, {1060, 720}};
// Width of a list row on a tab panel.
inline constexpr float kRowWidth = 1020;

// A tab panel at `alpha` with its background over kTabPanelArea, which swallows stray clicks.
platform::Panel* MakeTabPanel(Scene& scene, const std::string& name, GameObject* parent, float alpha);

// A list of `rows` rows of `rowHeight`, `rowStep` apart, that scrolls inside a tab panel's area: the
// returned viewport `name` + "Viewport" (a ScrollView that clips and takes the drags) and its
// content `name` + "List", whose origin is its top edge. ListRowY gives a row's centre in the list.
platform::ScrollView* MakeScrollList(Scene& scene, const std::string& name, platform::Panel* panel, int rows,
                                     float rowHeight, float rowStep);
inline constexpr float kListPadding = 10;
constexpr float ListRowY(int row, float rowHeight, float rowStep) {
  return -(kListPadding + rowHeight * 0.5f + rowStep * static_cast<float>(row));
}

// Keeps `obj` at an edge of the screen as the window's shape changes (platform::ScreenAnchor).
void Anchor(GameObject* obj, platform::ScreenAnchor::Edge edge, bool stretch = false, bool bleed = false);
// Keeps `obj` over the 3D view; beside a landscape column it stands at `besideColumn` from the
// centre of the safe space there, a place that keeps it whole on a column-high screen.
void AnchorToView(GameObject* obj, Vec2 besideColumn);
// Anchors the children of `parent` designed along the reference screen's top edge (y 600 and up) to
// the top and those along its bottom edge (y -600 and down) to the bottom; screen-wide bars among
// them also stretch across the screen and reach out under the safe insets.
void AnchorEdges(GameObject* parent);

// A dimmed full-screen backdrop that swallows every click beneath a dialog.
platform::Sprite* MakeDimBackdrop(Scene& scene, GameObject* parent);

// The upper-case form of a fixed English caption (the scene's captions are plain ASCII).
std::string UpperCase(std::string_view text);

}  // namespace widgets
