#pragma once
// The names of the fixed slots of UIManager's widget arrays (`panels[panel::prestige]`): the numbers are
// the slots every scene fills and every manager reads; code names them, never writes them.

// UIManager::panels.
namespace panel {
inline constexpr int topBar = 0;              // main screen, first always-on panel
inline constexpr int controls = 1;            // main screen, second always-on panel
inline constexpr int upgrades = 2;            // tab panel (alpha), also activated
inline constexpr int skills = 3;              // tab panel (alpha)
inline constexpr int boosts = 4;              // tab panel (alpha)
inline constexpr int startHint = 5;           // hidden on entering a tournament
inline constexpr int offlineEarnings = 6;     // the offline-earnings message
inline constexpr int characterSelection = 7;
inline constexpr int prestige = 8;            // the prestige dialog
inline constexpr int tournament = 9;
inline constexpr int gemReward = 10;
inline constexpr int rewardNotification = 11; // shown when no rewarded video could be played
inline constexpr int newMove = 12;            // the new-move notification
inline constexpr int settings = 13;           // the gear's panel: Settings, Statistics, Save, Achievements
inline constexpr int challenges = 14;         // the list of challenges, over the gear's panel
inline constexpr int ratePrompt = 15;
inline constexpr int count = 16;              // the array's size
}  // namespace panel

// UIManager::menuButtons, the main-screen tabs.
namespace menu_button {
inline constexpr int upgrades = 0;
inline constexpr int skills = 1;
inline constexpr int boosts = 2;
}  // namespace menu_button

// UIManager::upgradeArrows, the hint arrows at the tabs.
namespace upgrade_arrow {
inline constexpr int upgrades = 0;
inline constexpr int skills = 1;
inline constexpr int boosts = 2;
}  // namespace upgrade_arrow

// UIManager::prestigeButtons.
namespace prestige_button {
inline constexpr int yes = 0;         // the prestige dialog's confirm button
inline constexpr int no = 1;          // its decline button
inline constexpr int mainScreen = 2;  // the main screen's prestige button
}  // namespace prestige_button

// UIManager::activeTournamentUI.
namespace tournament_ui {
inline constexpr int running = 0;      // the display from the opening to the celebration
inline constexpr int bonusCard = 1;    // the after-tournament bonus offer ...
inline constexpr int bonusButton = 2;  // ... and its button
inline constexpr int skipBonus = 3;    // the offer's skip button
}  // namespace tournament_ui

// UIManager::characterSelectAssets, the character-selection controls.
namespace char_select_asset {
inline constexpr int bottomBar = 0;  // holds the confirm button
inline constexpr int skinSlider = 1;
inline constexpr int title = 2;
inline constexpr int outfitPicker = 3;
inline constexpr int sliderCaptions = 4;
}  // namespace char_select_asset

// UIManager::tutorialAssets.
namespace tutorial_asset {
inline constexpr int startHint = 0;     // "Tap and hold to perform!"
inline constexpr int firstUpgrade = 1;  // the pointer at the first upgrade button
}  // namespace tutorial_asset

// UIManager::rewardLabels, on the gem-reward panel.
namespace reward_label {
inline constexpr int message = 0;
inline constexpr int amount = 1;
}  // namespace reward_label

// UIManager::skillUnlockText, on the new-move notification.
namespace skill_unlock_text {
inline constexpr int heading = 0;
inline constexpr int moveName = 1;
}  // namespace skill_unlock_text
