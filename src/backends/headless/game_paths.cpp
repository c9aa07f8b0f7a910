/*
 * Reads and sets parts of the running game by text paths such as `ui.FIELD[2].text` or
 * `timeScale`. ParsePath picks a root by name and lets that root's parser fill a Path; Read takes
 * the root's JSON value and walks the remaining steps into it; Write checks that the path can be
 * set, then hands the value to the root. Manager roots rest on tables made from each manager's
 * Describe, and the live instance is looked up at each call. Errors travel as text, with an empty
 * string for success. Readers rely on checks made while parsing, so a Path must come from
 * ParsePath.
 */
#include "backends/headless/game_paths.h"


#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "audio/recording_audio.h"
#include "backends/headless/host.h"
#include "economy/currency_manager.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/achievement_tracker.h"
#include "interface/keyboard_focus.h"
#include "interface/screen_widgets.h"
#include "interface/settings_panel.h"
#include "interface/ui_manager.h"
#include "interface/value_format.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/field_visitor.h"
#include "platform/components.h"
#include "platform/culture.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "platform/widget_list.h"
#include "record/achievements.h"
#include "record/challenges.h"
#include "record/record_fields.h"
#include "record/record_json.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/local_services.h"
#include "services/plugins_manager.h"

namespace inspect {

using platform::Color;
using platform::Component;
using platform::GameObject;

// ---------------------------------------------------------------------------------------------
// Views of scene things and scalars

Json Vec3Json(const platform::Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

namespace {

Json Vec2Json(const platform::Vec2& v) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }

// The alpha an object is shown with by its own panel; 1 without one.
float OwnAlpha(const GameObject* o) {
  // Only the object's own Panel counts: an object inside a parent faded to 0 still reports 1 here
  // if it has no Panel itself.
  const auto* p = o->GetComponent<platform::Panel>();
  return p ? p->alpha : 1.f;
}

// The short form, for a path that ends at the object. A path with further steps goes through
// ObjectProperties instead, which has many more keys.
Json ObjectView(const GameObject* o) {
  Json v = Json::object();
  v["active"] = o->activeInHierarchy();
  v["alpha"] = FloatJson(OwnAlpha(o));
  return v;
}

// The keys that `.KEY` steps can name on an object. Those that depend on a widget are left out
// when the object lacks it, so asking for `.text` of an object without a Text gives the "no
// property" message, with the keys it does have.
Json ObjectProperties(const GameObject* o) {
  Json v = Json::object();
  v["name"] = o->name;
  v["active"] = o->activeInHierarchy();
  v["activeSelf"] = o->activeSelf();
  v["alpha"] = FloatJson(OwnAlpha(o));
  v["clickable"] = platform::Scene::IsClickable(o);
  v["position"] = Vec3Json(o->transform.position());
  v["localPosition"] = Vec3Json(o->transform.localPosition);
  // What its widget shows, so that `.text` of a label's object reads the label.
  if (auto* t = o->GetComponent<platform::Text>()) v["text"] = t->text;
  if (auto* sl = o->GetComponent<platform::Slider>()) v["value"] = FloatJson(sl->value);
  // An object can carry both a Slider and a ProgressBar. The slider was read first and keeps
  // "value"; the bar fills it only when there is no slider.
  if (auto* b = o->GetComponent<platform::ProgressBar>(); b && !v.contains("value")) v["value"] = FloatJson(b->value);
  if (auto* cp = o->GetComponent<platform::ColorPicker>()) v["color"] = ColorJson(cp->color);
  // The same precedence as for "value": a picker's chosen colour wins over the colour its own
  // Graphic is drawn with.
  if (auto* g = o->GetComponent<platform::Graphic>(); g && !v.contains("color")) v["color"] = ColorJson(g->color);
  return v;
}

// The keys that `.KEY` steps can name on a component. A component may have no object, so the keys
// taken from the object appear only when there is one, while "enabled" is there in either case.
Json ComponentProperties(const Component* c) {
  Json v = Json::object();
  const GameObject* o = c->gameObject;
  if (o) {
    v["name"] = o->name;
    v["active"] = o->activeInHierarchy();
  }
  v["enabled"] = c->enabled();
  if (o) v["clickable"] = platform::Scene::IsClickable(o);
  // The first type that matches decides the keys, so the order matters. Text and Sprite stand
  // ahead of Graphic: one that also answers as a Graphic would otherwise lose its text or its
  // shape.
  if (auto* t = c->As<platform::Text>()) {
    v["text"] = t->text;
    v["color"] = ColorJson(t->color);
    v["fontSize"] = FloatJson(t->fontSize);
  } else if (auto* s = c->As<platform::Sprite>()) {
    v["color"] = ColorJson(s->color);
    v["size"] = Vec2Json(s->size);
    v["shape"] = s->shape;
  } else if (auto* g = c->As<platform::Graphic>()) {
    v["color"] = ColorJson(g->color);
    v["size"] = Vec2Json(g->size);
  } else if (auto* p = c->As<platform::Panel>()) {
    v["alpha"] = FloatJson(p->alpha);
  } else if (auto* b = c->As<platform::ProgressBar>()) {
    v["value"] = FloatJson(b->value);
  } else if (auto* sl = c->As<platform::Slider>()) {
    v["value"] = FloatJson(sl->value);
  } else if (auto* cp = c->As<platform::ColorPicker>()) {
    v["color"] = ColorJson(cp->color);
  } else if (auto* a = c->As<platform::Animator>()) {
    v["state"] = a->currentState();
    v["parameter"] = a->GetInteger("State");
    v["speed"] = FloatJson(a->speed);
    v["stateTime"] = FloatJson(a->stateTime());
  } else if (auto* r = c->As<platform::Renderer>()) {
    v["mesh"] = r->mesh;
    Json mats = Json::array();
    for (const platform::Material& m : r->materials) {
      Json mj = Json::object();
      mj["color"] = ColorJson(m.color);
      Json floats = Json::object();
      for (const auto& [k, x] : m.floats) floats[k] = FloatJson(x);
      mj["floats"] = floats;
      mats.push_back(mj);
    }
    v["materials"] = mats;
  } else if (auto* rb = c->As<platform::Rigidbody>()) {
    if (o) v["position"] = Vec3Json(o->transform.position());
    v["velocity"] = Vec3Json(rb->velocity);
  } else if (auto* cam = c->As<platform::Camera>()) {
    v["fieldOfView"] = FloatJson(cam->fieldOfView);
    v["background"] = ColorJson(cam->background);
    if (o) v["position"] = Vec3Json(o->transform.position());
  } else if (auto* list = c->As<platform::ScrollView>()) {
    v["scroll"] = FloatJson(list->scroll);
    v["maxScroll"] = FloatJson(list->MaxScroll());
  } else if (auto* col = c->As<platform::Collider>()) {
    v["center"] = Vec3Json(col->center);
    v["size"] = Vec3Json(col->size);
  }
  return v;
}

// The short form of a component, for a path that ends at it: a label is its bare string, a sprite
// its colour, a progress bar its number. Types without a short form here show all their properties
// except the name.
Json ComponentView(const Component* c) {
  if (auto* t = c->As<platform::Text>()) return t->text;
  if (auto* s = c->As<platform::Sprite>()) return ColorJson(s->color);
  if (auto* p = c->As<platform::Panel>()) {
    Json v = Json::object();
    // A panel without an object counts as inactive; the test for null comes first so that the
    // object isn't asked.
    v["active"] = c->gameObject && c->gameObject->activeInHierarchy();
    v["alpha"] = FloatJson(p->alpha);
    return v;
  }
  if (auto* b = c->As<platform::ProgressBar>()) return FloatJson(b->value);
  Json v = ComponentProperties(c);
  v.erase("name");
  return v;
}

}  // namespace

// Turns a reference into the JSON shown when the path ends there. The flag and number pointers are
// followed without a test, so a Ref must never hold a null one; object and component pointers may
// be null and then read as null. An Accessor is asked for its value at this moment, not when the
// Ref was made.
Json DefaultView(const Ref& ref) {
  struct Visitor {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool* b) const { return *b; }
    Json operator()(int32_t* i) const { return *i; }
    Json operator()(int64_t* i) const { return *i; }
    Json operator()(float* f) const { return FloatJson(*f); }
    Json operator()(GameObject* o) const { return o ? ObjectView(o) : Json(nullptr); }
    Json operator()(Component* c) const { return c ? ComponentView(c) : Json(nullptr); }
    Json operator()(const Accessor& a) const { return a.get(); }
  };
  return std::visit(Visitor{}, ref);
}

// The fuller view that steps are walked through. Only objects and components have one; flags,
// numbers and accessors give the same value as DefaultView, so an accessor that returns an object
// or a list can still be stepped into.
Json Properties(const Ref& ref) {
  if (auto* o = std::get_if<GameObject*>(&ref)) return *o ? ObjectProperties(*o) : Json(nullptr);
  if (auto* c = std::get_if<Component*>(&ref)) return *c ? ComponentProperties(*c) : Json(nullptr);
  return DefaultView(ref);
}

// Writes through the reference and returns empty, or leaves the target alone and returns a phrase
// without a subject. The caller puts the path in front, as in "timeScale takes a number".
std::string Assign(const Ref& ref, const Json& v) {
  if (auto* b = std::get_if<bool*>(&ref)) {
    if (!v.is_boolean()) return "takes true or false";
    **b = v.get<bool>();
    return "";
  }
  if (auto* i = std::get_if<int32_t*>(&ref)) {
    int64_t x;
    // The value is read at 64 bits and compared before it is narrowed, so 2147483648 is refused
    // rather than wrapped to -2147483648.
    if (!JsonToInt64(v, x) || x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
      return "takes a 32-bit integer";
    **i = static_cast<int32_t>(x);
    return "";
  }
  if (auto* i = std::get_if<int64_t*>(&ref)) {
    int64_t x;
    if (!JsonToInt64(v, x)) return "takes a 64-bit integer";
    **i = x;
    return "";
  }
  if (auto* f = std::get_if<float*>(&ref)) {
    if (!v.is_number()) return "takes a number";
    const double d = v.get<double>();
    // The test is made on the double, before the cast: 1e39 is finite as a double but has no
    // finite float, and converting a value outside the float range is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "takes a finite number";
    **f = static_cast<float>(d);
    return "";
  }
  if (auto* a = std::get_if<Accessor>(&ref)) {
    // An accessor made without a setter is read-only. With one, the setter judges the value itself
    // and its own message is passed on.
    if (!a->set) return "cannot be set";
    return a->set(v);
  }
  // Reached by an empty reference and by objects and components. These are changed only through a
  // control step such as `.value`, which MoveControl handles.
  return "cannot be set (only flags, integers and numbers can)";
}

// Follows the steps from `value` and copies what they reach into `out`, which stays untouched on
// failure. For {"a":[5,7]} and the path steps .a[1], the first step moves to [5,7], the second to
// 7, and `where` has grown to ".a[1]" for use in messages.
std::string WalkSteps(const Json& value, const std::vector<Step>& steps, Json& out) {
  const Json* cur = &value;
  std::string where;
  for (const Step& s : steps) {
    // An empty key marks an index step. The two can't be confused because ReadSteps refuses a '.'
    // with no name after it.
    if (s.key.empty()) {
      if (!cur->is_array()) return where + (where.empty() ? "the value" : "") + " is not a list";
      // The sign is tested first: cast to size_t, -1 would become a huge number and the message
      // would no longer be the only thing stopping it.
      if (s.index < 0 || static_cast<size_t>(s.index) >= cur->size())
        return "index " + std::to_string(s.index) + " is out of range (size " + std::to_string(cur->size()) + ")";
      cur = &(*cur)[static_cast<size_t>(s.index)];
      where += "[" + std::to_string(s.index) + "]";
    } else {
      // The key must be known to exist before the lookup below, since `cur` points to a const
      // value and operator[] can't add a missing key to it.
      if (!cur->is_object() || !cur->contains(s.key)) {
        // Stays empty when the value isn't an object, and the message then leaves out the list of
        // keys.
        std::string known;
        if (cur->is_object())
          for (auto it = cur->begin(); it != cur->end(); ++it) known += (known.empty() ? "" : ", ") + it.key();
        return "no property \"" + s.key + "\"" + (known.empty() ? "" : " (it has: " + known + ")");
      }
      cur = &(*cur)[s.key];
      where += "." + s.key;
    }
  }
  out = *cur;
  return "";
}

// ---------------------------------------------------------------------------------------------
// Manager tables: one per manager, made once from its Describe; field name -> reference to the
// field (or to its element I).

namespace {

// One field of a manager. Either `scalar` is filled, or `size` and `element` are; a filled `size`
// is what marks the field as a list. The functions take the manager as an argument, so an entry
// outlives the instance it was last used on.
template <typename M>
struct Entry {
  std::string name;
  std::function<Ref(M&)> scalar;           // plain fields
  std::function<size_t(M&)> size;          // list fields: their length
  std::function<Ref(M&, size_t)> element;  // and their element I
  bool settable = false;                   // a flag, integer, number or value with a setter
};

// Keeps the pointer's type while moving it from one variant to the other. A null pointer stays a
// typed null, which the views show as JSON null.
Ref ToRef(const platform::ThingRef& thing) {
  return std::visit([](auto* p) { return Ref(p); }, thing);
}

// Leaving out `set` leaves the accessor's setter empty, and Assign then answers "cannot be set".
Accessor MakeAccessor(std::function<Json()> get, std::function<std::string(const Json&)> set = {}) {
  Accessor a;
  a.get = std::move(get);
  a.set = std::move(set);
  return a;
}

// Collects a manager's description into table entries, once per program.
template <typename M>
class EntryCollector : public platform::FieldVisitor<M> {
 public:
  std::vector<Entry<M>> entries;

  void operator()(std::string_view name, bool M::*f) override { Plain(name, f); }
  void operator()(std::string_view name, int32_t M::*f) override { Plain(name, f); }
  void operator()(std::string_view name, int64_t M::*f) override { Plain(name, f); }
  void operator()(std::string_view name, float M::*f) override { Plain(name, f); }

  // The pointer is fetched each time the entry is resolved, so a path follows the object the
  // manager holds at that moment. `settable` stays false: the thing can't be replaced, only looked
  // at or moved as a control.
  void Thing(std::string_view name, std::function<platform::ThingRef(M&)> get) override {
    Entry<M>& e = Add(name);
    e.scalar = [get = std::move(get)](M& m) { return ToRef(get(m)); };
  }
  void Things(std::string_view name, std::function<size_t(M&)> size,
              std::function<platform::ThingRef(M&, size_t)> get) override {
    Entry<M>& e = Add(name);
    e.size = std::move(size);
    // The index isn't checked here. Table::Resolve compares it with `size` just before calling
    // this.
    e.element = [get = std::move(get)](M& m, size_t i) { return ToRef(get(m, i)); };
  }
  void Derived(std::string_view name, std::function<Json(M&)> get,
               std::function<std::string(M&, const Json&)> set) override {
    Entry<M>& e = Add(name);
    // Whether a setter was given has to be noted before the next statement moves `set` away.
    e.settable = static_cast<bool>(set);
    e.scalar = [get = std::move(get), set = std::move(set)](M& m) -> Ref {
      std::function<std::string(const Json&)> assign;
      // The accessor holds a reference to the manager, so it must be used while that manager
      // lives. ReadManager and WriteManager resolve a reference and use it within one call.
      if (set) assign = [set, &m](const Json& v) { return set(m, v); };
      return Ref(MakeAccessor([get, &m] { return get(m); }, std::move(assign)));
    };
  }
  // Computed list elements are read-only: no setter is passed on, and `settable` stays false.
  void DerivedList(std::string_view name, std::function<size_t(M&)> size,
                   std::function<Json(M&, size_t)> get) override {
    Entry<M>& e = Add(name);
    e.size = std::move(size);
    e.element = [get = std::move(get)](M& m, size_t i) -> Ref {
      return Ref(MakeAccessor([get, &m, i] { return get(m, i); }));
    };
  }

 private:
  // The reference points into the vector and is good only until the next Add, which may move the
  // entries. Each caller fills its entry before anything else is added.
  Entry<M>& Add(std::string_view name) {
    entries.push_back(Entry<M>{});
    entries.back().name = std::string(name);
    return entries.back();
  }
  template <typename T>
  void Plain(std::string_view name, T M::*f) {
    Entry<M>& e = Add(name);
    // Yields a pointer straight into the live manager, so Assign changes the field itself and no
    // other code of the manager runs.
    e.scalar = [f](M& m) { return Ref(&(m.*f)); };
    e.settable = true;
  }
};

// The paths of one manager type.
class TableBase {
 public:
  virtual ~TableBase() = default;
  // The first part of a path, as in `xp.FIELD`.
  virtual const std::string& name() const = 0;
  virtual const std::string& help() const = 0;  // the class and what it keeps, for the list of roots
  virtual std::vector<std::string> fields() const = 0;
  // 0 unknown field, 1 scalar, 2 list.
  virtual int FieldShape(const std::string& field) const = 0;
  // False for an unknown field as well as for one that can only be read.
  virtual bool Settable(const std::string& field) const = 0;
  // Needs a live manager, unlike the other methods, which work from the description alone. A
  // negative `index` means the path gave none. Returns what is wrong, or empty with `out` filled.
  virtual std::string Resolve(const std::string& field, int64_t index, Ref& out) const = 0;
};

// Lets roots treat managers of different classes alike: the class M is known only in here, and the
// callers see TableBase.
template <typename M>
class Table : public TableBase {
 public:
  // The manager's own description of its fields makes the table.
  Table(std::string name, std::string className, std::string keeps)
      : name_(std::move(name)), className_(std::move(className)), help_(className_ + ": " + keeps) {
    // Describe is called on the class, without an instance, so a table can be built and paths
    // parsed before any manager lives.
    EntryCollector<M> collector;
    M::Describe(collector);
    entries_ = std::move(collector.entries);
  }

  const std::string& name() const override { return name_; }
  const std::string& help() const override { return help_; }
  std::vector<std::string> fields() const override {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
  }
  int FieldShape(const std::string& field) const override {
    const Entry<M>* e = Find(field);
    // A missing entry is tested first, then `size`: its presence, not its result, tells a list
    // from a scalar. An empty list still has shape 2.
    return !e ? 0 : e->size ? 2 : 1;
  }
  bool Settable(const std::string& field) const override {
    const Entry<M>* e = Find(field);
    return e && e->settable;
  }
  // Finds the field, then the live instance, then the element. The instance pointer is read on
  // every call, so a table goes on working after a manager is replaced or gone.
  std::string Resolve(const std::string& field, int64_t index, Ref& out) const override {
    const Entry<M>* e = Find(field);
    if (!e) return name_ + " has no field \"" + field + "\"";
    M* m = M::instance;
    if (!m) return "there is no live " + className_;
    if (e->size) {
      if (index < 0) return name_ + "." + field + " is a list: give an index, " + name_ + "." + field + "[I]";
      const size_t n = e->size(*m);
      // Negative indexes were turned away above, so the cast can't change the value. With a size
      // of 3, index 2 passes and 3 is out of range; an empty list refuses 0. ParseManager can't
      // test this, as the length is known only from the live manager.
      if (static_cast<uint64_t>(index) >= n)
        return "index " + std::to_string(index) + " of " + name_ + "." + field + " is out of range (size " +
               std::to_string(n) + ")";
      out = e->element(*m, static_cast<size_t>(index));
      return "";
    }
    if (index >= 0) return name_ + "." + field + " is not a list";
    out = e->scalar(*m);
    return "";
  }

 private:
  // Searches in the order of description, so the first of two equal names would win. The pointer
  // stays good because the entries don't change after the constructor.
  const Entry<M>* Find(const std::string& field) const {
    for (const auto& e : entries_)
      if (e.name == field) return &e;
    return nullptr;
  }
  // The order of declaration matters: members are initialised in this order, and help_ is built
  // from className_.
  std::string name_, className_, help_;
  std::vector<Entry<M>> entries_;
};

// The managers, in the order of the list of roots: name, class, what it keeps.
const std::vector<const TableBase*>& Tables() {
  // Each table is built on the first call and lives to the end of the program, which lets the list
  // below and the roots keep plain pointers to them. A new manager needs both a table here and its
  // place in that list.
  static const Table<XPManager> xp("xp", "XPManager", "the energy account, costs, the level bar, boosts");
  static const Table<UIManager> ui("ui", "UIManager", "panels, labels, buttons and their timers");
  static const Table<AnimationManager> anim("anim", "AnimationManager", "the routine's moves and the tournament");
  static const Table<PowerManager> power("power", "PowerManager", "the meter, its needle and band, the burnout");
  static const Table<CurrencyManager> currency("currency", "CurrencyManager", "gems and the tournament's taps");
  static const Table<GameSceneManager> scene("scene", "GameSceneManager", "the game state, the scenery, the camera");
  static const Table<OfflineManagement> offline("offline", "OfflineManagement", "time away and what it earned");
  static const Table<PluginsManager> plugins("plugins", "PluginsManager", "gem gifts and the ads");
  static const Table<SettingsPanel> settings("settings", "SettingsPanel",
                                             "open, page, framesPerDraw, each setting by its key (settable)");
  static const std::vector<const TableBase*> all = {&xp,    &ui,      &anim,    &power,   &currency,
                                                    &scene, &offline, &plugins, &settings};
  return all;
}

// Null for a root that isn't a manager, such as `record` or `clock`; IsControlStep uses that to
// tell them apart.
const TableBase* FindTable(std::string_view name) {
  for (const TableBase* t : Tables())
    if (t->name() == name) return t;
  return nullptr;
}

bool IsNameChar(char c) {
  // Compares against ASCII ranges directly, so the result doesn't depend on the locale.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a name at `p`; empty when none.
std::string ReadName(std::string_view s, size_t& p) {
  // Moves `p` to the first character that can't be part of a name. On "xp.level" from 0 it returns
  // "xp" and leaves `p` at the dot.
  const size_t start = p;
  while (p < s.size() && IsNameChar(s[p])) ++p;
  return std::string(s.substr(start, p - start));
}

// Reads "[I]" at `p` into `index`; returns what is wrong, or empty.
std::string ReadIndex(std::string_view s, size_t& p, int64_t& index) {
  // The caller has already seen the '[' at `p`; it isn't tested again.
  ++p;  // '['
  const size_t start = p;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
  // Refuses "[]", "[-1]" and "[3" alike: there must be at least one digit and the bracket must
  // follow directly.
  if (p == start || p >= s.size() || s[p] != ']') return "an index is written [I] with I a whole number from 0";
  // The span holds only digits, so the one possible failure is a number above 9223372036854775807.
  // Leading zeros are fine: "[007]" gives 7.
  auto r = std::from_chars(s.data() + start, s.data() + p, index);
  if (r.ec != std::errc()) return "the index is too large";
  ++p;  // ']'
  return "";
}

// Reads `.KEY` and `[I]` steps up to the end.
std::string ReadSteps(std::string_view s, size_t& p, std::vector<Step>& steps) {
  // Takes the whole rest of the text or reports an error, so nothing after a valid path goes
  // unnoticed. ".a[2].b" gives three steps: key a, index 2, key b.
  while (p < s.size()) {
    Step st;
    if (s[p] == '.') {
      ++p;
      st.key = ReadName(s, p);
      if (st.key.empty()) return "a name must follow '.'";
    } else if (s[p] == '[') {
      // Only the index is filled; the key stays empty, which is how WalkSteps recognises an index
      // step.
      if (std::string e = ReadIndex(s, p, st.index); !e.empty()) return e;
    } else {
      return std::string("unexpected '") + s[p] + "'";
    }
    steps.push_back(std::move(st));
  }
  return "";
}

// `.value` of a slider, `.color` of a colour picker and `.scroll` of a list: the controls a player
// moves.
bool IsControlStep(const Path& path) {
  // The conditional makes a copy of the key, and binding it to a const reference keeps that copy
  // alive until the function returns.
  const std::string& key = path.steps.empty() ? std::string() : path.steps[0].key;
  // Exactly one step, and a manager as the root, so `record.FIELD.value` doesn't count. Whether
  // the field really holds such a control isn't known yet; MoveControl finds out once it has the
  // live reference.
  return path.steps.size() == 1 && (key == "value" || key == "color" || key == "scroll") &&
         FindTable(path.root) != nullptr;
}

template <typename T>
T* ControlOf(const Ref& ref) {
  // An object is searched for the component, while a component must be the control itself. Null
  // covers a null pointer, a different type of component, and references to plain values.
  if (auto* o = std::get_if<GameObject*>(&ref)) return *o ? (*o)->GetComponent<T>() : nullptr;
  if (auto* c = std::get_if<Component*>(&ref)) return *c ? (*c)->template As<T>() : nullptr;
  return nullptr;
}

// Moves a slider or a colour picker as a player would, so its listener hears of it; scrolls a list
// as a drag would, within its ends.
std::string MoveControl(const Ref& ref, const Path& path, const Json& v) {
  const std::string what = path.root + "." + path.field + (path.index >= 0 ? "[" + std::to_string(path.index) + "]" : "");
  if (path.steps[0].key == "scroll") {
    platform::ScrollView* list = ControlOf<platform::ScrollView>(ref);
    if (!list) return what + " is not a list";
    if (!v.is_number() || !std::isfinite(v.get<double>()))
      return what + ".scroll takes a number: canvas units from the top, stopping at the ends";
    list->Stop();
    // ScrollBy takes a distance, so the position asked for is turned into one: from 120 to 300 it
    // scrolls by 180, from 300 to 120 by -180.
    list->ScrollBy(static_cast<float>(v.get<double>()) - list->scroll);
    return "";
  }
  if (path.steps[0].key == "value") {
    platform::Slider* slider = ControlOf<platform::Slider>(ref);
    if (!slider) return what + " is not a slider";
    if (!v.is_number() || !std::isfinite(v.get<double>())) return what + ".value takes a number from 0 to 1";
    slider->SetValue(static_cast<float>(v.get<double>()));
    return "";
  }
  platform::ColorPicker* picker = ControlOf<platform::ColorPicker>(ref);
  if (!picker) return what + " is not a colour picker";
  if (!v.is_object()) return what + ".color takes an object with any of \"r\", \"g\", \"b\", \"a\"";
  // Starts from the colour now shown, so parts that aren't given keep their value: {"r":1} changes
  // red alone. The copy reaches the picker only after every part has passed, so one bad part
  // leaves the picker as it was.
  Color c = picker->color;
  for (auto it = v.begin(); it != v.end(); ++it) {
    float* part = it.key() == "r" ? &c.r : it.key() == "g" ? &c.g : it.key() == "b" ? &c.b : it.key() == "a" ? &c.a : nullptr;
    if (!part) return what + ".color has no component \"" + it.key() + "\"";
    // Assign brings its own test for a finite number that fits a float; the message gets the
    // part's name in front.
    if (std::string e = Assign(Ref(part), it.value()); !e.empty()) return what + ".color." + it.key() + " " + e;
  }
  picker->SetColor(c);
  return "";
}

// ---------------------------------------------------------------------------------------------
// What each root does: the rest of its path, its value in the running game, and setting it

// Only `.KEY` and `[I]` steps follow the name.
std::string ParseSteps(std::string_view text, size_t p, Path& out) { return ReadSteps(text, p, out.steps); }

// A space and an argument follow the name (`format N`, `file NAME`).
std::string ParseArgument(std::string_view text, size_t p, Path& out, const char* what) {
  // The argument is everything after a single space, further spaces included. "file " therefore
  // passes with an empty argument, and judging it is left to the calling parser.
  if (p >= text.size() || text[p] != ' ') return out.root + " takes an argument: " + out.root + " " + what;
  out.argument = std::string(text.substr(p + 1));
  return "";
}

// Takes `record` alone, `record.FIELD`, and steps after either. The field's name is checked
// against the record's description, so a misspelt one is caught without a live record.
std::string ParseRecord(std::string_view text, size_t p, Path& out) {
  if (p < text.size() && text[p] == '.') {
    ++p;
    out.field = ReadName(text, p);
    if (out.field.empty()) return "a field name must follow \"record.\"";
    if (!FindField(out.field)) return "the record has no field \"" + out.field + "\"";
  }
  return ReadSteps(text, p, out.steps);
}

// Returns the whole record or the whole field even when the path has steps; Read walks those
// afterwards.
std::string ReadRecord(GameHost&, const Path& path, Json& out) {
  if (!SaveManager::data) return "there is no live record";
  if (path.field.empty()) {
    out = RecordToJson(*SaveManager::data);
    return "";
  }
  if (!FieldToJson(*SaveManager::data, path.field, out)) return "the record has no field \"" + path.field + "\"";
  return "";
}

// `value` is null when the question is only whether the path can be set; the range check then has
// to wait.
std::string CheckRecord(const Path& path, const Json* value) {
  if (path.field.empty()) return "set the record field by field: record.FIELD";
  return value ? CheckFieldValue(path.field, *value) : "";
}

std::string WriteRecord(GameHost&, const Path& path, const Json& value) {
  if (!SaveManager::data) return "there is no live record";
  // The value is checked here because Write runs CheckSettable, which passes no value on. The
  // empty field was already refused there by CheckRecord.
  if (std::string e = CheckFieldValue(path.field, value); !e.empty()) return e;
  return SetFieldFromJson(*SaveManager::data, path.field, value);
}

// Catches what the description alone can tell: an unknown field, an index on a scalar, a list
// without one. A wrong index into a list comes out later, in Resolve.
std::string ParseManager(const TableBase& t, std::string_view text, size_t p, Path& out) {
  if (p >= text.size() || text[p] != '.') return out.root + " needs a field: " + out.root + ".FIELD";
  ++p;
  out.field = ReadName(text, p);
  if (out.field.empty()) return "a field name must follow \"" + out.root + ".\"";
  const int shape = t.FieldShape(out.field);
  if (shape == 0) {
    std::string known;
    for (const std::string& f : t.fields()) known += (known.empty() ? "" : ", ") + f;
    return out.root + " has no field \"" + out.field + "\" (it has: " + known + ")";
  }
  if (p < text.size() && text[p] == '[') {
    if (std::string e = ReadIndex(text, p, out.index); !e.empty()) return e;
  }
  // Relies on `out.index` being negative until ReadIndex fills it; ParsePath starts from a fresh
  // Path for this reason.
  if (shape == 2 && out.index < 0) return out.root + "." + out.field + " is a list: write " + out.root + "." + out.field + "[I]";
  if (shape == 1 && out.index >= 0) return out.root + "." + out.field + " is not a list";
  return ReadSteps(text, p, out.steps);
}

std::string ReadManager(const TableBase& t, const Path& path, Json& out) {
  Ref ref;
  if (std::string e = t.Resolve(path.field, path.index, ref); !e.empty()) return e;
  // Without steps the short view is the answer. With steps the fuller set of properties is needed,
  // so that Read has the named key to find: `.position` of an object, for one, is absent from its
  // short view.
  out = path.steps.empty() ? DefaultView(ref) : Properties(ref);
  return "";
}

// Control steps don't get here, as CheckSet answers for them first. That is why a slider's own
// field counts as not settable while its `.value` can be moved.
std::string CheckManager(const TableBase& t, const Path& path) {
  if (!t.Settable(path.field)) return path.root + "." + path.field + " cannot be set (flags, integers and numbers can)";
  return "";
}

std::string WriteManager(const TableBase& t, const Path& path, const Json& value) {
  Ref ref;
  if (std::string e = t.Resolve(path.field, path.index, ref); !e.empty()) return e;
  // MoveControl's messages already start with the path, so they are returned as they are, unlike
  // the bare phrases from Assign below. List elements come this way too, since no list entry is
  // settable as a whole.
  if (IsControlStep(path)) return MoveControl(ref, path, value);
  if (std::string e = Assign(ref, value); !e.empty()) return path.root + "." + path.field + " " + e;
  return "";
}

std::string ReadTimeScale(GameHost& host, const Path&, Json& out) {
  out = FloatJson(host.scene().time.timeScale);
  return "";
}

// A null `value` passes, since nothing was offered to judge.
std::string CheckTimeScale(const Path&, const Json* value) {
  double ts = 0;
  // The order of the tests matters: the type is checked before the value is read, and `ts` is
  // assigned inside isfinite for the comparisons after it.
  if (value && (!value->is_number() || !std::isfinite(ts = value->get<double>()) || ts < 0 || ts > 3.4e38))
    return "timeScale takes a number of 0 or more";
  return "";
}

std::string WriteTimeScale(GameHost& host, const Path&, const Json& value) {
  float ts;
  // Assigned to a local first, so that a negative number, which Assign accepts, is refused before
  // the scene's time scale changes.
  if (std::string e = Assign(Ref(&ts), value); !e.empty()) return "timeScale " + e;
  if (ts < 0) return "timeScale takes a number of 0 or more";
  host.scene().time.timeScale = ts;
  return "";
}

std::string ReadClock(GameHost& host, const Path&, Json& out) {
  platform::IClock* clock = host.scene().services.clock;
  // Without a clock service the answer is null, not an error.
  out = clock ? Json(FormatLocalTicks(clock->NowLocalTicks())) : Json(nullptr);
  return "";
}

std::string ReadTime(GameHost& host, const Path&, Json& out) {
  const platform::Time& time = host.scene().time;
  out = Json::object();
  out["time"] = time.time;
  out["realtimeSinceStartup"] = time.realtimeSinceStartup;
  out["timeSinceLevelLoad"] = time.timeSinceLevelLoad;
  out["frameCount"] = time.frameCount;
  out["deltaTime"] = FloatJson(time.deltaTime);
  return "";
}

std::string ReadEvents(GameHost& host, const Path&, Json& out) {
  out = Json::array();
  // The trip through text rebuilds each sent event as this code's Json type.
  for (const nlohmann::json& e : host.local().sentEvents()) out.push_back(Json::parse(e.dump()));
  return "";
}

std::string ReadHaptics(GameHost& host, const Path&, Json& out) {
  out = host.local().hapticsPlayed();
  return "";
}

std::string ReadAnnouncements(GameHost& host, const Path&, Json& out) {
  out = Json::array();
  for (const std::string& sentence : host.app().announcements) out.push_back(sentence);
  return "";
}

// Where the keyboard's focus is: the widget's id (null while away) and the ring's rectangle.
std::string ReadFocus(GameHost& host, const Path&, Json& out) {
  out = Json::object();
  const KeyboardFocus* focus = KeyboardFocus::instance;
  // Two states read as null: no focus manager at all, and one that is live but has nothing
  // focused.
  out["id"] = focus && !focus->focused().empty() ? Json(focus->focused()) : Json(nullptr);
  const platform::FocusRing& ring = host.scene().focusRing;
  // The low corner comes first, then the size, each rounded to a whole number with halves away
  // from zero: 10.5 becomes 11.
  out["ring"] = ring.shown ? Json::array({std::lround(ring.rect.low.x), std::lround(ring.rect.low.y),
                                          std::lround(ring.rect.size.x), std::lround(ring.rect.size.y)})
                           : Json(nullptr);
  return "";
}

// What the game asked of its sound: the settings now and each request, when.
std::string ReadAudio(GameHost& host, const Path&, Json& out) {
  out = Json::object();
  audio::RecordingAudio* a = host.recordedAudio();
  if (!a) return "this backend plays its audio and keeps no record";
  const audio::AudioSettings& st = a->settings();
  out["effectsVolume"] = FloatJson(st.effectsVolume);
  out["musicVolume"] = FloatJson(st.musicVolume);
  out["effectsMuted"] = st.effectsMuted;
  out["musicMuted"] = st.musicMuted;
  out["ducked"] = st.ducked;
  out["music"] = audio::RecordingAudio::TrackName(st.track);
  Json log = Json::array();
  for (const audio::RecordingAudio::Entry& e : a->entries()) {
    Json entry = Json::object();
    entry["frame"] = e.frame;
    entry["what"] = e.what;
    log.push_back(entry);
  }
  out["log"] = log;
  return "";
}

std::string ReadStats(GameHost&, const Path&, Json& out) {
  if (!Statistics::instance) return "there are no live statistics";
  out = StatisticsToJson(Statistics::instance->values(), Statistics::instance->NowUtcTicks());
  return "";
}

std::string ReadAchievements(GameHost&, const Path&, Json& out) {
  if (!SideStore::instance || !SaveManager::data) return "there are no live achievements";
  out = AchievementsToJson(AchievementTracker::Facts());
  return "";
}

std::string ReadChallenge(GameHost&, const Path&, Json& out) {
  if (!SideStore::instance) return "there is no live side store";
  const Challenge* c = RunningChallenge(SideStore::instance->data());
  // No running challenge is an ordinary state and reads as null; only a missing side store is an
  // error.
  out = c ? Json(std::string(c->id)) : Json(nullptr);
  return "";
}

// `ads` shows the overlay; `ads.ready` is a switch that can only be set.
std::string ParseAds(std::string_view text, size_t p, Path& out) {
  if (p < text.size() && text[p] == '.') {
    // A cursor of its own, so that a failed match leaves `p` at the dot. `ads.showing` then
    // becomes an ordinary step into the overlay's values, while exactly `ads.ready` becomes a
    // field. As a field it has no steps, which CheckSet requires before it asks the root.
    size_t q = p + 1;
    if (ReadName(text, q) == "ready" && q == text.size()) {
      out.field = "ready";
      return "";
    }
  }
  return ReadSteps(text, p, out.steps);
}

std::string ReadAds(GameHost& host, const Path& path, Json& out) {
  if (path.field == "ready") return "ads.ready can only be set";
  const AdOverlay& o = host.local().adOverlay();
  out = Json::object();
  out["showing"] = o.showing();
  out["closable"] = o.closable();
  out["remaining"] = FloatJson(o.remaining());
  return "";
}

// The value plays no part here; WriteAds tests that it is true or false.
std::string CheckAds(const Path& path, const Json*) { return path.field == "ready" ? "" : "ads cannot be set"; }

std::string WriteAds(GameHost& host, const Path&, const Json& value) {
  if (!value.is_boolean()) return "ads.ready takes true or false";
  host.local().SetAdsReady(value.get<bool>());
  return "";
}

// Validates the number so that ReadFormat can convert it again without checks.
std::string ParseFormat(std::string_view text, size_t p, Path& out) {
  if (std::string e = ParseArgument(text, p, out, "N"); !e.empty()) return e;
  int64_t n;
  const char* b = out.argument.data();
  const char* e = b + out.argument.size();
  auto r = std::from_chars(b, e, n);
  // The end pointer must be reached, so "12x" is refused, not read as 12. std::from_chars takes no
  // leading space or plus sign, so "+5" is refused as well.
  if (out.argument.empty() || r.ec != std::errc() || r.ptr != e)
    return "format takes a whole number from -9223372036854775808 to 9223372036854775807";
  return "";
}

std::string ReadFormat(GameHost& host, const Path& path, Json& out) {
  const int64_t n = std::strtoll(path.argument.c_str(), nullptr, 10);
  // Prefers the live interface's own formatting. Without one, the same kind of text is made from
  // the culture service, or from the invariant culture if there is no such service.
  if (UIManager::instance) {
    out = UIManager::instance->ValueFormat(n);
  } else {
    const platform::Culture* c = host.scene().services.culture;
    out = FormatValue(n, c ? *c : platform::Culture::Invariant());
  }
  return "";
}

std::string ParseFile(std::string_view text, size_t p, Path& out) {
  if (std::string e = ParseArgument(text, p, out, "NAME"); !e.empty()) return e;
  // The name is judged while parsing because ReadFile joins it to the data folder as it stands.
  if (!platform::IsPlainFileName(out.argument)) return "file takes the plain name of a file in the data folder";
  return "";
}

std::string ReadFile(GameHost& host, const Path& path, Json& out) {
  host.saves().Flush();  // pending writes first
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::path(host.options().dataDir) / path.argument;
  // With an error code passed in, a missing file gives false instead of an exception. A directory
  // also reads as not existing, since only regular files count.
  const bool exists = std::filesystem::is_regular_file(file, ec);
  out = Json::object();
  out["exists"] = exists;
  out["size"] = exists ? Json(static_cast<uint64_t>(std::filesystem::file_size(file, ec))) : Json(0);
  return "";
}

std::string ReadWidgets(GameHost&, const Path&, Json& out) {
  if (!ScreenWidgets::instance) return "there is no live interface";
  // The widgets are refreshed before being written out, so the answer reflects the screen at the
  // time of the call.
  out = Json::parse(platform::ToJson(ScreenWidgets::instance->Refresh()));
  return "";
}

// The order here is the order in which roots are listed: the record, the managers, then the rest.
// Each root must have `parse` and `read`, because ParsePath and Read call them without a test.
// Leaving out `write` is what makes a root read-only, and `check` may be left out.
std::vector<Root> MakeRoots() {
  std::vector<Root> roots = {{.name = "record",
                              .usage = "record[.FIELD]",
                              .help = "the record, or one field of it (settable within the field's range)",
                              .parse = ParseRecord,
                              .read = ReadRecord,
                              .write = WriteRecord,
                              .check = CheckRecord}};
  for (const TableBase* t : Tables())
    roots.push_back({.name = t->name(),
                     .usage = t->name() + ".FIELD",
                     .help = t->help(),
                     .parse = [t](std::string_view text, size_t at, Path& out) { return ParseManager(*t, text, at, out); },
                     .read = [t](GameHost&, const Path& path, Json& out) { return ReadManager(*t, path, out); },
                     .write = [t](GameHost&, const Path& path, const Json& v) { return WriteManager(*t, path, v); },
                     .check = [t](const Path& path, const Json*) { return CheckManager(*t, path); }});
  const Root gameWide[] = {
      {.name = "timeScale",
       .usage = "timeScale",
       .help = "the game's time scale (settable, 0 or more)",
       .parse = ParseSteps,
       .read = ReadTimeScale,
       .write = WriteTimeScale,
       .check = CheckTimeScale},
      {.name = "clock", .usage = "clock", .help = "the device clock's local time", .parse = ParseSteps, .read = ReadClock},
      {.name = "time", .usage = "time", .help = "the scene's clocks and frame count", .parse = ParseSteps, .read = ReadTime},
      {.name = "events",
       .usage = "events",
       .help = "the analytics events sent so far",
       .parse = ParseSteps,
       .read = ReadEvents},
      {.name = "haptics",
       .usage = "haptics",
       .help = "the haptic effects played so far",
       .parse = ParseSteps,
       .read = ReadHaptics},
      {.name = "audio",
       .usage = "audio",
       .help = "the sound's volumes and mutes, and every request to play, by frame",
       .parse = ParseSteps,
       .read = ReadAudio},
      {.name = "ads",
       .usage = "ads",
       .help = "the ad overlay; set ads.ready true or false: whether the ad networks fill",
       .parse = ParseAds,
       .read = ReadAds,
       .write = WriteAds,
       .check = CheckAds},
      {.name = "stats", .usage = "stats", .help = "the statistics", .parse = ParseSteps, .read = ReadStats},
      {.name = "widgets",
       .usage = "widgets",
       .help = "what a player can see and press: each widget's id, role, name, state and rectangle",
       .parse = ParseSteps,
       .read = ReadWidgets},
      {.name = "focus",
       .usage = "focus",
       .help = "the keyboard's focus: the widget's id (null while away) and its ring [x, y, w, h]",
       .parse = ParseSteps,
       .read = ReadFocus},
      {.name = "announcements",
       .usage = "announcements",
       .help = "what the screen reader was told so far (the newest 500), oldest first",
       .parse = ParseSteps,
       .read = ReadAnnouncements},
      {.name = "achievements",
       .usage = "achievements",
       .help = "each achievement by id: whether it is unlocked, its progress and its goal",
       .parse = ParseSteps,
       .read = ReadAchievements},
      {.name = "challenge",
       .usage = "challenge",
       .help = "the id of the running challenge, or null",
       .parse = ParseSteps,
       .read = ReadChallenge},
      {.name = "format", .usage = "format N", .help = "N as the game writes amounts", .parse = ParseFormat, .read = ReadFormat},
      {.name = "file",
       .usage = "file NAME",
       .help = "whether a file of the data folder exists, and its size",
       .parse = ParseFile,
       .read = ReadFile},
  };
  roots.insert(roots.end(), std::begin(gameWide), std::end(gameWide));
  return roots;
}

// The pointer leads into the static list and stays good for the whole run. It must not be called
// from MakeRoots: Roots() would be entered again while its list is still being made.
const Root* FindRoot(std::string_view name) {
  for (const Root& r : Roots())
    if (r.name == name) return &r;
  return nullptr;
}

// The roots' names, and the argument of those that take one ("format N").
std::string KnownRoots() {
  std::string s;
  // A usage counts as having an argument only if a space follows the name. "format N" is shown
  // whole, while "record[.FIELD]" is shown as "record".
  for (const Root& r : Roots()) s += (s.empty() ? "" : ", ") + (r.usage.starts_with(r.name + " ") ? r.usage : r.name);
  return s;
}

}  // namespace

const std::vector<Root>& Roots() {
  static const std::vector<Root> roots = MakeRoots();
  return roots;
}

// Unlike most of this interface it reports no error: an unknown manager gives an empty list.
std::vector<std::string> ManagerFields(std::string_view manager) {
  const TableBase* t = FindTable(manager);
  return t ? t->fields() : std::vector<std::string>{};
}

std::vector<std::string> ManagerNames() {
  std::vector<std::string> out;
  for (const TableBase* t : Tables()) out.push_back(t->name());
  return out;
}

// Clears `out` first, so nothing of an earlier path remains; after a failure it may be partly
// filled and shouldn't be used. The name is read as far as it goes, so "clocks" is an unknown root
// and not "clock" with something left over.
std::string ParsePath(std::string_view text, Path& out) {
  out = Path{};
  out.text = std::string(text);
  if (text.empty()) return "a path is missing";
  size_t p = 0;
  out.root = ReadName(text, p);
  if (out.root.empty()) return "a path starts with a name: " + KnownRoots();
  const Root* root = FindRoot(out.root);
  if (!root) return "unknown path \"" + std::string(text) + "\" (paths start with: " + KnownRoots() + ")";
  // The root's parser takes over just behind the name and answers for everything up to the end of
  // the text.
  return root->parse(text, p, out);
}

// Asks about the path alone. Some wrong values therefore come to light only in the root's own
// write.
std::string CheckSettable(const Path& path) { return CheckSet(path, nullptr); }

std::string CheckSet(const Path& path, const Json* value) {
  // Has to come before the test for steps, which would refuse `.value`, `.color` and `.scroll`. An
  // empty answer here doesn't promise success: the field may hold no such control, and the value
  // hasn't been looked at.
  if (IsControlStep(path)) return "";
  if (!path.steps.empty())
    return "only whole fields can be set, not their parts (or .value of a slider, .color of a colour picker, .scroll "
           "of a list)";
  const Root* root = FindRoot(path.root);
  // Reports the missing `write` here, so that Write can call it without a test of its own.
  if (!root || !root->write) return path.root + " cannot be set";
  return root->check ? root->check(path, value) : "";
}

std::string Read(GameHost& host, const Path& path, Json& out) {
  const Root* root = FindRoot(path.root);
  if (!root) return "unknown path \"" + path.text + "\"";
  // Read into a local first, so `out` keeps its old content when the root reports an error.
  Json value;
  if (std::string e = root->read(host, path, value); !e.empty()) return e;
  if (path.steps.empty()) {
    out = std::move(value);
    return "";
  }
  return WalkSteps(value, path.steps, out);
}

std::string Write(GameHost& host, const Path& path, const Json& value) {
  if (std::string e = CheckSettable(path); !e.empty()) return e;
  // The check above makes both the root and its `write` certain. A control step skips that test,
  // but it needs a manager as its root, and each manager's root is given a `write` in MakeRoots.
  return FindRoot(path.root)->write(host, path, value);
}

}  // namespace inspect
