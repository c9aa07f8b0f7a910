#pragma once
// Small builders for the interface: groups, sprites, labels, buttons, panels and click blockers,
// and the palette they share. Positions and sizes are in reference-canvas units, relative to the
// parent (origin at its centre, y up).
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/ui.h"

namespace widgets {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// Physics layer of every interface object and of the selectable gymnast models.
inline constexpr int kUiLayer = 5;

namespace palette {
inline constexpr Color kNavyDeep{0.071f, 0.086f, 0.157f, 1};   // bars along the screen edges
inline constexpr Color kNavy{0.118f, 0.141f, 0.251f, 1};       // panel and dialog backgrounds
inline constexpr Color kNavyLight{0.20f, 0.24f, 0.40f, 1};     // badges and secondary buttons
inline constexpr Color kCard{0.93f, 0.94f, 0.98f, 1};          // list rows
inline constexpr Color kInk{0.12f, 0.14f, 0.25f, 1};           // dark text on light rows
inline constexpr Color kInkMuted{0.40f, 0.44f, 0.58f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kTextMuted{0.72f, 0.77f, 0.90f, 1};     // light secondary text on navy
inline constexpr Color kGold{1.0f, 0.78f, 0.22f, 1};           // gems, highlights
inline constexpr Color kEnergy{0.40f, 0.85f, 1.0f, 1};         // the energy icon
inline constexpr Color kOrange{1.0f, 0.55f, 0.20f, 1};         // video buttons
inline constexpr Color kPurple{0.58f, 0.36f, 0.90f, 1};        // prestige
inline constexpr Color kRed{0.85f, 0.30f, 0.33f, 1};           // decline
inline constexpr Color kEffectGreen{0.16f, 0.50f, 0.22f, 1};   // boost effects on white cards
inline constexpr Color kDim{0, 0, 0, 0.62f};                   // behind a dialog
inline constexpr Color kScrim{0.07f, 0.09f, 0.16f, 0.80f};     // behind a hint over the 3D view
inline constexpr Color kClear{0, 0, 0, 0};

// Move buttons: affordable or unlockable, and unaffordable or locked.
inline constexpr Color kBuy{0.4588235f, 0.8313726f, 0.4117723f, 1};
inline constexpr Color kBuyDim{0.3333333f, 0.6039216f, 0.3490272f, 1};
// Skill buttons while unaffordable or locked.
inline constexpr Color kSkillDim{0.33333334f, 0.6039216f, 0.34901962f, 1};
// Tabs of the main screen.
inline constexpr Color kTabSelected{0.14901961f, 0.1764706f, 0.25490198f, 1};
inline constexpr Color kTabUnselected{0.16078432f, 0.21176471f, 0.34509805f, 1};
// The outfit of both gymnasts until the player picks one, and where the colour picker starts.
inline constexpr Color kDefaultOutfit{0.86f, 0.20f, 0.38f, 1};
// The sprung training floor.
inline constexpr Color kFloorBlue{0.23f, 0.45f, 0.82f, 1};
}  // namespace palette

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
// viewport `name` + "Viewport" (a ScrollView that clips and takes the drags) and its content, the
// returned `name` + "List", whose origin is its top edge. ListRowY gives a row's centre in the list.
GameObject* MakeScrollList(Scene& scene, const std::string& name, platform::Panel* panel, int rows, float rowHeight,
                           float rowStep);
inline constexpr float kListPadding = 10;
constexpr float ListRowY(int row, float rowHeight, float rowStep) {
  return -(kListPadding + rowHeight * 0.5f + rowStep * static_cast<float>(row));
}

// Keeps `obj` at an edge of the screen as the window's shape changes (platform::ScreenAnchor).
void Anchor(GameObject* obj, platform::ScreenAnchor::Edge edge, bool stretch = false, bool bleed = false);
// Keeps `obj` over the 3D view; beside a landscape column it stands at `besideColumn` from the
// centre of the view's frame, a place that keeps it whole on a column-high screen.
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
