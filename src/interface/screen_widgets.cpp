// The widget list in the game's words: the engine finds the widgets and their captions, this file
// gives each its role, its name and its state from the game.
#include "interface/screen_widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>

#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/buttons.h"
#include "interface/game_settings.h"
#include "interface/settings_panel.h"
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "platform/scene.h"
#include "record/achievements.h"
#include "record/catalogue.h"
#include "record/looks.h"
#include "record/save_manager.h"

// Null until Awake runs and again once the registered component is destroyed.
ScreenWidgets* ScreenWidgets::instance = nullptr;

namespace {

using platform::ScreenWidget;
using platform::WidgetRole;

// Widgets whose caption is an icon or says too little, with their role; a null name keeps the
// caption.
struct Naming {
  std::string_view id;
  WidgetRole role;
  const char* name;
};
// Ids are compared whole, so "Button_Settings" does not also catch "Button_Settings_Close". The
// four settings tabs take only their role from here and keep the caption found in the scene.
constexpr Naming kNamings[] = {
    {"Button_Upgrades", WidgetRole::tab, "Upgrades"},
    {"Button_Skills", WidgetRole::tab, "Skills"},
    {"Button_Boosts", WidgetRole::tab, "Boosts"},
    {"Button_SettingsTab_Settings", WidgetRole::tab, nullptr},
    {"Button_SettingsTab_Statistics", WidgetRole::tab, nullptr},
    {"Button_SettingsTab_Save", WidgetRole::tab, nullptr},
    {"Button_SettingsTab_Achievements", WidgetRole::tab, nullptr},
    {"Button_Settings", WidgetRole::button, "Settings"},
    {"Button_Settings_Close", WidgetRole::button, "Close settings"},
    {"SkinSlider", WidgetRole::slider, "Skin tone"},
    {"OutfitPicker", WidgetRole::slider, "Outfit colour"},
    {"Male_HP", WidgetRole::button, "Male gymnast"},
    {"Female_HP", WidgetRole::button, "Female gymnast"},
};

// Gives null for an id outside the table; Describe then leaves the role and name the widget came
// with.
const Naming* FindNaming(std::string_view id) {
  for (const Naming& n : kNamings)
    if (n.id == id) return &n;
  return nullptr;
}

// "CONFIRM" as "Confirm": a caption drawn in capitals is spoken as a sentence; `within` a
// sentence it starts in lower case too ("unlock the previous move first").
std::string AsSpoken(std::string text, bool within = false) {
  if (within && !text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::islower(c); })) return text;
  bool first = !within;
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Digits, spaces and signs are passed over without using up the capital: "10 GEMS" becomes "10
    // Gems".
    if (!std::isalpha(u)) continue;
    c = static_cast<char>(first ? std::toupper(u) : std::tolower(u));
    first = false;
  }
  return text;
}

// "1 gem", "5 gems".
std::string Gems(const std::string& count) { return count + (count == "1" ? " gem" : " gems"); }

// Null, hidden, disabled and empty texts are left out, so an empty result means that nothing can
// be read there. Callers rely on that to choose another wording or to leave the phrase out.
std::string Joined(const std::vector<platform::Text*>& texts) {
  std::string out;
  for (const platform::Text* t : texts)
    if (t && t->gameObject->activeInHierarchy() && t->enabled() && !t->text.empty())
      out += (out.empty() ? "" : ", ") + t->text;
  return out;
}

// What a press on a buy button buys, from its price tag: "buy 10 for 1.2K energy", "unlock", "maxed".
std::string PurchaseText(const PriceTag& tag, const char* currency) {
  // The price is taken from the label as drawn, so the spoken price has the same rounding and
  // number style as the one on the button.
  const std::string price = tag.label ? tag.label->text : "";
  if (price.empty()) return "";
  if (price == "UNLOCK") return "unlock";
  if (price == "Maxed") return "maxed";
  // A missing, hidden or empty count badge means a single level.
  std::string levels = "1";
  if (tag.count && tag.count->gameObject->activeInHierarchy() && !tag.count->text.empty()) {
    levels = tag.count->text;
    // The sign is more than one byte long in UTF-8, so its whole length is cut; erasing one
    // character would leave a broken byte before the "10".
    if (levels.starts_with("\u00D7")) levels.erase(0, std::string_view("\u00D7").size());  // the badge's "×10"
  }
  return "buy " + levels + " for " + price + " " + currency;
}

// Replaces the caption with the move's full description and fills `refused` when a press would buy
// nothing. The UI manager, the record and the move are used unchecked: Refresh tests the first
// two, and the number must be one that FindMove knows.
void DescribeMove(ScreenWidget& w, int moveNum) {
  UIManager& ui = *UIManager::instance;
  const SaveGameData& d = *SaveManager::data;
  const MoveInfo& move = *FindMove(moveNum);
  // Move 0 is paid for in gems and has no level cap here, so it returns before the energy and lock
  // rules below.
  if (moveNum == 0) {
    w.name = "Hold power, +" + std::to_string(d.holdPowerLevel) + "%, buy 1 for " + Gems("1");
    if (d.currency < 1) w.refused = "not enough gems";
    return;
  }
  const int32_t level = d.*move.level;
  // A move without an unlock flag counts as unlocked from the start.
  const bool locked = move.unlockFlag && !(d.*move.unlockFlag);
  const std::string buys = PurchaseText(ui.priceTags[moveNum], "energy");
  w.name = std::string(move.displayName);
  if (!locked) w.name += ", level " + std::to_string(level) + " of " + std::to_string(kMaxMoveLevel);
  if (!buys.empty()) w.name += ", " + buys;
  if (locked) {
    // A price tag that reads "unlock" means the press is accepted although the move is still
    // locked, so no refusal is given.
    if (buys != "unlock") {
      // The rows start at move 2 while the price tags are indexed by the move number itself: move
      // 5 has priceTags[5] but moves[3]. A move below 2 must therefore not get here.
      const UI_Move& row = *ui.moves[moveNum - 2];
      w.refused = "locked";
      // A visible hiddenRequirement text takes precedence over the list of requirements; with
      // neither visible the reason stays a plain "locked".
      if (const std::string first = Joined({row.hiddenRequirement}); !first.empty())
        w.refused += ", " + AsSpoken(first, true);
      else if (const std::string needs = Joined(row.requirements); !needs.empty())
        w.refused += ", needs " + needs;
    }
  } else if (level >= kMaxMoveLevel) {
    // Tested before the cost, so a full move is called maxed however little energy there is.
    w.refused = "maxed";
  } else if (XPManager::instance->GetMoveCost(moveNum) > static_cast<float>(d.currentEnergy)) {
    // Energy equal to the cost is enough; only a higher cost is refused.
    w.refused = "not enough energy";
  }
}

// Skills are numbered from 1 and stored from 0, so skill 1 is skills[0]. The number must be one
// that FindSkill knows, as its result is used unchecked.
void DescribeSkill(ScreenWidget& w, int skillNum) {
  const SaveGameData& d = *SaveManager::data;
  const SkillInfo& info = *FindSkill(skillNum);
  const Skill* skill = UIManager::instance->skills[skillNum - 1];
  const int32_t level = d.*info.level;
  w.name = std::string(info.displayName) + ", level " + std::to_string(level) + " of " + std::to_string(kMaxSkillLevel);
  // The lock is read from the skill's own button, not worked out from the record. A locked skill
  // returns here, so its name carries no price.
  if (skill->buttonLock && skill->buttonLock->enabled()) {
    w.refused = "locked";
    if (const std::string n = Joined(skill->requirements); !n.empty()) w.refused += ", " + n;
    return;
  }
  if (const std::string buys = PurchaseText(skill->priceTag, "energy"); !buys.empty()) w.name += ", " + buys;
  if (level >= kMaxSkillLevel) w.refused = "maxed";
  else if (XPManager::instance->GetSkillCost(skillNum) > d.currentEnergy) w.refused = "not enough energy";
}

void DescribeBoost(ScreenWidget& w, int boostNum) {
  const BoostInfo& info = *FindBoost(boostNum);
  // The card's own lines after its name: what it gives and how long it lasts (the price follows).
  std::string lines = w.name.substr(0, w.name.rfind(", "));
  // The last part, the price, is already cut off; this drops the first part, the card's name, and
  // keeps the separator. "NAME, A, B, 5" was cut to "NAME, A, B" and becomes ", A, B". A caption
  // with no further lines gives an empty text.
  lines = lines.find(", ") == std::string::npos ? "" : lines.substr(lines.find(", "));
  w.name = AsSpoken(std::string(info.name)) + lines + ", " + Gems(std::to_string(info.price));
  // A running boost is only mentioned; it is not a reason to refuse another purchase.
  if (XPManager::instance->BoostActive(boostNum)) w.name += ", running";
  if (SaveManager::data->currency < info.price) w.refused = "not enough gems";
}

// `index` is the button's command number, which is its place in SettingControls(). The name on
// entry is the button's caption, which the choose and cycle cases build on.
void DescribeSetting(ScreenWidget& w, int index) {
  const SettingControl& c = SettingControls()[index];
  // The buy amount buttons sit on no row, so they get an empty row caption.
  const char* row = c.row >= 0 ? SettingRows()[c.row].caption : "";
  const int32_t value = GameSettings::Value(c.setting);
  switch (c.kind) {
    case SettingControl::Kind::toggle:
      w.role = WidgetRole::toggle;
      w.name = row;
      // Compared with the control's own "On" value rather than with 1: Sound stores a muted flag
      // whose "On" value is 0, so a flag of 0 is announced as checked.
      w.checked = value == c.value ? 1 : 0;
      break;
    case SettingControl::Kind::step: {
      const SettingInfo& info = InfoOf(c.setting);
      w.role = WidgetRole::stepper;
      w.name = std::string(row) + " volume " + (c.value < 0 ? "down" : "up") + ", " + std::to_string(value) + "%";
      // Only the direction that has reached its end is refused: at the minimum, down is refused
      // while up still works.
      if ((c.value < 0 && value <= info.min) || (c.value > 0 && value >= info.max))
        w.refused = c.value < 0 ? "at the lowest" : "at the highest";
      break;
    }
    case SettingControl::Kind::choose:
      w.name = std::string(row) + ": " + w.name;
      w.checked = value == c.value ? 1 : 0;
      break;
    case SettingControl::Kind::cycle:
      if (c.row >= 0) w.name = std::string(row) + ": " + w.name;  // a row's: "Text size: 125%"
      break;
  }
}

// A look's button on the Achievements page: the look, whether it is worn, and while it is locked
// what earns it.
void DescribeLook(ScreenWidget& w, int look) {
  w.name = std::string(kLooks[look].name) + " outfit";
  const SideStoreData& side = SideStore::instance->data();
  w.checked = WornLook(side) == look ? 1 : 0;
  // A look that no achievement rewards has no goal to name, so it gets no refusal here.
  if (const Achievement* a = RewardOf(look); a && !IsLookUnlocked(look, side))
    w.refused = "locked: " + AsSpoken(GoalTextOf(*a), true);
}

// Whether a tab is the one shown.
int8_t TabSelected(std::string_view id) {
  UIManager& ui = *UIManager::instance;
  if (id == "Button_Upgrades") return ui.Shown(panel::upgrades);
  if (id == "Button_Skills") return ui.Shown(panel::skills);
  if (id == "Button_Boosts") return ui.Shown(panel::boosts);
  // The order must follow the settings_page constants, because the position in this array is
  // compared with the page number. The assertion below checks only the count, not the order.
  static constexpr std::string_view kPages[] = {"Button_SettingsTab_Settings", "Button_SettingsTab_Statistics",
                                                "Button_SettingsTab_Save", "Button_SettingsTab_Achievements"};
  static_assert(std::size(kPages) == settings_page::count, "a tab for every page of the gear's panel");
  for (int page = 0; page < settings_page::count; ++page)
    if (id == kPages[page]) return SettingsPanel::instance && SettingsPanel::instance->page() == page;
  return 0;
}

// The steps run from general to specific: the naming table first, then the tab state, which
// depends on the role the table may have just set, and last the button's command, which may
// replace the name.
void Describe(ScreenWidget& w) {
  if (const Naming* n = FindNaming(w.id)) {
    w.role = n->role;
    if (n->name) w.name = n->name;
  }
  if (w.role == WidgetRole::tab) w.checked = TabSelected(w.id);
  if (w.id == "Button_Video" && UIManager::instance->mainVideoRewardLabel)
    w.name = "Watch a video for " + Gems(UIManager::instance->mainVideoRewardLabel->text);
  if (const ButtonCommand* c = FindButtonCommand(w.id)) {
    // Moves, skills and boosts return at once because their names are finished sentences. The
    // other kinds fall through to AsSpoken, since a name may still be a caption in capitals.
    switch (c->kind) {
      case ButtonCommand::Kind::upgrade: DescribeMove(w, c->number); return;
      case ButtonCommand::Kind::skill: DescribeSkill(w, c->number); return;
      case ButtonCommand::Kind::boost: DescribeBoost(w, c->number); return;
      case ButtonCommand::Kind::setting: DescribeSetting(w, c->number); break;
      case ButtonCommand::Kind::look:
        if (SideStore::instance) DescribeLook(w, c->number);
        break;
      case ButtonCommand::Kind::challenge:
      case ButtonCommand::Kind::general: break;
    }
  }
  w.name = AsSpoken(w.name);
}

// The gymnasts standing to be picked, where the 3D view shows them.
void AddModels(std::vector<ScreenWidget>& out) {
  UIManager& ui = *UIManager::instance;
  if (!ui.Active(panel::characterSelection) || !ui.uiCam) return;
  std::vector<ScreenWidget> models;
  for (platform::GameObject* model : ui.charSelectCharacters) {
    // Only a model that has an enabled collider and is active in the scene can be picked; a null
    // model ends up with a null collider and is skipped by the same test.
    const auto* hit = model ? model->GetComponent<platform::Collider>() : nullptr;
    if (!hit || !model->activeInHierarchy() || !hit->enabled()) continue;
    // The rectangle around the corners of its hit box.
    platform::Vec2 low(1e9f), high(-1e9f);
    bool seen = false;
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of `corner` picks a side on one axis: 5, binary 101, gives (+0.5, -0.5, +0.5).
      // Halves are used because `size` is the full extent around `center`.
      const platform::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const glm::vec4 world = hit->transform().localToWorld() * glm::vec4(hit->center + hit->size * sign, 1.f);
      // A corner that has no screen point is left out, so the rectangle spans only those that have
      // one.
      if (const auto p = ui.uiCam->WorldToScreenPoint(platform::Vec3(world))) {
        low = glm::min(low, *p), high = glm::max(high, *p);
        seen = true;
      }
    }
    // Without a single projected corner, low and high still hold their start values and would give
    // a rectangle of negative size.
    if (!seen) continue;
    ScreenWidget w;
    // The model's object name serves as its id and must match an entry of the naming table to get
    // a role and a spoken name.
    w.id = model->name;
    w.rect = {low, high - low};
    w.object = model;
    models.push_back(std::move(w));
  }
  out.insert(out.begin(), models.begin(), models.end());
}

}  // namespace

void ScreenWidgets::Awake() { instance = this; }

// Clears the pointer only if it is still this component's, so a late destroy does not unregister a
// newer one.
void ScreenWidgets::OnDestroy() {
  if (instance == this) instance = nullptr;
}

const platform::WidgetList& ScreenWidgets::Refresh() {
  std::vector<ScreenWidget> fresh = platform::CollectWidgets(scene());
  // Without a UI manager or a record the list still holds the engine's widgets, with their plain
  // captions and no game state.
  if (UIManager::instance && SaveManager::data) {
    // The models must be added before the loop, so that they are described like the other widgets.
    AddModels(fresh);
    for (ScreenWidget& w : fresh) Describe(w);
  }
  list_.Replace(std::move(fresh));
  return list_;
}

bool ScreenWidgets::Press(std::string_view id) {
  const ScreenWidget* w = Refresh().Find(id);
  // Works on a fresh list, so a widget that has just gone or been covered is not pressed.
  // `refused` is not tested: such a press goes through and the game gives its own answer.
  if (!w || !w->reachable || !w->object || w->role == WidgetRole::dialog) return false;
  if (w->object->GetComponent<platform::Button>()) {
    platform::Scene::Click(w->object);
    return true;
  }
  // An object without a Button is offered as a gymnast to pick, and the pick's own result is
  // returned.
  return UIManager::instance && UIManager::instance->PickCharacter(w->object);
}

bool ScreenWidgets::SetValue(std::string_view id, float value) {
  const ScreenWidget* w = Refresh().Find(id);
  // NaN has to be turned away here because std::clamp would pass it through.
  if (!w || !w->reachable || w->role != WidgetRole::slider || !std::isfinite(value)) return false;
  value = std::clamp(value, 0.f, 1.f);
  // The same 0 to 1 value drives both kinds of control; for the colour picker it is the first
  // coordinate, with the second fixed at 0.5.
  if (auto* s = w->object->GetComponent<platform::Slider>()) s->SetValue(value);
  else if (auto* k = w->object->GetComponent<platform::ColorPicker>()) k->SetColor(platform::ColorPicker::ColorAt(value, 0.5f));
  else return false;
  return true;
}
