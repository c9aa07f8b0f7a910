/*
 * Paints the achievement rows and look swatches from the record and the side store, and handles a
 * press on a look. Refresh does all the painting and restarts the one-second timer, whether it was
 * called by the timer, by the page being enabled or by Choose. Choose changes only the stored look
 * and then repaints, so the page keeps no copy of the choice.
 */
#include "interface/achievements_page.h"

#include "interface/achievement_tracker.h"
#include "performance/animation_manager.h"
#include "platform/scene.h"
#include "record/palette.h"
#include "record/save_manager.h"

AchievementsPage* AchievementsPage::instance = nullptr;

std::string LookButtonName(const Look& look) { return "Button_Look_" + std::string(look.id); }

void AchievementsPage::Awake() { instance = this; }

void AchievementsPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AchievementsPage::Update() {
  sinceRefresh_ += scene().time.unscaledDeltaTime;
  if (sinceRefresh_ >= 1) Refresh();
}

std::vector<const Achievement*> AchievementsPage::Ordered(const SideStoreData& side) {
  std::vector<const Achievement*> order;
  // Two passes over the table, unlocked first, keep the table order inside each group.
  for (bool unlocked : {true, false})
    for (const Achievement& a : Achievements())
      if (IsUnlocked(a, side) == unlocked) order.push_back(&a);
  return order;
}

void AchievementsPage::Refresh() {
  sinceRefresh_ = 0;
  if (!SideStore::instance || !SaveManager::data) return;
  const AchievementFacts facts = AchievementTracker::Facts();
  const std::vector<const Achievement*> order = Ordered(facts.side);
  size_t unlocked = 0;
  // Stops at the shorter of the two lists. The unlocked are counted here as well, so the summary
  // needs a row for each of them.
  for (size_t i = 0; i < order.size() && i < rows.size(); ++i) {
    const Achievement& a = *order[i];
    const bool done = IsUnlocked(a, facts.side);
    unlocked += done;
    std::string line = done ? GoalTextOf(a) : ProgressText(a, facts);
    if (a.look > 0) (line += ", look: ") += kLooks[a.look].name;
    rows[i].name->text = NameOf(a);
    rows[i].name->color = done ? palette::kGold : palette::kWhite;
    rows[i].progress->text = line;
    rows[i].mark->shape = done ? "check" : "lock";
    rows[i].mark->color = done ? palette::kGold : palette::kTextMuted;
  }
  if (summary) summary->text = std::to_string(unlocked) + " of " + std::to_string(order.size()) + " unlocked";
  const int worn = WornLook(facts.side);
  if (!swatches.empty()) swatches[0].button->color = facts.record.outfitColor;  // the player's own
  for (size_t i = 0; i < swatches.size(); ++i) {
    const bool open = IsLookUnlocked(static_cast<int>(i), facts.side);
    if (swatches[i].lock) swatches[i].lock->SetActive(!open);
    if (swatches[i].worn) swatches[i].worn->SetActive(static_cast<int>(i) == worn);
  }
  if (lookName) (lookName->text = "Wearing: ") += kLooks[worn].name;
}

void AchievementsPage::Choose(int look) {
  if (look < 0 || look >= kLookCount || !SideStore::instance) return;
  const SideStoreData& side = SideStore::instance->data();
  if (!IsLookUnlocked(look, side)) {
    // Refresh writes the worn look's name into the same label, so it runs before the hint. The
    // hint then stays until the next timed Refresh, about a second later.
    Refresh();
    const Achievement* a = RewardOf(look);
    if (lookName && a) ((lookName->text = kLooks[look].name) += ": ") += GoalTextOf(*a);
    return;
  }
  SideStore::Set(kChosenLook, look);
  if (AnimationManager::instance) AnimationManager::instance->DressGymnast();
  Refresh();
}
