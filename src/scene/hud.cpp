// The main screen's always-on parts: the top bar (panel::topBar) and the controls (panel::controls): the
// hold-power meter at the left edge, the three tabs along the bottom with their hint arrows, and
// the start hint (panel::startHint).
#include <string>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/effects.h"
#include "interface/ui_manager.h"
#include "performance/power_manager.h"
#include "scene/scene_components.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using widgets::Box;
using widgets::TextStyle;

// Canvas heights of the bars along the screen edges.
constexpr float kTopBarY = 830;
constexpr float kTopBarHeight = 260;
// The background reaches this far under the bar's design, round the video button at the height of
// its pulse.
constexpr float kTopBarSkirt = 16;
// The top bar's two rows: the title and level bar (with the speaker at the right), then the
// balances and the video button.
constexpr float kTitleRowY = 62;
constexpr float kBalanceRowY = -64;
// The gear over the video button, and the video button, apart at the height of its pulse
// (AnimateButton: 1.2 times its size) and inside the screen's edge.
constexpr platform::Vec2 kGearAt{470, 67};
constexpr platform::Vec2 kVideoAt{436, -71};
constexpr float kTabBarY = -895;
constexpr float kTabBarHeight = 130;
constexpr float kTabWidth = 356;
constexpr float kTabX[3] = {-360, 0, 360};
constexpr float kTabIconY = 18;  // a tab's icon, above its caption

// The meter's group: the needle rests at local y -75 and stops at 675, so the body spans about
// -100..700 around it.
constexpr platform::Vec2 kMeterGroup{-478, 0};
// Beside a landscape column, from the centre of the space there: near the gymnast, who is drawn
// larger there, and whole on a column-high screen.
constexpr platform::Vec2 kMeterBesideColumn{-390, -320};
constexpr float kNeedleRest = -75;

void BuildEnergyReadout(SceneParts& parts, GameObject* bar) {
  platform::Scene& s = parts.scene;
  widgets::MakeSprite(s, "Icon_Energy", bar, {{-480, kBalanceRowY}, {56, 56}}, palette::kEnergy, "energy");
  parts.xp->xpLabel = widgets::MakeLabel(s, "Label_Energy", bar, {{-230, kBalanceRowY + 24}, {440, 64}}, "0",
                                         {44, palette::kWhite, TextAlign::Left, true, true});
  parts.ui->cashOverTimeLabel =
      widgets::MakeLabel(s, "Label_PerSecond", bar, {{-230, kBalanceRowY - 28}, {440, 48}}, "0 Per Second",
                         {widgets::kMinFontSize, palette::kTextMuted, TextAlign::Left, false, true});
}

void BuildGemReadout(SceneParts& parts, GameObject* bar) {
  platform::Scene& s = parts.scene;
  widgets::MakeSprite(s, "Icon_Gems", bar, {{20, kBalanceRowY}, {54, 54}}, palette::kGold, "gem");
  parts.currency->currencyLabel = widgets::MakeLabel(s, "Label_Gems", bar, {{185, kBalanceRowY}, {290, 80}}, "0",
                                                     {42, palette::kWhite, TextAlign::Left, true, true});
}

void BuildVideoButton(SceneParts& parts, GameObject* bar) {
  platform::Scene& s = parts.scene;
  platform::Sprite* video = widgets::MakeButton(s, "Button_Video", bar,
                                                {kVideoAt, {170, widgets::kMinTouchSize}}, palette::kOrange);
  video->gameObject->AddComponent<AnimateButton>();
  widgets::MakeLabel(s, "Video_Caption", video->gameObject, {{0, 30}, {160, 52}}, "WATCH",
                     {widgets::kMinFontSize, palette::kWhite, TextAlign::Center, true});
  parts.ui->mainVideoRewardLabel = widgets::MakeLabel(s, "Label_VideoReward", video->gameObject, {{-18, -24}, {70, 56}},
                                                      "1", {38, palette::kWhite, TextAlign::Center, true, true});
  widgets::MakeSprite(s, "Icon_VideoGem", video->gameObject, {{32, -24}, {40, 40}}, palette::kGold, "gem");
}

// The gear in the top bar's right corner, above the video button: opens the settings panel.
void BuildSettingsButton(SceneParts& parts, GameObject* bar) {
  platform::Scene& s = parts.scene;
  platform::Sprite* button =
      widgets::MakeButton(s, "Button_Settings", bar, {kGearAt, {widgets::kMinTouchSize, widgets::kMinTouchSize}},
                          palette::kNavyLight, "rounded");
  button->cornerRadius = 24;
  widgets::MakeSprite(s, "Icon_Settings", button->gameObject, {{0, 0}, {64, 64}}, palette::kWhite, "gear");
}

// A tab: [0] its selection marker (the dispatcher's contract), [1] its icon, [2] its caption.
platform::Sprite* BuildTab(SceneParts& parts, GameObject* parent, const std::string& name, float x,
                           const char* icon, const char* caption, bool selected) {
  platform::Scene& s = parts.scene;
  platform::Sprite* tab =
      widgets::MakeButton(s, name, parent, {{x, kTabBarY}, {kTabWidth, kTabBarHeight - 4}},
                          selected ? palette::kTabSelected : palette::kTabUnselected, "rect");
  platform::Sprite* marker =
      widgets::MakeSprite(s, "Tab_Marker", tab->gameObject, {{0, 55}, {300, 8}}, palette::kGold, "rect");
  marker->gameObject->SetActive(selected);
  widgets::MakeSprite(s, "Tab_Icon", tab->gameObject, {{0, kTabIconY}, {48, 48}}, palette::kWhite, icon);
  widgets::MakeLabel(s, "Tab_Label", tab->gameObject, {{0, -36}, {kTabWidth - 20, 52}}, caption,
                     {widgets::kMinFontSize, palette::kWhite, TextAlign::Center, true});
  return tab;
}

void BuildPowerMeter(SceneParts& parts, GameObject* controls) {
  platform::Scene& s = parts.scene;
  GameObject* group = widgets::Group(s, "PowerMeter_Group", controls, kMeterGroup);
  widgets::AnchorToView(group, kMeterBesideColumn);
  // Beside the meter's top, under the top bar, also where a top inset pushes the bar down.
  GameObject* caption = widgets::MakeLabel(s, "PowerMeter_Caption", group, {{140, 660}, {200, 48}}, "POWER",
                                           {widgets::kMinFontSize, palette::kTextMuted, TextAlign::Left, true})
                            ->gameObject;
  caption->AddComponent<ShiftForScreen>()->belowTopBar = true;
  parts.overhead.push_back(caption);
  platform::Sprite* meter = widgets::MakeSprite(s, "PowerMeter", group, {{0, 300}, {64, 800}}, palette::kWhite, "meter");
  platform::Sprite* needle =
      widgets::MakeSprite(s, "PowerNeedle", group, {{0, kNeedleRest}, {104, 26}}, palette::kWhite, "needle");
  parts.power->powerMeter = meter->gameObject;
  parts.power->needle = needle->gameObject->AddComponent<PowerNeedle>();

  // The burnout countdown, over the middle of the meter.
  platform::Sprite* cooldown =
      widgets::MakeSprite(s, "Cooldown_Display", group, {{0, 300}, {120, 120}}, {0, 0, 0, 0.65f}, "circle");
  parts.power->countdownDisplay = cooldown->gameObject;
  parts.power->countdownText = widgets::MakeLabel(s, "Label_Cooldown", cooldown->gameObject, {{0, 0}, {110, 60}},
                                                  "60", {44, palette::kWhite, TextAlign::Center, true, true});
}

void BuildTabs(SceneParts& parts, GameObject* controls) {
  platform::Scene& s = parts.scene;
  platform::Sprite* bar = widgets::MakeSprite(s, "TabBar_Background", controls,
                                              {{0, kTabBarY}, {platform::kReferenceWidth, kTabBarHeight}},
                                              palette::kNavyDeep, "rect");
  widgets::BlockClicks(bar);
  UIManager* ui = parts.ui;
  ui->menuButtons = {
      BuildTab(parts, controls, "Button_Upgrades", kTabX[0], "energy", "UPGRADES", true),
      BuildTab(parts, controls, "Button_Skills", kTabX[1], "star", "SKILLS", false),
      BuildTab(parts, controls, "Button_Boosts", kTabX[2], "gem", "BOOSTS", false),
  };
  // Blinking arrows on the tabs, left of each tab's icon and pointing at it: inside the tab bar they
  // never hang over the list's last row, and they cover no caption.
  const char* arrows[3] = {"Arrow_Upgrades", "Arrow_Skills", "Arrow_Boosts"};
  for (int i = 0; i < 3; ++i) {
    platform::Sprite* arrow = widgets::MakeSprite(s, arrows[i], controls, {{kTabX[i] - 90, kTabBarY + kTabIconY}, {56, 56}},
                                                  palette::kGold, "arrow");
    arrow->transform().SetLocalEulerAngles({0, 0, 90});  // the icon points down; these point right, at the tab's icon
    arrow->gameObject->AddComponent<Blink>();
    ui->upgradeArrows.push_back(arrow->gameObject);
  }
}

// panel::startHint: the start hint over the 3D view. Entering a tournament hides it for good.
void BuildStartHint(SceneParts& parts, GameObject* controls) {
  platform::Scene& s = parts.scene;
  // Nested in the controls' panel, so hiding the controls hides the hint too, while the hint can
  // still be switched off by itself through its own slot.
  platform::Panel* layer = widgets::MakePanel(s, "Panel_StartHint", controls);
  parts.ui->panels[panel::startHint] = layer;
  GameObject* hint = widgets::Group(s, "Tutorial_TapAndHold", layer->gameObject);
  widgets::AnchorToView(hint, {0, 0});
  // BlockClicks is not called for this strip, unlike the two bars: it lies over the view the
  // player is being told to press.
  widgets::MakeSprite(s, "Tutorial_TapAndHold_Back", hint, {{0, 550}, {780, 100}}, palette::kScrim);
  widgets::MakeLabel(s, "Tutorial_TapAndHold_Label", hint, {{0, 550}, {740, 80}}, "Tap and hold to perform!",
                     {48, palette::kWhite, TextAlign::Center, true});
  platform::Sprite* hand = widgets::MakeSprite(s, "Tutorial_TapAndHold_Hand", hint, {{0, 445}, {100, 100}},
                                               palette::kWhite, "hand");
  hand->gameObject->AddComponent<AnimateButton>();
  // Only the startHint entry is set here. Resizing keeps whatever the other entry already holds.
  parts.ui->tutorialAssets.resize(2);
  parts.ui->tutorialAssets[tutorial_asset::startHint] = hint;
}

}  // namespace

void BuildTopBar(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, "Panel_TopBar", parts.canvas);
  parts.ui->panels[panel::topBar] = panel;
  GameObject* root = panel->gameObject;

  platform::Sprite* back = widgets::MakeSprite(s, "TopBar_Background", root,
                                               {{0, kTopBarY - kTopBarSkirt * 0.5f}, {platform::kReferenceWidth, kTopBarHeight + kTopBarSkirt}},
                                               palette::kNavyDeep, "rect");
  back->gameObject->AddComponent<ScaleUI>();
  widgets::BlockClicks(back);

  GameObject* bar = widgets::Group(s, "TopBar", root, {0, kTopBarY});
  parts.ui->sceneTitleLabel = widgets::MakeLabel(s, "Label_LevelTitle", bar, {{0, kTitleRowY + 28}, {600, 64}},
                                                 "Level 1", {40, palette::kWhite, TextAlign::Center, true});
  GameObject* levelBar = widgets::Group(s, "LevelBar", bar, {0, kTitleRowY - 18});
  auto* progress = levelBar->AddComponent<platform::ProgressBar>();
  progress->size = {520, 24};
  progress->fill = palette::kBuy;
  progress->back = palette::kNavyLight;
  parts.xp->xpProgressBar = progress;
  // Under the level bar, what the next unlock needs: between the bar and the balances, from the
  // left edge to just short of the video button at the top of its pulse.
  constexpr float kNextLeft = -530, kNextRight = 330, kNextY = 9;
  parts.ui->nextUnlockLabel =
      widgets::MakeLabel(s, "Label_NextUnlock", bar, {{(kNextLeft + kNextRight) / 2, kNextY}, {kNextRight - kNextLeft, 48}},
                         "", {widgets::kMinFontSize, palette::kTextMuted, TextAlign::Left, false, true});

  BuildEnergyReadout(parts, bar);
  BuildGemReadout(parts, bar);
  BuildVideoButton(parts, bar);
  BuildSettingsButton(parts, bar);

  // Shown while a declined prestige offer is pending; punches its scale now and then.
  platform::Sprite* prestige =
      widgets::MakeCaptionButton(s, "Button_Prestige", root, {{430, 620}, {200, widgets::kMinTouchSize}},
                                 palette::kPurple, "PRESTIGE",
                                 {widgets::kMinFontSize, palette::kWhite, TextAlign::Center, true});
  prestige->gameObject->AddComponent<Tween_Button>()->delay = 3;
  parts.ui->prestigeButtons.resize(3);
  parts.ui->prestigeButtons[prestige_button::mainScreen] = prestige->gameObject;
  widgets::AnchorEdges(root);
}

// The start hint is built last so that it draws over the meter and the tabs. Like the top bar,
// this must come before BuildFeedback, which reads the power meter made here.
void BuildMainControls(SceneParts& parts) {
  platform::Panel* panel = widgets::MakePanel(parts.scene, "Panel_MainControls", parts.canvas);
  parts.ui->panels[panel::controls] = panel;
  BuildPowerMeter(parts, panel->gameObject);
  BuildTabs(parts, panel->gameObject);
  BuildStartHint(parts, panel->gameObject);
  widgets::AnchorEdges(panel->gameObject);
}
