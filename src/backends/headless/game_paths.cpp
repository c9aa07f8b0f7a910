#include "backends/headless/game_paths.h"


#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "backends/headless/host.h"
#include "economy/currency_manager.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "interface/value_format.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/float_text.h"
#include "platform/components.h"
#include "platform/culture.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "record/record_fields.h"
#include "record/record_json.h"
#include "record/save_manager.h"
#include "services/local_services.h"
#include "services/plugins_manager.h"

namespace inspect {

using platform::Color;
using platform::Component;
using platform::GameObject;

// ---------------------------------------------------------------------------------------------
// Views of scene things and scalars

Json FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;  // JSON has no infinities
  return platform::ShortestDouble(f);
}

Json ColorJson(const Color& c) {
  Json o = Json::object();
  o["r"] = FloatJson(c.r);
  o["g"] = FloatJson(c.g);
  o["b"] = FloatJson(c.b);
  o["a"] = FloatJson(c.a);
  return o;
}

Json Vec3Json(const platform::Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

namespace {

Json Vec2Json(const platform::Vec2& v) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }

// The alpha an object is shown with by its own panel; 1 without one.
float OwnAlpha(const GameObject* o) {
  const auto* p = o->GetComponent<platform::Panel>();
  return p ? p->alpha : 1.f;
}

Json ObjectView(const GameObject* o) {
  Json v = Json::object();
  v["active"] = o->activeInHierarchy();
  v["alpha"] = FloatJson(OwnAlpha(o));
  return v;
}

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
  if (auto* b = o->GetComponent<platform::ProgressBar>(); b && !v.contains("value")) v["value"] = FloatJson(b->value);
  if (auto* cp = o->GetComponent<platform::ColorPicker>()) v["color"] = ColorJson(cp->color);
  if (auto* g = o->GetComponent<platform::Graphic>(); g && !v.contains("color")) v["color"] = ColorJson(g->color);
  return v;
}

Json ComponentProperties(const Component* c) {
  Json v = Json::object();
  const GameObject* o = c->gameObject;
  if (o) {
    v["name"] = o->name;
    v["active"] = o->activeInHierarchy();
  }
  v["enabled"] = c->enabled();
  if (o) v["clickable"] = platform::Scene::IsClickable(o);
  if (auto* t = dynamic_cast<const platform::Text*>(c)) {
    v["text"] = t->text;
    v["color"] = ColorJson(t->color);
    v["fontSize"] = FloatJson(t->fontSize);
  } else if (auto* s = dynamic_cast<const platform::Sprite*>(c)) {
    v["color"] = ColorJson(s->color);
    v["size"] = Vec2Json(s->size);
    v["shape"] = s->shape;
  } else if (auto* g = dynamic_cast<const platform::Graphic*>(c)) {
    v["color"] = ColorJson(g->color);
    v["size"] = Vec2Json(g->size);
  } else if (auto* p = dynamic_cast<const platform::Panel*>(c)) {
    v["alpha"] = FloatJson(p->alpha);
  } else if (auto* b = dynamic_cast<const platform::ProgressBar*>(c)) {
    v["value"] = FloatJson(b->value);
  } else if (auto* sl = dynamic_cast<const platform::Slider*>(c)) {
    v["value"] = FloatJson(sl->value);
  } else if (auto* cp = dynamic_cast<const platform::ColorPicker*>(c)) {
    v["color"] = ColorJson(cp->color);
  } else if (auto* a = dynamic_cast<const platform::Animator*>(c)) {
    v["state"] = a->currentState();
    v["parameter"] = a->GetInteger("State");
    v["speed"] = FloatJson(a->speed);
    v["stateTime"] = FloatJson(a->stateTime());
  } else if (auto* r = dynamic_cast<const platform::Renderer*>(c)) {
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
  } else if (auto* rb = dynamic_cast<const platform::Rigidbody*>(c)) {
    if (o) v["position"] = Vec3Json(o->transform.position());
    v["velocity"] = Vec3Json(rb->velocity);
  } else if (auto* cam = dynamic_cast<const platform::Camera*>(c)) {
    v["fieldOfView"] = FloatJson(cam->fieldOfView);
    if (o) v["position"] = Vec3Json(o->transform.position());
  } else if (auto* col = dynamic_cast<const platform::Collider*>(c)) {
    v["center"] = Vec3Json(col->center);
    v["size"] = Vec3Json(col->size);
  }
  return v;
}

Json ComponentView(const Component* c) {
  if (auto* t = dynamic_cast<const platform::Text*>(c)) return t->text;
  if (auto* s = dynamic_cast<const platform::Sprite*>(c)) return ColorJson(s->color);
  if (auto* p = dynamic_cast<const platform::Panel*>(c)) {
    Json v = Json::object();
    v["active"] = c->gameObject && c->gameObject->activeInHierarchy();
    v["alpha"] = FloatJson(p->alpha);
    return v;
  }
  if (auto* b = dynamic_cast<const platform::ProgressBar*>(c)) return FloatJson(b->value);
  Json v = ComponentProperties(c);
  v.erase("name");
  return v;
}

}  // namespace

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

Json Properties(const Ref& ref) {
  if (auto* o = std::get_if<GameObject*>(&ref)) return *o ? ObjectProperties(*o) : Json(nullptr);
  if (auto* c = std::get_if<Component*>(&ref)) return *c ? ComponentProperties(*c) : Json(nullptr);
  return DefaultView(ref);
}

std::string Assign(const Ref& ref, const Json& v) {
  if (auto* b = std::get_if<bool*>(&ref)) {
    if (!v.is_boolean()) return "takes true or false";
    **b = v.get<bool>();
    return "";
  }
  if (auto* i = std::get_if<int32_t*>(&ref)) {
    int64_t x;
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
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "takes a finite number";
    **f = static_cast<float>(d);
    return "";
  }
  if (auto* a = std::get_if<Accessor>(&ref)) {
    if (!a->set) return "cannot be set";
    return a->set(v);
  }
  return "cannot be set (only flags, integers and numbers can)";
}

std::string WalkSteps(const Json& value, const std::vector<Step>& steps, Json& out) {
  const Json* cur = &value;
  std::string where;
  for (const Step& s : steps) {
    if (s.key.empty()) {
      if (!cur->is_array()) return where + (where.empty() ? "the value" : "") + " is not a list";
      if (s.index < 0 || static_cast<size_t>(s.index) >= cur->size())
        return "index " + std::to_string(s.index) + " is out of range (size " + std::to_string(cur->size()) + ")";
      cur = &(*cur)[static_cast<size_t>(s.index)];
      where += "[" + std::to_string(s.index) + "]";
    } else {
      if (!cur->is_object() || !cur->contains(s.key)) {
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
// Manager tables: one per manager, field name -> reference to the field (or to its element I).

namespace {

template <typename M>
struct Entry {
  std::string name;
  std::function<Ref(M&)> scalar;         // plain fields
  std::function<size_t(M&)> size;        // array fields: their length
  std::function<Ref(M&, size_t)> element;  // and their element I
  bool settable = false;                   // a flag, integer, number or accessor with a setter
};

template <typename T>
Ref AsRef(T* p) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                std::is_same_v<T, float>)
    return Ref(p);
  else if constexpr (std::is_same_v<T, GameObject>)
    return Ref(p);
  else
    return Ref(static_cast<Component*>(p));
}

template <typename M, typename T>
Entry<M> Field(std::string name, T M::*member) {
  Entry<M> e;
  e.name = std::move(name);
  e.scalar = [member](M& m) -> Ref { return AsRef(&(m.*member)); };
  e.settable = std::is_arithmetic_v<T>;
  return e;
}

template <typename M, typename T>
Entry<M> PointerField(std::string name, T* M::*member) {
  Entry<M> e;
  e.name = std::move(name);
  e.scalar = [member](M& m) -> Ref { return AsRef(m.*member); };
  return e;
}

template <typename M, typename C>
Entry<M> ArrayField(std::string name, C M::*member) {
  Entry<M> e;
  e.name = std::move(name);
  e.size = [member](M& m) { return static_cast<size_t>((m.*member).size()); };
  e.element = [member](M& m, size_t i) -> Ref { return AsRef((m.*member)[i]); };
  return e;
}

template <typename M>
Entry<M> Computed(std::string name, std::function<Json(M&)> get,
                  std::function<std::string(M&, const Json&)> set = {}) {
  Entry<M> e;
  e.name = std::move(name);
  e.settable = static_cast<bool>(set);
  e.scalar = [get, set](M& m) -> Ref {
    Accessor a;
    a.get = [get, &m] { return get(m); };
    if (set) a.set = [set, &m](const Json& v) { return set(m, v); };
    return Ref(a);
  };
  return e;
}

template <typename M>
Entry<M> ComputedArray(std::string name, std::function<size_t(M&)> size, std::function<Json(M&, size_t)> get) {
  Entry<M> e;
  e.name = std::move(name);
  e.size = std::move(size);
  e.element = [get](M& m, size_t i) -> Ref {
    Accessor a;
    a.get = [get, &m, i] { return get(m, i); };
    return Ref(a);
  };
  return e;
}

Json SkillView(const Skill* s) {
  if (!s) return nullptr;
  Json v = Json::object();
  v["active"] = s->gameObject && s->gameObject->activeInHierarchy();
  v["skillType"] = static_cast<int>(s->skillType);
  v["cost"] = s->buttonLabel_Cost ? Json(s->buttonLabel_Cost->text) : Json(nullptr);
  v["value"] = s->label_Value ? Json(s->label_Value->text) : Json(nullptr);
  v["color"] = s->buttonSprite ? ColorJson(s->buttonSprite->color) : Json(nullptr);
  v["locked"] = s->buttonLock ? Json(s->buttonLock->enabled()) : Json(nullptr);
  Json req = Json::array();
  for (const platform::Text* t : s->requirements) req.push_back(t ? Json(t->text) : Json(nullptr));
  v["requirements"] = req;
  return v;
}

Json LabelState(const platform::Text* t) {
  if (!t) return nullptr;
  Json v = Json::object();
  v["text"] = t->text;
  v["enabled"] = t->enabled();
  v["color"] = ColorJson(t->color);
  return v;
}

Json MoveRowView(const UI_Move* m) {
  if (!m) return nullptr;
  Json v = Json::object();
  v["active"] = m->gameObject && m->gameObject->activeInHierarchy();
  Json req = Json::array();
  for (const platform::Text* t : m->requirements) req.push_back(LabelState(t));
  v["requirements"] = req;
  v["hiddenRequirement"] = LabelState(m->hiddenRequirement);
  v["energySprite"] = m->energySprite ? Json(m->energySprite->activeInHierarchy()) : Json(nullptr);
  v["hiddenSprite"] = m->hiddenSprite ? Json(m->hiddenSprite->activeInHierarchy()) : Json(nullptr);
  return v;
}

Json TournamentBarView(const ProgressBar_Tournament* b) {
  if (!b) return nullptr;
  Json v = Json::object();
  v["active"] = b->gameObject && b->gameObject->activeInHierarchy();
  v["value"] = b->bar ? FloatJson(b->bar->value) : Json(nullptr);
  v["duration"] = FloatJson(b->duration);
  v["timer"] = FloatJson(b->timer);
  return v;
}

Json NeedleView(const PowerNeedle* n) {
  if (!n) return nullptr;
  Json v = Json::object();
  v["active"] = n->gameObject && n->gameObject->activeInHierarchy();
  v["y"] = n->gameObject ? FloatJson(n->gameObject->transform.localPosition.y) : Json(nullptr);
  return v;
}

Json AdView(const std::optional<platform::Ad>& ad) {
  if (!ad) return nullptr;
  Json v = Json::object();
  v["zoneId"] = ad->zoneId;
  v["id"] = ad->id;
  return v;
}

std::string ClearAd(std::optional<platform::Ad>& ad, const Json& v) {
  if (!v.is_null()) return "takes only null (forgets the stored ad)";
  ad.reset();
  return "";
}

// A table of one manager type.
class TableBase {
 public:
  virtual ~TableBase() = default;
  virtual const std::string& name() const = 0;
  virtual std::vector<std::string> fields() const = 0;
  // 0 unknown field, 1 scalar, 2 array.
  virtual int FieldShape(const std::string& field) const = 0;
  virtual bool Settable(const std::string& field) const = 0;
  virtual std::string Resolve(const std::string& field, int64_t index, Ref& out) const = 0;
};

template <typename M>
class Table : public TableBase {
 public:
  Table(std::string name, std::string className, std::vector<Entry<M>> entries)
      : name_(std::move(name)), className_(std::move(className)), entries_(std::move(entries)) {}

  const std::string& name() const override { return name_; }
  std::vector<std::string> fields() const override {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
  }
  int FieldShape(const std::string& field) const override {
    const Entry<M>* e = Find(field);
    return !e ? 0 : e->size ? 2 : 1;
  }
  bool Settable(const std::string& field) const override {
    const Entry<M>* e = Find(field);
    return e && e->settable;
  }
  std::string Resolve(const std::string& field, int64_t index, Ref& out) const override {
    const Entry<M>* e = Find(field);
    if (!e) return name_ + " has no field \"" + field + "\"";
    M* m = M::instance;
    if (!m) return "there is no live " + className_;
    if (e->size) {
      if (index < 0) return name_ + "." + field + " is a list: give an index, " + name_ + "." + field + "[I]";
      const size_t n = e->size(*m);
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
  const Entry<M>* Find(const std::string& field) const {
    for (const auto& e : entries_)
      if (e.name == field) return &e;
    return nullptr;
  }
  std::string name_, className_;
  std::vector<Entry<M>> entries_;
};

Table<XPManager> MakeXpTable() {
  using M = XPManager;
  return Table<M>(
      "xp", "XPManager",
      {
          PointerField("xpProgressBar", &M::xpProgressBar),
          PointerField("xpLabel", &M::xpLabel),
          Field("boost1Active", &M::boost1Active), Field("boost2Active", &M::boost2Active),
          Field("boost3Active", &M::boost3Active), Field("boost4Active", &M::boost4Active),
          Field("boost5Active", &M::boost5Active), Field("boost6Active", &M::boost6Active),
          Field("boost1Timer", &M::boost1Timer), Field("boost2Timer", &M::boost2Timer),
          Field("boost3Timer", &M::boost3Timer), Field("boost4Timer", &M::boost4Timer),
          Field("boost5Timer", &M::boost5Timer), Field("boost6Timer", &M::boost6Timer),
          // Derived values, read only.
          Computed<M>("energyPerSecond", [](M& m) { return Json(m.EnergyEarnedPerSecond()); }),
          ComputedArray<M>("moveCost", [](M&) { return size_t{18}; },
                           [](M& m, size_t i) { return FloatJson(m.GetMoveCost(static_cast<int32_t>(i))); }),
          ComputedArray<M>("skillCost", [](M&) { return size_t{8}; },
                           [](M& m, size_t i) { return Json(m.GetSkillCost(static_cast<int32_t>(i))); }),
      });
}

Table<UIManager> MakeUiTable() {
  using M = UIManager;
  return Table<M>(
      "ui", "UIManager",
      {
          PointerField("sceneTitleLabel", &M::sceneTitleLabel),
          ArrayField("skillNameLabels", &M::skillNameLabels),
          ArrayField("skillLabels", &M::skillLabels),
          ArrayField("upgradeLabels", &M::upgradeLabels),
          ArrayField("upgradeButtons", &M::upgradeButtons),
          Computed<M>("tournamentProgressBar", [](M& m) { return TournamentBarView(m.tournamentProgressBar); }),
          PointerField("awayText", &M::awayText),
          PointerField("rewardText", &M::rewardText),
          PointerField("prestigeLabel", &M::prestigeLabel),
          ArrayField("prestigeButtons", &M::prestigeButtons),
          ArrayField("boostButtons", &M::boostButtons),
          PointerField("floor", &M::floor),
          ArrayField("activeTournamentUI", &M::activeTournamentUI),
          Field("canToggleDisplay", &M::canToggleDisplay),
          ArrayField("menuButtons", &M::menuButtons),
          ArrayField("panels", &M::panels),
          PointerField("uiCam", &M::uiCam),
          ArrayField("charSelectCharacters", &M::charSelectCharacters),
          ArrayField("characterSelectAssets", &M::characterSelectAssets),
          ArrayField("rewardLabels", &M::rewardLabels),
          Field("rewardCount", &M::rewardCount),
          Field("rewardTimer", &M::rewardTimer),
          Field("canCountDown", &M::canCountDown),
          PointerField("mainVideoRewardLabel", &M::mainVideoRewardLabel),
          ArrayField("upgradeArrows", &M::upgradeArrows),
          ArrayField("skillPointers", &M::skillPointers),
          ArrayField("skillUnlockText", &M::skillUnlockText),
          ArrayField("tutorialAssets", &M::tutorialAssets),
          PointerField("cashOverTimeLabel", &M::cashOverTimeLabel),
          ArrayField("moveLevelLabels", &M::moveLevelLabels),
          ComputedArray<M>("skills", [](M& m) { return m.skills.size(); },
                           [](M& m, size_t i) { return SkillView(m.skills[i]); }),
          ComputedArray<M>("moves", [](M& m) { return m.moves.size(); },
                           [](M& m, size_t i) { return MoveRowView(m.moves[i]); }),
      });
}

Table<AnimationManager> MakeAnimTable() {
  using M = AnimationManager;
  return Table<M>("anim", "AnimationManager",
                  {
                      ArrayField("anims", &M::anims),
                      Field("animCount", &M::animCount),
                      Field("currentAnimNum", &M::currentAnimNum),
                      PointerField("playerRend_Male", &M::playerRend_Male),
                      PointerField("playerRend_Female", &M::playerRend_Female),
                      Field("tournamentActive", &M::tournamentActive),
                  });
}

Table<PowerManager> MakePowerTable() {
  using M = PowerManager;
  return Table<M>("power", "PowerManager",
                  {
                      Field("cooldown", &M::cooldown),
                      Computed<M>("needle", [](M& m) { return NeedleView(m.needle); }),
                      PointerField("powerMeter", &M::powerMeter),
                      Field("canAnimationsFail", &M::canAnimationsFail),
                      Field("cooldownTimer", &M::cooldownTimer),
                      PointerField("countdownDisplay", &M::countdownDisplay),
                      PointerField("countdownText", &M::countdownText),
                      Field("burnoutHoldSeconds", &M::burnoutHoldSeconds),
                      // Derived values, read only.
                      Computed<M>("band", [](M& m) { return Json(m.GetMeterColorValue()); }),
                      Computed<M>("canAddHoldPower", [](M& m) { return Json(m.CanAddHoldPower()); }),
                  });
}

Table<CurrencyManager> MakeCurrencyTable() {
  using M = CurrencyManager;
  return Table<M>("currency", "CurrencyManager",
                  {
                      PointerField("currencyLabel", &M::currencyLabel),
                      ArrayField("tournamentCurrency", &M::tournamentCurrency),
                      PointerField("currencySpawnPoint", &M::currencySpawnPoint),
                      PointerField("tournamentCurrencyLabel", &M::tournamentCurrencyLabel),
                      Field("currentCurrency", &M::currentCurrency),
                      Field("tapCount", &M::tapCount),
                      PointerField("confettiFX", &M::confettiFX),
                  });
}

Table<GameSceneManager> MakeSceneTable() {
  using M = GameSceneManager;
  return Table<M>(
      "scene", "GameSceneManager",
      {
          Computed<M>(
              "gameState",
              [](M& m) { return Json(m.gameState == GameState::playing ? "playing" : "idle"); },
              [](M& m, const Json& v) -> std::string {
                if (v == "idle" || v == 0) m.gameState = GameState::idle;
                else if (v == "playing" || v == 1) m.gameState = GameState::playing;
                else return "takes \"idle\" or \"playing\" (or 0 or 1)";
                return "";
              }),
          ArrayField("backdrops", &M::backdrops),
          PointerField("equipment", &M::equipment),
          PointerField("tournamentAssets", &M::tournamentAssets),
          // The engine settings the manager makes at start, read only.
          Computed<M>("qualityLevel", [](M& m) { return Json(m.scene().qualityLevel); }),
          Computed<M>("targetFrameRate", [](M& m) { return Json(m.scene().targetFrameRate); }),
          Computed<M>("mainCamera", [](M& m) {
            platform::Camera* cam = m.scene().mainCamera;
            return cam ? ComponentView(cam) : Json(nullptr);
          }),
      });
}

Table<OfflineManagement> MakeOfflineTable() {
  using M = OfflineManagement;
  return Table<M>("offline", "OfflineManagement",
                  {
                      Computed<M>(
                          "oldDateTime", [](M& m) { return Json(FormatLocalTicks(m.oldDateTime)); },
                          [](M& m, const Json& v) -> std::string {
                            int64_t t;
                            if (v.is_string() && ParseLocalTicks(v.get<std::string>(), t)) {
                              m.oldDateTime = t;
                              return "";
                            }
                            if (JsonToInt64(v, t) && t >= 0 && t <= platform::kMaxTicks) {
                              m.oldDateTime = t;
                              return "";
                            }
                            return "takes \"YYYY-MM-DDTHH:MM:SS[.fffffff]\" or ticks";
                          }),
                      Field("suspended", &M::suspended),
                      Field("offlineXP", &M::offlineXP),
                  });
}

Table<PluginsManager> MakePluginsTable() {
  using M = PluginsManager;
  return Table<M>("plugins", "PluginsManager",
                  {
                      Field("gemsToAward", &M::gemsToAward),
                      Field("currentGemsInSession", &M::currentGemsInSession),
                      Computed<M>(
                          "interstitialAd", [](M& m) { return AdView(m.interstitialAd); },
                          [](M& m, const Json& v) { return ClearAd(m.interstitialAd, v); }),
                      Computed<M>(
                          "RewardedAd", [](M& m) { return AdView(m.RewardedAd); },
                          [](M& m, const Json& v) { return ClearAd(m.RewardedAd, v); }),
                  });
}

const std::vector<const TableBase*>& Tables() {
  static const Table<XPManager> xp = MakeXpTable();
  static const Table<UIManager> ui = MakeUiTable();
  static const Table<AnimationManager> anim = MakeAnimTable();
  static const Table<PowerManager> power = MakePowerTable();
  static const Table<CurrencyManager> currency = MakeCurrencyTable();
  static const Table<GameSceneManager> scene = MakeSceneTable();
  static const Table<OfflineManagement> offline = MakeOfflineTable();
  static const Table<PluginsManager> plugins = MakePluginsTable();
  static const std::vector<const TableBase*> all = {&xp, &ui, &anim, &power, &currency, &scene, &offline, &plugins};
  return all;
}

const TableBase* FindTable(std::string_view name) {
  for (const TableBase* t : Tables())
    if (t->name() == name) return t;
  return nullptr;
}

// Game-wide roots that take no argument.
constexpr const char* kPlainRoots[] = {"timeScale", "clock", "time", "events", "haptics", "ads"};

bool IsPlainRoot(std::string_view r) {
  for (const char* p : kPlainRoots)
    if (r == p) return true;
  return false;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a name at `p`; empty when none.
std::string ReadName(std::string_view s, size_t& p) {
  const size_t start = p;
  while (p < s.size() && IsNameChar(s[p])) ++p;
  return std::string(s.substr(start, p - start));
}

// Reads "[I]" at `p` into `index`; returns what is wrong, or empty.
std::string ReadIndex(std::string_view s, size_t& p, int64_t& index) {
  ++p;  // '['
  const size_t start = p;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
  if (p == start || p >= s.size() || s[p] != ']') return "an index is written [I] with I a whole number from 0";
  auto r = std::from_chars(s.data() + start, s.data() + p, index);
  if (r.ec != std::errc()) return "the index is too large";
  ++p;  // ']'
  return "";
}

// Reads `.KEY` and `[I]` steps up to the end.
std::string ReadSteps(std::string_view s, size_t& p, std::vector<Step>& steps) {
  while (p < s.size()) {
    Step st;
    if (s[p] == '.') {
      ++p;
      st.key = ReadName(s, p);
      if (st.key.empty()) return "a name must follow '.'";
    } else if (s[p] == '[') {
      if (std::string e = ReadIndex(s, p, st.index); !e.empty()) return e;
    } else {
      return std::string("unexpected '") + s[p] + "'";
    }
    steps.push_back(std::move(st));
  }
  return "";
}

std::string KnownRoots() {
  std::string s = "record";
  for (const TableBase* t : Tables()) s += ", " + t->name();
  for (const char* r : kPlainRoots) s += std::string(", ") + r;
  return s + ", format N, file NAME";
}

bool ValidFileName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
         n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::string> ManagerFields(std::string_view manager) {
  const TableBase* t = FindTable(manager);
  return t ? t->fields() : std::vector<std::string>{};
}

std::vector<std::string> ManagerNames() {
  std::vector<std::string> out;
  for (const TableBase* t : Tables()) out.push_back(t->name());
  return out;
}

std::string ParsePath(std::string_view text, Path& out) {
  out = Path{};
  out.text = std::string(text);
  if (text.empty()) return "a path is missing";
  size_t p = 0;
  out.root = ReadName(text, p);
  if (out.root.empty()) return "a path starts with a name: " + KnownRoots();

  if (out.root == "format" || out.root == "file") {
    if (p >= text.size() || text[p] != ' ') return out.root + " takes an argument: " + out.root + (out.root == "format" ? " N" : " NAME");
    out.argument = std::string(text.substr(p + 1));
    if (out.root == "format") {
      int64_t n;
      const char* b = out.argument.data();
      const char* e = b + out.argument.size();
      auto r = std::from_chars(b, e, n);
      if (out.argument.empty() || r.ec != std::errc() || r.ptr != e)
        return "format takes a whole number from -9223372036854775808 to 9223372036854775807";
    } else if (!ValidFileName(out.argument)) {
      return "file takes the plain name of a file in the data folder";
    }
    return "";
  }

  if (out.root == "record") {
    if (p < text.size() && text[p] == '.') {
      ++p;
      out.field = ReadName(text, p);
      if (out.field.empty()) return "a field name must follow \"record.\"";
      if (!FindField(out.field)) return "the record has no field \"" + out.field + "\"";
    }
    return ReadSteps(text, p, out.steps);
  }

  if (const TableBase* t = FindTable(out.root)) {
    if (p >= text.size() || text[p] != '.') return out.root + " needs a field: " + out.root + ".FIELD";
    ++p;
    out.field = ReadName(text, p);
    if (out.field.empty()) return "a field name must follow \"" + out.root + ".\"";
    const int shape = t->FieldShape(out.field);
    if (shape == 0) {
      std::string known;
      for (const std::string& f : t->fields()) known += (known.empty() ? "" : ", ") + f;
      return out.root + " has no field \"" + out.field + "\" (it has: " + known + ")";
    }
    if (p < text.size() && text[p] == '[') {
      if (std::string e = ReadIndex(text, p, out.index); !e.empty()) return e;
    }
    if (shape == 2 && out.index < 0) return out.root + "." + out.field + " is a list: write " + out.root + "." + out.field + "[I]";
    if (shape == 1 && out.index >= 0) return out.root + "." + out.field + " is not a list";
    return ReadSteps(text, p, out.steps);
  }

  if (IsPlainRoot(out.root)) {
    if (out.root == "ads" && p < text.size() && text[p] == '.') {
      size_t q = p + 1;
      if (ReadName(text, q) == "ready" && q == text.size()) {
        out.field = "ready";
        return "";
      }
    }
    return ReadSteps(text, p, out.steps);
  }
  return "unknown path \"" + std::string(text) + "\" (paths start with: " + KnownRoots() + ")";
}

namespace {

// `.value` of a slider and `.color` of a colour picker: the controls a player moves.
bool IsControlStep(const Path& path) {
  return path.steps.size() == 1 && (path.steps[0].key == "value" || path.steps[0].key == "color") &&
         FindTable(path.root) != nullptr;
}

template <typename T>
T* ControlOf(const Ref& ref) {
  if (auto* o = std::get_if<GameObject*>(&ref)) return *o ? (*o)->GetComponent<T>() : nullptr;
  if (auto* c = std::get_if<Component*>(&ref)) return dynamic_cast<T*>(*c);
  return nullptr;
}

// Moves a slider or a colour picker as a player would, so its listener hears of it.
std::string MoveControl(const Ref& ref, const Path& path, const Json& v) {
  const std::string what = path.root + "." + path.field + (path.index >= 0 ? "[" + std::to_string(path.index) + "]" : "");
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
  Color c = picker->color;
  for (auto it = v.begin(); it != v.end(); ++it) {
    float* part = it.key() == "r" ? &c.r : it.key() == "g" ? &c.g : it.key() == "b" ? &c.b : it.key() == "a" ? &c.a : nullptr;
    if (!part) return what + ".color has no component \"" + it.key() + "\"";
    if (std::string e = Assign(Ref(part), it.value()); !e.empty()) return what + ".color." + it.key() + " " + e;
  }
  picker->SetColor(c);
  return "";
}

}  // namespace

std::string CheckSettable(const Path& path) {
  if (IsControlStep(path)) return "";
  if (!path.steps.empty()) return "only whole fields can be set, not their parts (or .value of a slider, .color of a colour picker)";
  if (path.root == "record") {
    if (path.field.empty()) return "set the record field by field: record.FIELD";
    return "";
  }
  if (path.root == "timeScale") return "";
  if (path.root == "ads" && path.field == "ready") return "";
  if (const TableBase* t = FindTable(path.root)) {
    if (!t->Settable(path.field))
      return path.root + "." + path.field + " cannot be set (flags, integers and numbers can)";
    return "";
  }
  return path.root + " cannot be set";
}

namespace {

std::string ReadRoot(GameHost& host, const Path& path, Json& out) {
  platform::Scene& scene = host.scene();
  if (path.root == "record") {
    if (!SaveManager::data) return "there is no live record";
    if (path.field.empty()) {
      out = RecordToJson(*SaveManager::data);
      return "";
    }
    if (!FieldToJson(*SaveManager::data, path.field, out)) return "the record has no field \"" + path.field + "\"";
    return "";
  }
  if (const TableBase* t = FindTable(path.root)) {
    Ref ref;
    if (std::string e = t->Resolve(path.field, path.index, ref); !e.empty()) return e;
    out = path.steps.empty() ? DefaultView(ref) : Properties(ref);
    return "";
  }
  if (path.root == "timeScale") {
    out = FloatJson(scene.time.timeScale);
    return "";
  }
  if (path.root == "clock") {
    out = scene.services.clock ? Json(FormatLocalTicks(scene.services.clock->NowLocalTicks())) : Json(nullptr);
    return "";
  }
  if (path.root == "time") {
    out = Json::object();
    out["time"] = scene.time.time;
    out["realtimeSinceStartup"] = scene.time.realtimeSinceStartup;
    out["timeSinceLevelLoad"] = scene.time.timeSinceLevelLoad;
    out["frameCount"] = scene.time.frameCount;
    out["deltaTime"] = FloatJson(scene.time.deltaTime);
    return "";
  }
  if (path.root == "events") {
    out = Json::array();
    for (const nlohmann::json& e : host.local().sentEvents()) out.push_back(Json::parse(e.dump()));
    return "";
  }
  if (path.root == "haptics") {
    out = host.local().hapticsPlayed();
    return "";
  }
  if (path.root == "ads") {
    if (path.field == "ready") return "ads.ready can only be set";
    const AdOverlay& o = host.local().adOverlay();
    out = Json::object();
    out["showing"] = o.showing();
    out["closable"] = o.closable();
    out["remaining"] = FloatJson(o.remaining());
    return "";
  }
  if (path.root == "format") {
    const int64_t n = std::strtoll(path.argument.c_str(), nullptr, 10);
    if (UIManager::instance) {
      out = UIManager::instance->ValueFormat(n);
    } else {
      const platform::Culture* c = scene.services.culture;
      out = FormatValue(n, c ? *c : platform::Culture::Invariant());
    }
    return "";
  }
  if (path.root == "file") {
    host.saves().Flush();  // pending writes first
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::path(host.options().dataDir) / path.argument;
    const bool exists = std::filesystem::is_regular_file(file, ec);
    out = Json::object();
    out["exists"] = exists;
    out["size"] = exists ? Json(static_cast<uint64_t>(std::filesystem::file_size(file, ec))) : Json(0);
    return "";
  }
  return "unknown path \"" + path.text + "\"";
}

}  // namespace

std::string Read(GameHost& host, const Path& path, Json& out) {
  Json root;
  if (std::string e = ReadRoot(host, path, root); !e.empty()) return e;
  if (path.steps.empty()) {
    out = std::move(root);
    return "";
  }
  return WalkSteps(root, path.steps, out);
}

std::string Write(GameHost& host, const Path& path, const Json& value) {
  if (std::string e = CheckSettable(path); !e.empty()) return e;
  if (path.root == "record") {
    if (!SaveManager::data) return "there is no live record";
    return SetFieldFromJson(*SaveManager::data, path.field, value);
  }
  if (path.root == "timeScale") {
    float ts;
    if (std::string e = Assign(Ref(&ts), value); !e.empty()) return "timeScale " + e;
    if (ts < 0) return "timeScale takes a number of 0 or more";
    host.scene().time.timeScale = ts;
    return "";
  }
  if (path.root == "ads") {
    if (!value.is_boolean()) return "ads.ready takes true or false";
    host.local().SetAdsReady(value.get<bool>());
    return "";
  }
  const TableBase* t = FindTable(path.root);
  Ref ref;
  if (std::string e = t->Resolve(path.field, path.index, ref); !e.empty()) return e;
  if (IsControlStep(path)) return MoveControl(ref, path, value);
  if (std::string e = Assign(ref, value); !e.empty()) return path.root + "." + path.field + " " + e;
  return "";
}

}  // namespace inspect
