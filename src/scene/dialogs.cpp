// The dialogs: each a card at the screen's centre over a dimmed backdrop that covers the whole
// screen and swallows every click beneath it.
#include <string>

#include "interface/challenge_manager.h"
#include "interface/ui_manager.h"
#include "platform/spread.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;
using widgets::TextStyle;

constexpr float kCardWidth = 900;
constexpr TextStyle kTitleStyle{52, palette::kGold, TextAlign::Center, true};
constexpr TextStyle kBodyStyle{36, palette::kWhite, TextAlign::Center};
constexpr TextStyle kButtonStyle{40, palette::kWhite, TextAlign::Center, true};

// panels[slot]: the dimmed backdrop and a card of `height` with its title; returns the card.
GameObject* Dialog(SceneParts& parts, int slot, const std::string& name, float height, const std::string& title) {
  // The slot is the index under which UIManager finds the panel, so two dialogs sharing one would
  // overwrite each other's entry. The name also prefixes the card and title objects.
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, name, parts.canvas);
  parts.ui->panels[slot] = panel;
  // Made before the card, because what is built later is drawn on top; the other way round the
  // card would be dimmed and its buttons covered.
  widgets::MakeDimBackdrop(s, panel->gameObject);
  GameObject* card = widgets::MakeSprite(s, name + "_Card", panel->gameObject, {{0, 0}, {kCardWidth, height}},
                                         palette::kNavy)
                         ->gameObject;
  card->AddComponent<platform::StretchBox>();  // taller at a larger text size
  // Positions on the card count from its centre, so the title is placed from the height to stay 70
  // below the top edge: a card of 640 puts it at y 250.
  widgets::MakeLabel(s, name + "_Title", card, {{0, height * 0.5f - 70}, {kCardWidth - 60, 64}}, title, kTitleStyle);
  return card;
}

// Adds a text line to a card, 800 wide, which leaves 50 free at each side. The returned label
// matters only where a manager rewrites the text later; callers with fixed text drop it.
platform::Text* Body(SceneParts& parts, GameObject* card, const std::string& name, Vec2 pos, float height,
                     const std::string& text, const TextStyle& style = kBodyStyle) {
  return widgets::MakeLabel(parts.scene, name, card, {pos, {kCardWidth - 100, height}}, text, style);
}

void BuildOfflineEarnings(SceneParts& parts) {
  GameObject* card = Dialog(parts, panel::offlineEarnings, "Panel_OfflineEarnings", 640, "WELCOME BACK!");
  // This label and the reward line below are kept in UIManager, and the zero values are only their
  // initial text.
  parts.ui->awayText = Body(parts, card, "Label_AwayTime", {0, 130}, 90, "You were away for 0 Seconds");
  widgets::MakeSprite(parts.scene, "OfflineEarnings_Icon", card, {{0, 20}, {96, 96}}, palette::kEnergy, "energy");
  parts.ui->rewardText = Body(parts, card, "Label_EnergyEarned", {0, -80}, 70, "Energy Earned: 0",
                              {44, palette::kWhite, TextAlign::Center, true});
  widgets::MakeCaptionButton(parts.scene, "Button_CollectOfflineXP", card, {{0, -220}, {460, 130}}, palette::kBuy,
                             "COLLECT", kButtonStyle);
}

// The buttons stand at local x +150 (accept) and -150 (decline) of the card; the dialog moves the
// accept button to the middle when there is no way to decline.
void BuildPrestige(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  GameObject* card = Dialog(parts, panel::prestige, "Panel_Prestige", 720, "PRESTIGE");
  parts.ui->prestigeLabel =
      Body(parts, card, "Label_Prestige", {0, 60}, 320,
           "Would you like to prestige? Your skills will reset each time you prestige, but moves will cost 10% "
           "less, allowing you to level up faster.",
           {34, palette::kWhite, TextAlign::Center});
  UIManager* ui = parts.ui;
  // The list must have its slots before they are written by index. Only yes and no are filled
  // here, and resize leaves entries that already exist in those three slots untouched.
  ui->prestigeButtons.resize(3);
  ui->prestigeButtons[prestige_button::yes] =
      widgets::MakeCaptionButton(s, "Button_Prestige_Yes", card, {{150, -250}, {260, 130}}, palette::kBuy, "YES",
                                 kButtonStyle)
          ->gameObject;
  ui->prestigeButtons[prestige_button::no] =
      widgets::MakeCaptionButton(s, "Button_Prestige_No", card, {{-150, -250}, {260, 130}}, palette::kRed, "NO",
                                 kButtonStyle)
          ->gameObject;
}

void BuildGemReward(SceneParts& parts) {
  GameObject* card = Dialog(parts, panel::gemReward, "Panel_GemReward", 660, "FREE GEMS!");
  // The order counts, since the labels are told apart only by position: the message first, then
  // the amount.
  parts.ui->rewardLabels = {
      Body(parts, card, "Label_RewardMessage", {0, 130}, 130, "", {34, palette::kWhite, TextAlign::Center}),
      Body(parts, card, "Label_RewardAmount", {0, -20}, 80, "x 5", {56, palette::kGold, TextAlign::Center, true}),
  };
  // The gem stands on the amount's line and ends at x -90. The amount is centred on the card, so a
  // text wider than about 180 would run into it.
  widgets::MakeSprite(parts.scene, "GemReward_Icon", card, {{-130, -20}, {80, 80}}, palette::kGold, "gem");
  widgets::MakeCaptionButton(parts.scene, "Button_CollectReward", card, {{0, -220}, {460, 130}}, palette::kBuy,
                             "COLLECT", kButtonStyle);
}

// Nothing but the panel is handed to UIManager, as the text never changes.
void BuildRewardNotification(SceneParts& parts) {
  GameObject* card = Dialog(parts, panel::rewardNotification, "Panel_RewardNotification", 520, "NO VIDEO");
  Body(parts, card, "Label_RewardNotification", {0, 40}, 160,
       "No video is available right now. Please try again later.");
  widgets::MakeCaptionButton(parts.scene, "Button_CloseRewardNotification", card, {{0, -160}, {360, 130}},
                             palette::kBuy, "OK", kButtonStyle);
}

// Accepting stands on the right and declining on the left, as in the prestige dialog. With 280
// wide buttons at 150 either side of the centre, 20 remains between them.
void BuildRatePrompt(SceneParts& parts) {
  GameObject* card = Dialog(parts, panel::ratePrompt, "Panel_RatePrompt", 640, "ENJOYING THE GAME?");
  Body(parts, card, "Label_RatePrompt", {0, 80}, 200,
       "If you like the game, please take a moment to rate it. It really helps. Thanks for your support!");
  widgets::MakeCaptionButton(parts.scene, "Button_Yes_Notify", card, {{150, -200}, {280, 130}}, palette::kBuy,
                             "RATE NOW", {36, palette::kWhite, TextAlign::Center, true});
  widgets::MakeCaptionButton(parts.scene, "Button_No_Notify", card, {{-150, -200}, {280, 130}}, palette::kNavyLight,
                             "LATER", {36, palette::kTextMuted, TextAlign::Center, true});
}

// The list of challenges, over the gear's panel that opens it: a row per challenge (its button,
// its name, what it is done or running, its rule and goal), the picked one's warning or the
// running one's state, and the buttons to start, abandon and close.
void BuildChallenges(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  // From the top: the title, the rows, the text under them, the buttons; the card grows with the rows.
  constexpr Vec2 kRow{kCardWidth - 80, 150};
  // The distance between the centres of neighbouring rows: 150 for the row and 15 of gap, so 165.
  constexpr float kRowStep = kRow.y + 15;
  constexpr float kDetailHeight = 330;
  // Measured from the first row's centre to the last row's bottom edge, hence the half row at the
  // end. Four rows would give 165 * 3 + 75 = 570.
  constexpr float kRowsHeight = kRowStep * static_cast<float>(kChallengeCount - 1) + kRow.y * 0.5f;
  // The sum runs down the card: 200 to the first row's centre, the rows, a gap of 45, the detail
  // text, a gap of 55, the buttons' 130 and a margin of 45. Four rows would make 1375. The three
  // positions below repeat parts of this sum, so a changed gap must be changed there as well.
  constexpr float kHeight = 200 + kRowsHeight + 45 + kDetailHeight + 55 + 130 + 45;
  constexpr float kFirstRowY = kHeight * 0.5f - 200;
  // The centre of the detail text: past the rows and the gap of 45, then half its own height. With
  // four rows that is 487.5 - 570 - 45 - 165 = -292.5.
  constexpr float kDetailY = kFirstRowY - kRowsHeight - 45 - kDetailHeight * 0.5f;
  // 110 is the bottom margin of 45 plus half of a button's 130.
  constexpr float kButtonsY = -kHeight * 0.5f + 110;
  GameObject* card = Dialog(parts, panel::challenges, "Panel_Challenges", kHeight, "CHALLENGES");
  ChallengeManager* list = parts.challenges;
  // One index serves both lists: rows[i] in the manager belongs to kChallenges[i], so the
  // manager's rows must hold at least kChallengeCount entries.
  for (int i = 0; i < kChallengeCount; ++i) {
    const Challenge& c = kChallenges[i];
    platform::Sprite* row = widgets::MakeButton(s, ChallengeButtonName(c), card,
                                                {{0, kFirstRowY - kRowStep * static_cast<float>(i)}, kRow}, palette::kNavyDeep);
    widgets::MakeLabel(s, "Challenge_Name", row->gameObject, {{-90, 32}, {kRow.x - 200, 50}}, std::string(c.name),
                       {40, palette::kWhite, TextAlign::Left, true});
    ChallengeManager::Row& line = list->rows[i];
    line.button = row;
    // Starts empty and is kept in the row for the manager to fill. Its box spans x 20 to 400 and
    // the name's -400 to 220; they share a stretch, but one is aligned right and the other left,
    // so only long texts meet.
    line.status = widgets::MakeLabel(s, "Challenge_Status", row->gameObject, {{210, 32}, {kRow.x - 440, 46}}, "",
                                     {34, palette::kGold, TextAlign::Right, false, true});
    // The full stop is added here, so ruleText has to come without one. The line is written once
    // and no pointer to it is kept.
    widgets::MakeLabel(s, "Challenge_Rule", row->gameObject, {{0, -32}, {kRow.x - 40, 46}},
                       std::string(c.ruleText) + ". " + ChallengeGoalText(c),
                       {34, palette::kTextMuted, TextAlign::Left, false, true});
  }
  list->detail = Body(parts, card, "Label_Challenge_Detail", {0, kDetailY}, kDetailHeight, "",
                      {34, palette::kWhite, TextAlign::Center});
  widgets::MakeCaptionButton(s, "Button_Challenges_Close", card, {{-200, kButtonsY}, {300, 130}}, palette::kNavyLight,
                             "CLOSE", kButtonStyle);
  // Start and abandon occupy the same spot and both are created here, so whatever shows one has to
  // hide the other. The manager gets each as its own object for that reason.
  list->startButton = widgets::MakeCaptionButton(s, "Button_Challenge_Start", card, {{200, kButtonsY}, {300, 130}},
                                                 palette::kBuy, "START", kButtonStyle)
                          ->gameObject;
  list->abandonButton = widgets::MakeCaptionButton(s, "Button_Challenge_Abandon", card, {{200, kButtonsY}, {300, 130}},
                                                   palette::kRed, "ABANDON", kButtonStyle)
                            ->gameObject;
}

}  // namespace

// Runs after the managers and the canvas exist, since the builders write into parts.ui and
// parts.challenges and hang their panels on parts.canvas. The challenges come first, so any other
// dialog open at the same time is drawn over them.
void BuildDialogs(SceneParts& parts) {
  BuildChallenges(parts);
  BuildOfflineEarnings(parts);
  BuildPrestige(parts);
  BuildGemReward(parts);
  BuildRewardNotification(parts);
  BuildRatePrompt(parts);
}
