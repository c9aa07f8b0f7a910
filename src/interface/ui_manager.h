#pragma once
// The main screen's manager: every panel, label, button sprite and hint of the screen, and the
// operations that show them. Defined across the files of this folder by topic.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/price_tag.h"
#include "interface/ui_slots.h"
#include "platform/components.h"
#include "platform/ui.h"

namespace platform {
class ScrollView;
}
class ProgressBar_Tournament;
class Skill;
class UI_Move;

class UIManager : public platform::Component {
 public:
  static UIManager* instance;

  // Lists the fields tools read and set by name (ui_manager_fields.cpp).
  static void Describe(platform::FieldVisitor<UIManager>& v);

  platform::Text* sceneTitleLabel = nullptr;
  std::vector<platform::Text*> skillNameLabels;  // 17, index moveNum - 1
  std::vector<platform::Text*> skillLabels;      // 18, index moveNum: [0] hold power, else earnings
  std::vector<platform::Text*> upgradeLabels;    // 18, index moveNum; parents are the upgrade buttons
  std::vector<platform::Sprite*> upgradeButtons; // 18, index moveNum
  std::vector<PriceTag> priceTags;               // 18, index moveNum: the moves' upgradeLabels with their icon and badge
  ProgressBar_Tournament* tournamentProgressBar = nullptr;
  platform::Text* awayText = nullptr;
  platform::Text* rewardText = nullptr;
  platform::Text* prestigeLabel = nullptr;
  std::vector<platform::GameObject*> prestigeButtons;  // [0] yes, [1] no, [2] main-screen button
  std::vector<platform::Sprite*> boostButtons;         // index boost - 1
  platform::GameObject* floor = nullptr;
  std::vector<platform::GameObject*> activeTournamentUI;  // 4
  bool canToggleDisplay = true;
  std::vector<platform::Sprite*> menuButtons;  // [0] upgrades, [1] skills, [2] boosts tab
  std::array<platform::Panel*, panel::count> panels{};  // by panel:: slot; empty slots are null
  platform::Camera* uiCam = nullptr;
  std::vector<platform::GameObject*> charSelectCharacters;
  std::vector<platform::GameObject*> characterSelectAssets;  // 5
  std::vector<platform::Text*> rewardLabels;                 // 2
  int32_t rewardCount = 0;
  float rewardTimer = 0;
  bool canCountDown = false;
  platform::Text* mainVideoRewardLabel = nullptr;
  std::vector<platform::GameObject*> upgradeArrows;  // 3
  std::vector<platform::Sprite*> skillPointers;      // 16, index moveNum - 2
  std::vector<platform::Text*> skillUnlockText;      // 2
  std::vector<platform::GameObject*> tutorialAssets; // 2
  platform::Text* cashOverTimeLabel = nullptr;
  platform::Text* nextUnlockLabel = nullptr;     // the top bar's line of what the next unlock needs
  std::vector<platform::Text*> moveLevelLabels;  // 17, index moveNum - 1
  std::vector<Skill*> skills;                    // 7, SkillType order
  std::vector<UI_Move*> moves;                   // 16, index moveNum - 2
  platform::ScrollView* upgradeList = nullptr;   // the upgrades panel's rows
  platform::ScrollView* skillList = nullptr;     // the skills panel's rows

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- main screen and panels ----
  // Once per second of play: shows the rate, credits it, saves, refreshes labels and buttons.
  void DisplayEnergyCostsAndEarnings();
  // Opens the offline-earnings message.
  void DisplayOfflineReward(int64_t reward);
  // Closes it and resumes the game.
  void CloseOfflineRewardMessage();
  // Opens the gem-reward panel offering `currencyAmount` gems and pauses the game.
  void DisplayReward(const std::string& message, int32_t currencyAmount);
  // Switches to the tournament panel (display true) or back to the main screen.
  void DisplayPrestige(bool display, bool tournament);
  // Offers a prestige once per tier 0..3 when the tier's conditions hold.
  void NotifyPrestige(int32_t currentLevel);
  // The only formatter of energy amounts shown to the player, in the player's number style.
  std::string ValueFormat(int64_t num) const;

  // ---- upgrade and skill panels ----
  void SetSkillNames();
  void SetMoveLevelText();
  // The top bar's line under the level bar: the next move to unlock and the first of its
  // conditions still to meet ("Next: Cartwheel at Handstand Roll Level 20").
  void SetNextUnlockText();
  // Re-evaluates hint arrow 0, 1 or 2.
  void CheckArrow(int32_t num);
  void DisplaySkillsPanel(bool display);
  // Announces a newly unlocked move (fade in, hold 5 s, fade out, interstitial check).
  void DisplaySkillUnlockNotification(int32_t moveNum);

  // ---- boosts panel ----
  void CheckBoostButtons();
  void DisplayBoostPanel(bool display);

  // ---- character selection ----
  // Picks the model (one of charSelectCharacters) as a tap on it does, once: false when it is
  // not one of them or was picked already.
  bool PickCharacter(platform::GameObject* model);
  // The selection sequence for the picked model's root.
  platform::Task SelectCharacter(platform::Transform* character);
  void SetSkinColor(float val);
  void SetOutfitColor(const platform::Color& color);

  // Whether a tab panel is shown (alpha at least 1).
  bool Shown(int panel) const;
  // Whether an activation panel is active in the scene.
  bool Active(int panel) const;
  void SetActive(int panel, bool active);
  void SetAlpha(int panel, float alpha);
  // Switches the hit shapes of the move buttons (the upgrade labels' parents) on or off.
  void SetUpgradeButtonsClickable(bool clickable);

 private:
  platform::Task ToggleDebounce();
  platform::Task UnlockNotification(int32_t moveNum);
  platform::CoroutineId notificationSequence = 0;
};
