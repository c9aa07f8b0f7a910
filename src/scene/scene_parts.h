#pragma once
// What the topic builders of the scene share: the scene, its managers and the interface root.
// Each builder creates its objects and fills the manager fields that point at them.
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class AchievementTracker;
class AnimationManager;
class ChallengeManager;
class CurrencyManager;
class Feedback;
class GameSceneManager;
class OfflineManagement;
class PluginsManager;
struct PriceTag;
class PowerManager;
class SaveManager;
class SettingsPanel;
class SoundCues;
class UIManager;
class XPManager;

struct SceneParts {
  explicit SceneParts(platform::Scene& s) : scene(s) {}
  platform::Scene& scene;
  SaveManager* save = nullptr;
  XPManager* xp = nullptr;
  CurrencyManager* currency = nullptr;
  UIManager* ui = nullptr;
  AnimationManager* anim = nullptr;
  PowerManager* power = nullptr;
  GameSceneManager* stage = nullptr;
  OfflineManagement* offline = nullptr;
  PluginsManager* plugins = nullptr;
  SoundCues* sound = nullptr;
  SettingsPanel* settingsPanel = nullptr;
  AchievementTracker* achievements = nullptr;
  ChallengeManager* challenges = nullptr;

  platform::Camera* mainCamera = nullptr;  // also the camera of the character pick
  platform::GameObject* canvas = nullptr;  // the interface root
  platform::GameObject* characterStage = nullptr;  // the 3D models of the character selection
  Feedback* feedback = nullptr;  // the rising texts' layer (BuildFeedback)
  // What stands over the 3D view where the texts rising from the gymnast must not go (the meter's
  // caption, the boost badges, the new-move banner), as the builders make it; handed to `feedback`
  // once the interface is built.
  std::vector<platform::GameObject*> overhead;
};

// The 3D set: camera, floor, equipment, backdrops, competition scenery, gymnasts, the gem pool,
// confetti and the models of the character selection (world.cpp).
void BuildWorld(SceneParts& parts);

// Interface, in drawing order (later ones are drawn and hit on top).
void BuildUpgradesPanel(SceneParts& parts);    // panel::upgrades (upgrades_panel.cpp)
// Fills `tag`, the price of a buy button whose price is `label` (a child of the button), with the
// energy icon beside the price, the badge of the levels a press buys and, in the button's row, the
// wait: a line `waitWidth` wide ending just left of the button, `waitY` above its middle
// (upgrades_panel.cpp).
void BuildPriceTag(SceneParts& parts, platform::Sprite* button, platform::Text* label, PriceTag& tag, float waitY,
                   float waitWidth);
void BuildSkillsPanel(SceneParts& parts);      // panel::skills (skills_panel.cpp)
void BuildBoostsPanel(SceneParts& parts);      // panel::boosts (boosts_panel.cpp)
void BuildTopBar(SceneParts& parts);           // panel::topBar (hud.cpp)
void BuildMainControls(SceneParts& parts);     // panel::controls and panel::startHint: meter, tabs, hints (hud.cpp)
// panel::newMove, rising texts, boost badges and the burnout notice (feedback_layer.cpp); after the
// top bar and controls, under the full-screen panels and the dialogs.
void BuildFeedback(SceneParts& parts);
void BuildTournamentPanel(SceneParts& parts);  // panel::tournament (tournament_panel.cpp)
void BuildCharacterSelect(SceneParts& parts);  // panel::characterSelection (character_select.cpp)
// panel::settings: the gear's card with its Settings, Statistics, Save and Achievements pages
// (settings_panel.cpp)
void BuildSettingsPanel(SceneParts& parts);
// panel::challenges (over the gear's panel), offlineEarnings, prestige, gemReward,
// rewardNotification and ratePrompt (dialogs.cpp)
void BuildDialogs(SceneParts& parts);
void BuildSaveNotice(SceneParts& parts);       // shown while saves fail (save_notice.cpp)
void BuildUpdateNotice(SceneParts& parts);     // shown while a new version waits (update_notice.cpp)
// The pages of the gear's panel share one page space: its origin under the tabs, the centre of
// its first line at kPageTop.
inline constexpr float kPageTop = 640;
// The gear panel's Statistics and Save pages, into the page objects it made (save_pages.cpp), and
// how far below its origin each reaches, for the card around them.
void BuildStatisticsPage(SceneParts& parts, platform::GameObject* page);
void BuildSavePage(SceneParts& parts, platform::GameObject* page);
float StatisticsPageDepth();
float SavePageDepth();
// The gear panel's Achievements page, down to `depth` below its origin, and the banner of an
// unlock (achievements_page.cpp); the banner comes after the feedback layer, under the panels.
void BuildAchievementsPage(SceneParts& parts, platform::GameObject* page, float depth);
void BuildAchievementBanner(SceneParts& parts);
