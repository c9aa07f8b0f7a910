/*
 * Turns the shown interface into a flat list of widgets with roles, captions and canvas
 * rectangles, and writes such a list as JSON. CollectWidgets walks each root canvas depth first,
 * then marks what lies outside the last dialog found as unreachable. Replace compares a fresh list
 * with the held one, so that the generation moves only when they differ. BringIntoView works from
 * the rectangle a widget was collected with, so that must still match the screen.
 */
#include "platform/widget_list.h"

#include <algorithm>
#include <cmath>

#include "platform/scroll_view.h"
#include "platform/ui.h"

namespace platform {

namespace {

constexpr Vec2 kCanvasHalf{kReferenceWidth / 2, kReferenceHeight / 2};

Vec2 CanvasScale(const GameObject* obj) {
  Vec2 s(1, 1);
  // Stops below the canvas, whose own scale is left out: an object at 0.5 in a group at 2 comes
  // out at 1.
  for (const Transform* t = &obj->transform; t && !t->gameObject->GetComponent<Canvas>(); t = t->parent())
    s *= Vec2(t->localScale.x, t->localScale.y);
  // A mirrored object has a negative scale, but its rectangle still needs a positive extent.
  return glm::abs(s);
}

// The rectangle of `size` at `offset` from the object's centre, origin at the canvas's bottom left.
Area RectOf(const GameObject* obj, Vec2 offset, Vec2 size) {
  const Vec2 scale = CanvasScale(obj);
  const Vec2 centre = Scene::CanvasPosition(obj) + offset * scale + kCanvasHalf;
  const Vec2 extent = size * scale;
  return {centre - extent * 0.5f, extent};
}

// The captions under an object that are shown, in drawing order, joined by ", "; or the first.
std::string Captions(const GameObject* obj, bool firstOnly = false) {
  std::string out;
  auto walk = [&](auto& self, const GameObject* o) -> void {
    if (!o->activeSelf() || (firstOnly && !out.empty())) return;
    // A fully faded panel hides everything under it; a disabled panel hides nothing.
    if (auto* p = o->GetComponent<Panel>(); p && p->enabled() && p->alpha <= 0) return;
    if (auto* t = o->GetComponent<Text>(); t && t->enabled() && !t->text.empty())
      out += (out.empty() ? "" : ", ") + t->text;
    for (const Transform* ch : o->transform.children()) self(self, ch->gameObject);
  };
  walk(walk, obj);
  return out;
}

}  // namespace

std::string_view RoleName(WidgetRole role) {
  switch (role) {
    case WidgetRole::button: return "button";
    case WidgetRole::tab: return "tab";
    case WidgetRole::toggle: return "switch";
    case WidgetRole::stepper: return "stepper";
    case WidgetRole::slider: return "slider";
    case WidgetRole::dialog: return "dialog";
  }
  return "button";
}

std::string ScreenWidget::Spoken() const {
  std::string s = name;
  // Tabs and switches say their role; buttons, steppers and sliders give only the name, plus
  // "selected" when checked. An unchecked switch says "off", while an unselected tab adds nothing.
  if (role == WidgetRole::tab) s += checked == 1 ? " tab, selected" : " tab";
  else if (role == WidgetRole::toggle) s += checked == 1 ? " switch, on" : " switch, off";
  else if (role == WidgetRole::dialog) s += " dialog";
  else if (checked == 1) s += ", selected";
  if (!refused.empty()) s += ", " + refused;
  return s;
}

// The pointer leads into the held list, so it must not be kept across a Replace.
const ScreenWidget* WidgetList::Find(std::string_view id) const {
  for (const ScreenWidget& w : widgets_)
    if (w.id == id) return &w;
  return nullptr;
}

// Leaves out the rectangle, so a widget that has only moved, as in a scrolled list, does not count
// as changed.
bool ScreenWidget::SaysTheSame(const ScreenWidget& o) const {
  return id == o.id && role == o.role && name == o.name && refused == o.refused && checked == o.checked &&
         value == o.value && reachable == o.reachable && dialog == o.dialog && object == o.object;
}

bool WidgetList::Replace(std::vector<ScreenWidget> fresh) {
  const bool same = std::equal(fresh.begin(), fresh.end(), widgets_.begin(), widgets_.end(),
                               [](const ScreenWidget& a, const ScreenWidget& b) { return a.SaysTheSame(b); });
  // Stored even when nothing else differs, because the rectangles may be new; the comparison has
  // to come first, as the move gives up `fresh`.
  widgets_ = std::move(fresh);
  if (!same) ++generation_;
  return !same;
}

namespace {

void AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Whole(float v) { return std::to_string(static_cast<long long>(std::lround(v))); }

}  // namespace

std::string ToJson(const WidgetList& list) {
  std::string out = "[";
  bool first = true;
  for (const ScreenWidget& w : list.widgets()) {
    out += first ? "{" : ",{";
    first = false;
    out += "\"id\":";
    AppendString(out, w.id);
    out += ",\"role\":";
    AppendString(out, RoleName(w.role));
    out += ",\"name\":";
    AppendString(out, w.name);
    out += ",\"spoken\":";
    AppendString(out, w.Spoken());
    out += w.reachable ? ",\"reachable\":true" : ",\"reachable\":false";
    if (!w.refused.empty()) {
      out += ",\"refused\":";
      AppendString(out, w.refused);
    }
    if (w.checked >= 0) out += w.checked ? ",\"checked\":true" : ",\"checked\":false";
    if (w.value >= 0) {
      // Rounds to whole hundredths and prints the two parts as integers: 0.057 gives 6 and so
      // "0.06", 1 gives 100 and so "1.00".
      const long hundredths = std::lround(w.value * 100);
      out += ",\"value\":" + std::to_string(hundredths / 100) + (hundredths % 100 < 10 ? ".0" : ".") +
             std::to_string(hundredths % 100);
    }
    if (!w.dialog.empty()) {
      out += ",\"dialog\":";
      AppendString(out, w.dialog);
    }
    out += ",\"rect\":[" + Whole(w.rect.low.x) + "," + Whole(w.rect.low.y) + "," + Whole(w.rect.size.x) + "," +
           Whole(w.rect.size.y) + "]}";
  }
  return out + "]";
}

std::vector<ScreenWidget> CollectWidgets(const Scene& scene) {
  std::vector<ScreenWidget> out;
  auto walk = [&](auto& self, GameObject* o, const std::string& dialog) -> void {
    if (!o->activeSelf()) return;
    if (auto* p = o->GetComponent<Panel>(); p && p->enabled() && p->alpha <= 0) return;
    // A copy for this object's subtree, so a dialog's name does not leak to its siblings.
    std::string within = dialog;
    if (o->GetComponent<Modal>()) {
      // A dialog is named by its title, the first of its lines.
      ScreenWidget d;
      d.id = within = o->name;
      d.role = WidgetRole::dialog;
      d.name = Captions(o, true);
      d.object = o;
      d.rect = {{0, 0}, {kReferenceWidth, kReferenceHeight}};
      out.push_back(std::move(d));
    }
    ScreenWidget w;
    w.object = o;
    w.id = o->name;
    w.dialog = within;
    // The first match wins, so an object is listed as one widget at most besides its dialog entry.
    // A disabled slider or picker falls through to the next test.
    if (auto* s = o->GetComponent<Slider>(); s && s->enabled()) {
      w.role = WidgetRole::slider;
      w.value = s->value;
      w.rect = RectOf(o, {0, 0}, s->size);
      out.push_back(w);
    } else if (auto* k = o->GetComponent<ColorPicker>(); k && k->enabled()) {
      w.role = WidgetRole::slider;
      w.rect = RectOf(o, {0, 0}, k->size);
      out.push_back(w);
    } else if (auto* col = o->GetComponent<Collider>(); col && o->GetComponent<Button>()) {
      w.name = Captions(o);
      // A button with a disabled collider stays in the list, but as unreachable.
      w.reachable = col->enabled();
      w.rect = RectOf(o, Vec2(col->center), Vec2(col->size));
      out.push_back(w);
    }
    for (const Transform* ch : o->transform.children()) self(self, ch->gameObject, within);
  };
  for (const auto& obj : scene.objects())
    if (!obj->transform.parent() && obj->GetComponent<Canvas>()) walk(walk, obj.get(), std::string());
  // Only the topmost dialog can be answered; everything beneath it waits.
  std::string top;
  // Parents come before children, so of nested dialogs the inner one is found last and wins; the
  // outer one's own widgets then become unreachable.
  for (const ScreenWidget& w : out)
    if (w.role == WidgetRole::dialog) top = w.id;
  if (!top.empty())
    for (ScreenWidget& w : out)
      if (w.role != WidgetRole::dialog && w.dialog != top) w.reachable = false;
  return out;
}

void BringIntoView(const ScreenWidget& widget) {
  if (!widget.object) return;
  for (const Transform* t = widget.object->transform.parent(); t; t = t->parent()) {
    // Only the nearest enabled scroll view above the widget is moved; lists further out stay put.
    auto* list = t->gameObject->GetComponent<ScrollView>();
    if (!list || !list->enabled()) continue;
    const float middle = Scene::CanvasPosition(list->gameObject).y + kCanvasHalf.y;
    const float top = middle + list->viewport.y * 0.5f, bottom = middle - list->viewport.y * 0.5f;
    // Ends a fling first, or the next Update would carry the widget away again.
    list->Stop();
    // Scrolling by a positive amount moves content up: with the view's bottom at 100 and the
    // widget's at 60, it scrolls by 40. The top is tested first, so a widget over both edges lines
    // up at its top.
    if (widget.rect.top() > top) list->ScrollBy(-(widget.rect.top() - top));
    else if (widget.rect.low.y < bottom) list->ScrollBy(bottom - widget.rect.low.y);
    return;
  }
}

}  // namespace platform
