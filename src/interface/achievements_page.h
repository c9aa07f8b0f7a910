#pragma once
// The Achievements page of the gear's panel: the looks the gymnast may wear, one button each
// (chosen with a press once unlocked), and every achievement, the unlocked first, each locked one
// with its progress ("Buy 100 move levels: 37 / 100"), shown fresh once a second while the page
// is up.
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/ui.h"
#include "record/achievements.h"
#include "record/looks.h"

// The name of a look's button: "Button_Look_" + its id.
std::string LookButtonName(const Look& look);

class AchievementsPage : public platform::Component {
 public:
  static AchievementsPage* instance;

  // Set by the scene: one row per achievement, filled top down in the order shown.
  struct Row {
    platform::Text* name = nullptr;
    platform::Text* progress = nullptr;
    platform::Sprite* mark = nullptr;  // a check once unlocked, a lock before
  };
  std::vector<Row> rows;
  // Set by the scene: one per look, in kLooks order.
  struct Swatch {
    platform::Sprite* button = nullptr;
    platform::GameObject* lock = nullptr;   // shown while the look is locked
    platform::GameObject* worn = nullptr;   // shown on the look worn
  };
  std::vector<Swatch> swatches;
  platform::Text* summary = nullptr;  // "12 of 47 unlocked"
  platform::Text* lookName = nullptr;  // the worn look's name, or how to earn a locked one pressed

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override { Refresh(); }
  void Update() override;
  // Writes every row and swatch.
  void Refresh();

  // A look's button: wears look `look` when it may be worn; for a locked one, says what earns it.
  void Choose(int look);
  // The achievements in the order the page shows them: the unlocked, then the locked, each in
  // table order.
  static std::vector<const Achievement*> Ordered(const SideStoreData& side);

 private:
  double sinceRefresh_ = 0;
};
