/*
 * Creates the interface's building blocks as scene objects and fills in their components. Sprites,
 * labels, panels and scroll lists all start from Group, which sets the layer and the position
 * relative to the parent; buttons, tab panels and backdrops are then put together from those
 * simpler pieces. The functions keep no state between calls and mostly return the new component,
 * through which callers reach its object. The anchoring functions work on objects that already
 * exist, so they are called once the pieces are in place.
 */
#include "scene/widgets.h"

#include <cctype>
#include <cmath>

#include "interface/buttons.h"
#include "platform/components.h"

namespace widgets {

GameObject* Group(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos) {
  GameObject* obj = scene.CreateObject(name, parent);
  obj->layer = kUiLayer;
  obj->transform.localPosition = {pos.x, pos.y, 0};
  return obj;
}

platform::Sprite* MakeSprite(Scene& scene, const std::string& name, GameObject* parent, Box box, Color color,
                             std::string_view shape) {
  auto* sprite = Group(scene, name, parent, box.pos)->AddComponent<platform::Sprite>();
  sprite->size = box.size;
  sprite->color = color;
  // Copied into a string, so the caller's view need not outlive the call.
  sprite->shape = std::string(shape);
  return sprite;
}

// The style is copied field by field: a field added to TextStyle has no effect until it is copied
// here too, and changing a style later leaves existing labels as they are.
platform::Text* MakeLabel(Scene& scene, const std::string& name, GameObject* parent, Box box,
                          const std::string& text, const TextStyle& style) {
  auto* label = Group(scene, name, parent, box.pos)->AddComponent<platform::Text>();
  label->size = box.size;
  label->text = text;
  label->fontSize = style.fontSize;
  label->color = style.color;
  label->align = style.align;
  label->bold = style.bold;
  label->shrinkToFit = style.shrinkToFit;
  return label;
}

platform::Sprite* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Box box, Color color,
                             std::string_view shape) {
  platform::Sprite* sprite = MakeSprite(scene, name, parent, box, color, shape);
  GameObject* obj = sprite->gameObject;
  // The touch area is taken from the box once; resizing the sprite later does not resize it.
  obj->AddComponent<platform::Collider>(platform::Vec3(box.size.x, box.size.y, 1));
  obj->AddComponent<platform::Button>();
  obj->AddComponent<Buttons>();
  return sprite;
}

platform::Sprite* MakeCaptionButton(Scene& scene, const std::string& name, GameObject* parent, Box box,
                                    Color color, const std::string& caption, const TextStyle& style) {
  platform::Sprite* button = MakeButton(scene, name, parent, box, color);
  // The caption's box leaves 10 free on the left and right and 5 above and below: a 440 by 130
  // button gets a 420 by 120 caption.
  MakeLabel(scene, "Caption", button->gameObject, {{0, 0}, box.size - Vec2(20, 10)}, caption, style);
  return button;
}

platform::Panel* MakePanel(Scene& scene, const std::string& name, GameObject* parent, float alpha) {
  auto* panel = Group(scene, name, parent)->AddComponent<platform::Panel>();
  panel->alpha = alpha;
  return panel;
}

// A collider without a Button: it takes up the touch area but has no action. It reads the sprite's
// size now, so set the size first.
void BlockClicks(platform::Sprite* background) {
  background->gameObject->AddComponent<platform::Collider>(platform::Vec3(background->size.x, background->size.y, 1));
}

// Adds an anchor without looking for an existing one, so call it once per object.
void Anchor(GameObject* obj, platform::ScreenAnchor::Edge edge, bool stretch, bool bleed) {
  auto* anchor = obj->AddComponent<platform::ScreenAnchor>();
  anchor->edge = edge;
  anchor->stretch = stretch;
  anchor->bleed = bleed;
}

void AnchorToView(GameObject* obj, Vec2 besideColumn) {
  auto* anchor = obj->AddComponent<platform::ScreenAnchor>();
  anchor->edge = platform::ScreenAnchor::Edge::View;
  anchor->besideColumn = besideColumn;
}

// Ties the direct children near the top or bottom to that edge; deeper objects are not visited.
// The child's centre decides, not its extent: one at 599 is skipped, one at 600 is anchored.
void AnchorEdges(GameObject* parent) {
  constexpr float kEdgeBand = 600;
  using Edge = platform::ScreenAnchor::Edge;
  for (platform::Transform* t : parent->transform.children()) {
    GameObject* child = t->gameObject;
    const float y = t->localPosition.y;
    // A child that already has an anchor keeps it, so special cases must be anchored before this
    // call.
    if (std::abs(y) < kEdgeBand || child->GetComponent<platform::ScreenAnchor>()) continue;
    auto* sprite = child->GetComponent<platform::Sprite>();
    // Labels and plain groups have no sprite and so never count as bars; only a sprite at least as
    // wide as the reference width is stretched and bled.
    const bool bar = sprite && sprite->size.x >= platform::kReferenceWidth;
    Anchor(child, y > 0 ? Edge::Top : Edge::Bottom, bar, bar);
  }
}

platform::Panel* MakeTabPanel(Scene& scene, const std::string& name, GameObject* parent, float alpha) {
  platform::Panel* panel = MakePanel(scene, name, parent, alpha);
  BlockClicks(MakeSprite(scene, name + "_Background", panel->gameObject, kTabPanelArea, palette::kNavy));
  // The anchor is on the panel's object, not the background, so that everything built under the
  // panel follows it.
  Anchor(panel->gameObject, platform::ScreenAnchor::Edge::Bottom);
  return panel;
}

platform::ScrollView* MakeScrollList(Scene& scene, const std::string& name, platform::Panel* panel, int rows,
                                     float rowHeight, float rowStep) {
  const Vec2 size = kTabPanelArea.size - Vec2(20, 20);
  GameObject* viewport = Group(scene, name + "Viewport", panel->gameObject, kTabPanelArea.pos);
  // The list's origin is the middle of the viewport's top edge, so rows are placed downwards from
  // there.
  GameObject* list = Group(scene, name + "List", viewport, {0, size.y * 0.5f});
  auto* scroll = viewport->AddComponent<platform::ScrollView>();
  scroll->viewport = size;
  scroll->content = list;
  // The last row adds its height, not a full step: 18 rows of 170 at step 180 give 17 * 180 + 170
  // = 3230, plus the padding at both ends. Expects at least one row.
  scroll->contentHeight = kListPadding * 2 + rowStep * static_cast<float>(rows - 1) + rowHeight;
  return scroll;
}

platform::Sprite* MakeDimBackdrop(Scene& scene, GameObject* parent) {
  platform::Sprite* dim =
      MakeSprite(scene, parent->name + "_Backdrop", parent,
                 {{0, 0}, {platform::kReferenceWidth, platform::kReferenceHeight}}, palette::kDim,
                 "rect");
  BlockClicks(dim);
  // Modal goes on the parent, so it belongs to the whole dialog and not just to its backdrop.
  parent->AddComponent<platform::Modal>();
  Anchor(dim->gameObject, platform::ScreenAnchor::Edge::Fill, true);
  return dim;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  // The cast matters: std::toupper is undefined for negative values other than EOF, which a plain
  // char can hold for non-ASCII bytes. Conversion is byte by byte, so multi-byte letters are not
  // handled as letters.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace widgets
