// UIManager's fields as tools read and set them by name.
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "performance/progress_bar_tournament.h"
#include "platform/field_visitor.h"
#include "platform/scroll_view.h"

namespace {

using platform::ColorJson;
using platform::FieldJson;
using platform::FloatJson;

// Gives a snapshot of one skill button as JSON. A missing widget becomes a JSON null under its
// usual key, so a reader can tell an unset widget from an empty text.
FieldJson SkillView(const Skill* s) {
  if (!s) return nullptr;
  FieldJson v = FieldJson::object();
  v["active"] = s->gameObject && s->gameObject->activeInHierarchy();
  v["skillType"] = static_cast<int>(s->skillType);
  // Both arms are wrapped in FieldJson because the conditional operator needs a common type for
  // the text and the null.
  v["cost"] = s->buttonLabel_Cost ? FieldJson(s->buttonLabel_Cost->text) : FieldJson(nullptr);
  v["value"] = s->label_Value ? FieldJson(s->label_Value->text) : FieldJson(nullptr);
  v["color"] = s->buttonSprite ? ColorJson(s->buttonSprite->color) : FieldJson(nullptr);
  v["locked"] = s->buttonLock ? FieldJson(s->buttonLock->enabled()) : FieldJson(nullptr);
  v["wait"] = s->priceTag.wait ? FieldJson(s->priceTag.wait->text) : FieldJson(nullptr);
  FieldJson req = FieldJson::array();
  // A null label still adds an entry, which keeps the positions equal to those in `requirements`.
  for (const platform::Text* t : s->requirements) req.push_back(t ? FieldJson(t->text) : FieldJson(nullptr));
  v["requirements"] = req;
  return v;
}

// Carries the enabled flag and colour beside the text, because UI_Move::SetMoveUI hides
// requirement labels by disabling them and leaves their text in place.
FieldJson LabelState(const platform::Text* t) {
  if (!t) return nullptr;
  FieldJson v = FieldJson::object();
  v["text"] = t->text;
  v["enabled"] = t->enabled();
  v["color"] = ColorJson(t->color);
  return v;
}

FieldJson MoveRowView(const UI_Move* m) {
  if (!m) return nullptr;
  FieldJson v = FieldJson::object();
  v["active"] = m->gameObject && m->gameObject->activeInHierarchy();
  FieldJson req = FieldJson::array();
  for (const platform::Text* t : m->requirements) req.push_back(LabelState(t));
  v["requirements"] = req;
  v["hiddenRequirement"] = LabelState(m->hiddenRequirement);
  // Sprites are switched by activation, so this reads the hierarchy state, which is also false
  // when a parent is inactive.
  v["energySprite"] = m->energySprite ? FieldJson(m->energySprite->activeInHierarchy()) : FieldJson(nullptr);
  v["hiddenSprite"] = m->hiddenSprite ? FieldJson(m->hiddenSprite->activeInHierarchy()) : FieldJson(nullptr);
  return v;
}

// The bar's value is null when no bar is set, while duration and timer are reported regardless.
FieldJson TournamentBarView(const ProgressBar_Tournament* b) {
  if (!b) return nullptr;
  FieldJson v = FieldJson::object();
  v["active"] = b->gameObject && b->gameObject->activeInHierarchy();
  v["value"] = b->bar ? FloatJson(b->bar->value) : FieldJson(nullptr);
  v["duration"] = FloatJson(b->duration);
  v["timer"] = FloatJson(b->timer);
  return v;
}

}  // namespace

// Pairs each public name with a member pointer, or with functions where the value must be
// computed. Tools look fields up by these strings, so renaming a member leaves the tools
// unaffected as long as its string stays the same.
void UIManager::Describe(platform::FieldVisitor<UIManager>& v) {
  using M = UIManager;
  v("sceneTitleLabel", &M::sceneTitleLabel);
  v.List("skillNameLabels", &M::skillNameLabels);
  v.List("skillLabels", &M::skillLabels);
  v.List("upgradeLabels", &M::upgradeLabels);
  v.List("upgradeButtons", &M::upgradeButtons);
  v.Derived("tournamentProgressBar", [](M& m) { return TournamentBarView(m.tournamentProgressBar); });
  v("awayText", &M::awayText);
  v("rewardText", &M::rewardText);
  v("prestigeLabel", &M::prestigeLabel);
  v.List("prestigeButtons", &M::prestigeButtons);
  v.List("boostButtons", &M::boostButtons);
  v("floor", &M::floor);
  v.List("activeTournamentUI", &M::activeTournamentUI);
  v("canToggleDisplay", &M::canToggleDisplay);
  v.List("menuButtons", &M::menuButtons);
  v.List("panels", &M::panels);
  v("uiCam", &M::uiCam);
  v.List("charSelectCharacters", &M::charSelectCharacters);
  v.List("characterSelectAssets", &M::characterSelectAssets);
  v.List("rewardLabels", &M::rewardLabels);
  v("rewardCount", &M::rewardCount);
  v("rewardTimer", &M::rewardTimer);
  v("canCountDown", &M::canCountDown);
  v("mainVideoRewardLabel", &M::mainVideoRewardLabel);
  v.List("upgradeArrows", &M::upgradeArrows);
  v.List("skillPointers", &M::skillPointers);
  v.List("skillUnlockText", &M::skillUnlockText);
  v.List("tutorialAssets", &M::tutorialAssets);
  v("cashOverTimeLabel", &M::cashOverTimeLabel);
  v("nextUnlockLabel", &M::nextUnlockLabel);
  // There is no member of this name: entry i is the `wait` label inside priceTags[i], so the index
  // is the moveNum, as in `priceTags`.
  v.Things(
      "waitLabels", [](M& m) { return m.priceTags.size(); },
      [](M& m, size_t i) { return platform::ThingOf(m.priceTags[i].wait); });
  v.List("moveLevelLabels", &M::moveLevelLabels);
  v("upgradeList", &M::upgradeList);
  v("skillList", &M::skillList);
  // The size is asked from the instance through its own function, since the number of skills is
  // known only at run time. Each entry is then built by SkillView, which turns a null skill into a
  // JSON null.
  v.DerivedList(
      "skills", [](M& m) { return m.skills.size(); }, [](M& m, size_t i) { return SkillView(m.skills[i]); });
  v.DerivedList(
      "moves", [](M& m) { return m.moves.size(); }, [](M& m, size_t i) { return MoveRowView(m.moves[i]); });
}
