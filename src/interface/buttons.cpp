// The button dispatcher: a click's object name is its command.
#include "interface/buttons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/economy_tables.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/achievements_page.h"
#include "interface/announcer.h"
#include "interface/challenge_manager.h"
#include "interface/feedback.h"
#include "interface/game_settings.h"
#include "interface/settings_panel.h"
#include "interface/save_page.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "interface/update_notice.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "record/palette.h"
#include "record/save_manager.h"
#include "services/plugins_manager.h"

namespace {

// Dereferenced without a check: the commands here need a living UIManager.
UIManager& Ui() { return *UIManager::instance; }

// Leaves the selected tab as the caller has set it, whether its panel was just opened or closed.
void ResetOtherTabs(int selected) {
  auto& tabs = Ui().menuButtons;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    if (i != selected) SetTabLook(tabs[i], false);
}

// Only hides the hint. The Tutorial_1 preference is written by CheckTutorialAsset, after a
// purchase was tried.
void HideTutorialHint() {
  platform::GameObject* hint = Ui().tutorialAssets[tutorial_asset::firstUpgrade];
  if (hint->activeInHierarchy()) hint->SetActive(false);
}

bool HandstandAtOne() { return SaveManager::data->handstandLevel == 1; }

// One press with the buy amount: as many single purchases as it asks for, each by the rules of a
// single press, while the game runs and `panel` stays shown, stopping at the first one refused
// (the one that leaves the record's `level` as it was).
void BuyRepeatedly(int panel, int32_t SaveGameData::*level, void (XPManager::*buy)(int32_t), int32_t number) {
  // The clock and the panel are tested again before each purchase, so the run ends as soon as one
  // of them changes. With a buy amount of 10 and the third purchase refused, two are bought and
  // the unchanged level ends the loop.
  const platform::Scene& s = Ui().scene();
  const int32_t presses = GameSettings::PurchasesPerPress();
  for (int32_t i = 0; i < presses && s.time.timeScale >= 1 && Ui().Shown(panel); ++i) {
    const int32_t before = SaveManager::data->*level;
    (XPManager::instance->*buy)(number);
    if (SaveManager::data->*level == before) break;
  }
}

// The Upgrades tab: opens its panel (with the first-upgrade hint while the Handstand is at level 1)
// or closes it; the skills and boosts panels close.
void ToggleUpgrades() {
  UIManager& ui = Ui();
  if (!ui.Shown(panel::upgrades)) {
    ui.tutorialAssets[tutorial_asset::firstUpgrade]->SetActive(HandstandAtOne());
    ui.SetAlpha(panel::upgrades, 1);
    SetTabLook(ui.menuButtons[menu_button::upgrades], true);
  } else {
    ui.SetAlpha(panel::upgrades, 0);
    SetTabLook(ui.menuButtons[menu_button::upgrades], false);
    HideTutorialHint();
  }
  // From here on both cases are alike: the other tabs and panels close whether this one was opened
  // or closed. DisplayBoostPanel(false) also makes the move buttons clickable again.
  ResetOtherTabs(menu_button::upgrades);
  ui.DisplaySkillsPanel(false);
  ui.DisplayBoostPanel(false);
}

// The Skills tab: opens or closes the skills panel; the upgrades and boosts panels close.
void ToggleSkills() {
  UIManager& ui = Ui();
  ui.SetAlpha(panel::upgrades, 0);
  // Read once before the panel changes, because the tab's look below needs the same answer.
  const bool opening = !ui.Shown(panel::skills);
  ui.DisplaySkillsPanel(opening);
  SetTabLook(ui.menuButtons[menu_button::skills], opening);
  ResetOtherTabs(menu_button::skills);
  ui.DisplayBoostPanel(false);
  HideTutorialHint();
}

// The alpha is set here because DisplayBoostPanel(true) only blocks the move buttons and repaints
// the boost buttons. Shared by the Boosts tab and the gem reward.
void OpenBoostsPanel() {
  UIManager& ui = Ui();
  ui.SetAlpha(panel::boosts, 1);
  SetTabLook(ui.menuButtons[menu_button::boosts], true);
  ui.DisplayBoostPanel(true);
}

// The Boosts tab: opens or closes the boosts panel; the upgrades and skills panels close.
void ToggleBoosts() {
  UIManager& ui = Ui();
  ui.SetAlpha(panel::upgrades, 0);
  if (!ui.Shown(panel::boosts)) {
    OpenBoostsPanel();
  } else {
    // Hides the panel without DisplayBoostPanel(false), so the move buttons stay unclickable until
    // the Upgrades or Skills tab makes that call. The upgrades panel is closed by then, and its
    // tab is the way back to it.
    ui.SetAlpha(panel::boosts, 0);
    SetTabLook(ui.menuButtons[menu_button::boosts], false);
  }
  ResetOtherTabs(menu_button::boosts);
  ui.DisplaySkillsPanel(false);
  HideTutorialHint();
}

// The gem reward's button: credits the gems, resumes the game and toggles the boosts panel, where
// they are spent; the reward panel closes.
void CollectReward(platform::Scene& scene) {
  UIManager& ui = Ui();
  // Credited before the boosts panel opens, since CheckBoostButtons lights its buttons by the gem
  // balance.
  CurrencyManager::instance->AddCurrency(ui.rewardCount);
  scene.time.timeScale = 1;
  ui.SetAlpha(panel::upgrades, 0);
  if (!ui.Shown(panel::boosts)) {
    OpenBoostsPanel();
  } else {
    ui.SetAlpha(panel::boosts, 0);
    ui.menuButtons[menu_button::boosts]->color = palette::kTabUnselected;  // the marker is left as it is
  }
  ResetOtherTabs(menu_button::boosts);
  ui.DisplaySkillsPanel(false);
  ui.SetActive(panel::gemReward, false);
}

// The character selection's confirm button: after the skin tone it shows the outfit colours;
// after the outfit it keeps the gymnast, saves and opens the main screen.
void ConfirmSelection(platform::Scene&) {
  UIManager& ui = Ui();
  SaveGameData& d = *SaveManager::data;
  platform::GameObject* slider = ui.characterSelectAssets[char_select_asset::skinSlider];
  // The slider's own visibility tells which step this press confirms; no other state is kept. The
  // first step hides it and returns, so the next press falls through to the outfit.
  if (slider->activeInHierarchy()) {
    ui.characterSelectAssets[char_select_asset::sliderCaptions]->SetActive(false);
    slider->SetActive(false);
    const platform::Slider* s = slider->GetComponentInChildren<platform::Slider>();
    // The skin tone is kept within 0 to 0.7: a slider at 0.9 gives 0.7, and a missing slider gives
    // 0.
    d.skinColor = std::clamp(s ? s->value : 0.f, 0.f, 0.7f);
    if (auto* title = ui.characterSelectAssets[char_select_asset::title]->GetComponentInChildren<platform::Text>())
      title->text = "Select Outfit Color";
    ui.characterSelectAssets[char_select_asset::outfitPicker]->SetActive(true);
    return;
  }
  platform::GameObject* outfit = ui.characterSelectAssets[char_select_asset::outfitPicker];
  if (const platform::ColorPicker* picker = outfit->GetComponentInChildren<platform::ColorPicker>())
    d.outfitColor = picker->color;
  // Saved once both choices are in the record, before the gymnast is activated and the main screen
  // opens.
  SaveManager::SaveGameData();
  AnimationManager::instance->ActivatePlayer();
  GameSceneManager::instance->gameState = GameState::idle;
  ui.rewardTimer = 60;
  ui.canCountDown = true;
  ui.SetActive(panel::topBar, true);
  ui.SetActive(panel::controls, true);
  ui.SetActive(panel::upgrades, true);
  XPManager::instance->CheckCostButtons();
  ui.SetActive(panel::characterSelection, false);
  ui.CheckArrow(upgrade_arrow::boosts);
  ui.tutorialAssets[tutorial_asset::firstUpgrade]->SetActive(HandstandAtOne());
}

void ShowSettingsPage(int page) {
  if (SettingsPanel::instance) SettingsPanel::instance->ShowPage(page);
}

// Runs an action of the Save page, when there is one.
template <void (SavePage::*action)()>
void OnSavePage(platform::Scene&) {
  // The action is a template argument, so each one becomes a plain function whose address fits the
  // command table.
  if (SavePage::instance) (SavePage::instance->*action)();
}

// Commands that run on every click, paused or not.
constexpr std::pair<std::string_view, void (*)(platform::Scene&)> kGeneralCommands[] = {
    {"Button_Upgrades", [](platform::Scene&) { if (!Ui().Active(panel::tournament)) ToggleUpgrades(); }},
    {"Button_Skills",
     [](platform::Scene&) {
       if (!Ui().Active(panel::tournament) && !Ui().Active(panel::offlineEarnings) && Ui().canToggleDisplay)
         ToggleSkills();
     }},
    {"Button_Boosts", [](platform::Scene&) { if (!Ui().Active(panel::tournament)) ToggleBoosts(); }},
    {"Button_CollectReward", CollectReward},
    {"Button_CollectOfflineXP",
     [](platform::Scene&) {
       OfflineManagement* offline = OfflineManagement::instance;
       XPManager::instance->AddXP(offline->offlineXP, true);
       // Cleared once credited, so a second click adds nothing.
       offline->offlineXP = 0;
       Ui().CloseOfflineRewardMessage();
     }},
    {"Button_Video",
     [](platform::Scene&) {
       PluginsManager* plugins = PluginsManager::instance;
       // The award is set before the video is requested, from the gems counted in this session.
       plugins->gemsToAward = plugins->currentGemsInSession;
       plugins->AttemptToPlayRewardedVideo("HomeScreen");
     }},
    {"Button_Bonus",
     [](platform::Scene&) {
       GameSceneManager::instance->Prestige();
       // Twice the gems of the run, so 30 become 60. The saturating sum stops at the type's limit
       // where a plain one could overflow.
       PluginsManager::instance->gemsToAward = num::SaturatingAdd(CurrencyManager::instance->currentCurrency, CurrencyManager::instance->currentCurrency);
       PluginsManager::instance->AttemptToPlayRewardedVideo("PrestigeMenu");
     }},
    {"Button_SkipBonus",
     [](platform::Scene&) {
       // Without the video the gems are credited once, straight to the account.
       CurrencyManager::instance->AddCurrency(CurrencyManager::instance->currentCurrency);
       GameSceneManager::instance->Prestige();
     }},
    {"Button_Prestige",
     [](platform::Scene& s) {
       // Ignored while the game is paused, although general commands as such also run then.
       if (s.time.timeScale >= 1) GameSceneManager::instance->DisplayPrestigeNotification(false);
     }},
    {"Button_Prestige_Yes", [](platform::Scene&) { GameSceneManager::instance->ResetByPrestige(); }},
    {"Button_Prestige_No", [](platform::Scene&) { Ui().DisplayPrestige(false, false); }},
    {"Button_CloseRewardNotification",
     [](platform::Scene& s) {
       s.time.timeScale = 1;
       Ui().SetActive(panel::rewardNotification, false);
     }},
    {"Button_Yes_Notify",
     [](platform::Scene& s) {
       s.services.app->OpenURL("market://details?id=" + s.services.app->PackageIdentifier());
     }},
    {"Button_No_Notify", [](platform::Scene&) { Ui().SetActive(panel::ratePrompt, false); }},
    {"Button_ConfirmSelection", ConfirmSelection},
    {"Button_Settings", [](platform::Scene&) { if (SettingsPanel::instance) SettingsPanel::instance->Toggle(); }},
    {"Button_Settings_Close", [](platform::Scene&) { if (SettingsPanel::instance) SettingsPanel::instance->Close(); }},
    {"Button_SettingsTab_Settings", [](platform::Scene&) { ShowSettingsPage(settings_page::settings); }},
    {"Button_SettingsTab_Statistics", [](platform::Scene&) { ShowSettingsPage(settings_page::statistics); }},
    {"Button_SettingsTab_Save", [](platform::Scene&) { ShowSettingsPage(settings_page::save); }},
    {"Button_SettingsTab_Achievements", [](platform::Scene&) { ShowSettingsPage(settings_page::achievements); }},
    {"Button_Save_Copy", OnSavePage<&SavePage::Copy>},
    {"Button_Save_File", OnSavePage<&SavePage::SaveToFile>},
    {"Button_Save_Paste", OnSavePage<&SavePage::Paste>},
    {"Button_Reset", OnSavePage<&SavePage::Reset>},
    {"Button_Save_Confirm", OnSavePage<&SavePage::Confirm>},
    {"Button_Save_Cancel", OnSavePage<&SavePage::Cancel>},
    {"Button_Update", UpdateNotice::Take},
    {"Button_Challenges", [](platform::Scene&) { if (ChallengeManager::instance) ChallengeManager::instance->Open(); }},
    {"Button_Challenges_Close", [](platform::Scene&) { if (ChallengeManager::instance) ChallengeManager::instance->Close(); }},
    {"Button_Challenge_Start", [](platform::Scene&) { if (ChallengeManager::instance) ChallengeManager::instance->Begin(); }},
    {"Button_Challenge_Abandon", [](platform::Scene&) { if (ChallengeManager::instance) ChallengeManager::instance->Abandon(); }},
};

}  // namespace

// The tab's first child, if it has one, is its marker and shows only while the tab is selected.
void SetTabLook(platform::Sprite* tab, bool selected) {
  tab->color = selected ? palette::kTabSelected : palette::kTabUnselected;
  if (tab->transform().childCount() > 0) tab->transform().GetChild(0)->gameObject->SetActive(selected);
}

const std::map<std::string_view, ButtonCommand>& ButtonCommands() {
  // Built on the first call and unchanged afterwards, so pointers into it stay valid. The keys are
  // views, so the names they point at must live as long as the map. emplace keeps the earlier
  // entry if two buttons share a name.
  static const std::map<std::string_view, ButtonCommand> commands = [] {
    using Kind = ButtonCommand::Kind;
    std::map<std::string_view, ButtonCommand> table;
    for (const MoveInfo& m : Moves()) table.emplace(m.button, ButtonCommand{Kind::upgrade, m.moveNum});
    for (const SkillInfo& k : Skills()) table.emplace(k.button, ButtonCommand{Kind::skill, k.skillNum});
    for (const BoostInfo& b : Boosts()) table.emplace(b.button, ButtonCommand{Kind::boost, b.boostNum});
    for (const auto& [name, run] : kGeneralCommands) table.emplace(name, ButtonCommand{Kind::general, 0, run});
    const auto controls = SettingControls();
    // A setting's number is its index in SettingControls(), counted from 0, and looks and
    // challenges use their row in the same way. Moves, skills and boosts carry the number from
    // their own table.
    for (int i = 0; i < static_cast<int>(controls.size()); ++i)
      table.emplace(controls[i].button, ButtonCommand{Kind::setting, i});
    // The buttons named after a row of the looks or the challenges; reserved, the names stay in place.
    static std::vector<std::string> names;
    // The count must cover every call of named below: growing past it would move the strings and
    // leave the map's keys pointing at freed memory. A further group of named buttons has to be
    // added here too.
    names.reserve(kLookCount + kChallengeCount);
    auto named = [&](std::string name, Kind kind, int row) {
      table.emplace(std::string_view(names.emplace_back(std::move(name))), ButtonCommand{kind, row});
    };
    for (int i = 0; i < kLookCount; ++i) named(LookButtonName(kLooks[i]), Kind::look, i);
    for (int i = 0; i < kChallengeCount; ++i) named(ChallengeButtonName(kChallenges[i]), Kind::challenge, i);
    return table;
  }();
  return commands;
}

// Needs the exact object name and returns null for an object that is no command.
const ButtonCommand* FindButtonCommand(std::string_view objectName) {
  const auto& commands = ButtonCommands();
  const auto it = commands.find(objectName);
  return it == commands.end() ? nullptr : &it->second;
}

void Buttons::Awake() {
  // The handler holds this component's address, so it must not be called after the component is
  // gone. An object without a Button gets no handler.
  if (auto* button = gameObject->GetComponent<platform::Button>()) button->onClick.push_back([this] { OnClick(); });
}

// Runs after each press on a move, even a refused one. While the hint is visible it stores that it
// has served and hides it; otherwise it changes nothing.
void Buttons::CheckTutorialAsset() {
  UIManager& ui = Ui();
  if (!ui.tutorialAssets[tutorial_asset::firstUpgrade]->activeInHierarchy()) return;
  ui.scene().services.prefs->SetInt("Tutorial_1", 1);
  ui.tutorialAssets[tutorial_asset::firstUpgrade]->SetActive(false);
}

// Notes balances, levels and income, lets Dispatch act and then compares, because the purchase
// calls report no result. What is noted must be read before Dispatch, or every difference would be
// zero. Without a Feedback instance the press still takes effect, but is neither shown nor
// announced.
void Buttons::OnClick() {
  SaveGameData& d = *SaveManager::data;
  const int64_t energy = d.currentEnergy;
  const int32_t gems = d.currency;
  const int64_t baseRate = OfflineManagement::OfflineBaseRate();
  // A skill's levels before the press: one press may buy several.
  const ButtonCommand* pressed = FindButtonCommand(gameObject->name);
  const SkillInfo* skill = pressed && pressed->kind == ButtonCommand::Kind::skill ? FindSkill(pressed->number) : nullptr;
  const int32_t skillLevel = skill ? d.*skill->level : 0;
  const MoveInfo* move =
      pressed && pressed->kind == ButtonCommand::Kind::upgrade ? FindMove(pressed->number) : nullptr;
  const int32_t moveLevel = move ? d.*move->level : 0;
  // Noted so that a press that unlocks the move is not announced as a purchase as well.
  const bool moveLocked = move && move->unlockFlag && !(d.*move->unlockFlag);
  const ButtonCommand* command = Dispatch();
  Feedback* fx = Feedback::instance;
  if (!fx) return;
  // Looks, challenges and purchases whose panel is closed also end here, because Dispatch leaves
  // purchaseTried_ false for them.
  if (!command || command->kind == ButtonCommand::Kind::general || command->kind == ButtonCommand::Kind::setting ||
      !purchaseTried_) {
    fx->Pressed(gameObject);
    return;
  }
  // A purchase spends energy or gems; a press that spent nothing was refused.
  if (d.currentEnergy >= energy && d.currency >= gems) {
    fx->Refused(gameObject);
    return;
  }
  // Said in words too; an unlock has its own sentence.
  if (move && !(moveLocked && d.*move->unlockFlag))
    Announcer::Purchased(move->displayName, d.*move->level, d.*move->level - moveLevel);
  // Reports the levels gained by the whole press: from 12 to 22 is one announcement of 10 levels.
  if (skill) Announcer::Purchased(skill->displayName, d.*skill->level, d.*skill->level - skillLevel);
  // Stays for a move that did not raise the income, such as one bought without a gain in the base
  // rate.
  std::string text = "+1";
  if (command->kind == ButtonCommand::Kind::upgrade && command->number == 0) {
    text = "+1%";  // one more percent of hold power
  } else if (command->kind == ButtonCommand::Kind::upgrade) {
    // The label shows what the press added to the base income: a rate going from 1,200 to 1,350
    // shows 150 in the player's number style.
    const int64_t gain = OfflineManagement::OfflineBaseRate() - baseRate;
    if (gain > 0) text = "+" + Ui().ValueFormat(gain);
  } else if (skill) {
    text = "+" + std::to_string(d.*skill->level - skillLevel);
  } else if (command->kind == ButtonCommand::Kind::boost) {
    if (const BoostEconomy* e = FindBoostEconomy(command->number)) {
      // Boost 1 holds a whole factor, the others only the added share: 1.5 for boost 1 and 0.5 for
      // another would both show +50%. Rounding comes before the cast, which would cut a product
      // just below a whole number down by one percent.
      const float term = e->boostNum == 1 ? e->incomeTerm - 1 : e->incomeTerm;
      text = "+" + std::to_string(static_cast<int>(std::lround(term * 100))) + "%";
    }
  }
  fx->Purchased(gameObject, text);
}

// Works in stages: purchases in a shown panel first, then boosts and everything else. Returns the
// command even if it did nothing; purchaseTried_ tells OnClick whether a purchase was attempted.
const ButtonCommand* Buttons::Dispatch() {
  platform::Scene& s = scene();
  const ButtonCommand* command = FindButtonCommand(gameObject->name);
  using Kind = ButtonCommand::Kind;
  UIManager& ui = Ui();
  // Read once for both panel stages; BuyRepeatedly checks the clock again for each purchase.
  const bool running = s.time.timeScale >= 1;
  // Cleared on every press, since OnClick reads it afterwards and would otherwise see the result
  // of the press before.
  purchaseTried_ = false;

  // Stage 1: the upgrades panel. A press on a move makes as many purchases as the buy amount
  // asks for (BuyRepeatedly). Hold power, bought with gems, is one level a press.
  if (running && ui.Shown(panel::upgrades)) {
    if (command && command->kind == Kind::upgrade) {
      purchaseTried_ = true;
      if (command->number == 0) {
        CurrencyManager::instance->UpgradeHold();
        CheckTutorialAsset();
      } else {
        // FindMove is not checked for null because the number came from the move table itself. The
        // level passed here is the one BuyRepeatedly watches to notice a refusal.
        BuyRepeatedly(panel::upgrades, FindMove(command->number)->level, &XPManager::UpgradeMove, command->number);
        CheckTutorialAsset();
      }
    }
    // Stands outside the test for a move, so any button pressed while the upgrades panel is shown
    // gives the haptic.
    PluginsManager::instance->TriggerHaptic(platform::HapticKind::Selection);
  }
  // Stage 2: the skills panel, with the buy amount too.
  if (running && ui.Shown(panel::skills)) {
    if (command && command->kind == Kind::skill) {
      purchaseTried_ = true;
      BuyRepeatedly(panel::skills, FindSkill(command->number)->level, &XPManager::UpgradeSkill, command->number);
    }
  }
  // Stage 3: boosts and general commands.
  if (!command) return nullptr;
  // Move and skill commands match none of these branches: they were handled above or are ignored
  // because their panel is closed or the game paused. A boost is tested for neither here; BuyBoost
  // applies its own conditions.
  if (command->kind == Kind::boost) {
    purchaseTried_ = true;
    XPManager::instance->BuyBoost(command->number);
  } else if (command->kind == Kind::general) {
    // The click is cued before the command runs, so it comes ahead of sounds the command may cue
    // itself.
    SoundCues::Cue(platform::Sound::Click);  // tabs and dialog buttons; purchases have their own
    command->run(s);
  } else if (command->kind == Kind::setting) {
    SoundCues::Cue(platform::Sound::Click);
    SettingsPanel::Press(command->number);
  } else if (command->kind == Kind::look) {
    SoundCues::Cue(platform::Sound::Click);
    if (AchievementsPage::instance) AchievementsPage::instance->Choose(command->number);
  } else if (command->kind == Kind::challenge) {
    SoundCues::Cue(platform::Sound::Click);
    if (ChallengeManager::instance) ChallengeManager::instance->Pick(command->number);
  }
  return command;
}
