// The feedback layer (interface/feedback.h): the layer the rising texts drift in, over the panels
// of the main screen and under the dialogs; the boost badges under the top bar; the burnout notice
// beside the meter; the new move's banner.
#include <string>

#include "interface/feedback.h"
#include "interface/ui_manager.h"
#include "performance/power_manager.h"
#include "record/catalogue.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;

// The badge row sits just under the top bar, between the meter's caption and the prestige button.
constexpr platform::Vec2 kBadgeRow{-20, 640};
constexpr platform::Vec2 kBadgeSize{170, 70};

void BuildBadges(SceneParts& parts, Feedback* fx) {
  platform::Scene& s = parts.scene;
  GameObject* row = widgets::Group(s, "BoostBadges", parts.ui->panels[panel::topBar]->gameObject, kBadgeRow);
  fx->badgeRow = row;
  widgets::Anchor(row, platform::ScreenAnchor::Edge::Top);
  fx->badgeSpacing = kBadgeSize.x + 12;
  parts.overhead.push_back(row);
  for (const BoostInfo& b : Boosts()) {
    platform::Sprite* badge = widgets::MakeSprite(s, "BoostBadge_" + std::to_string(b.boostNum), row,
                                                  {{0, 0}, kBadgeSize}, palette::kScrim);
    widgets::MakeSprite(s, "BoostBadge_Icon", badge->gameObject, {{-52, 0}, {44, 44}}, palette::kEnergy, "energy");
    fx->badgeTimes.push_back(widgets::MakeLabel(s, "BoostBadge_Time", badge->gameObject, {{22, 0}, {110, 50}},
                                                "0:00", {34, palette::kWhite, TextAlign::Center, true}));
    badge->gameObject->SetActive(false);
    fx->badges.push_back(badge->gameObject);
  }
}

// panel::newMove: the new move's banner over the 3D view, under the strip of the meter's caption and
// the boost badges; the texts rising from the gymnast keep under it while it shows. Its two lines fade
// in and out together while the game goes on, so it blocks nothing.
void BuildNewMoveBanner(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, "Panel_NewMove", parts.canvas);
  parts.ui->panels[panel::newMove] = panel;
  widgets::AnchorToView(panel->gameObject, {0, 5});
  parts.ui->skillUnlockText = {
      widgets::MakeLabel(s, "Label_NewMove_Heading", panel->gameObject, {{0, 555}, {960, 70}}, "New Move Unlocked!",
                         {56, palette::kWhite, TextAlign::Center, true}),
      widgets::MakeLabel(s, "Label_NewMove_Name", panel->gameObject, {{0, 480}, {960, 60}}, "",
                         {46, palette::kWhite, TextAlign::Center, true}),
  };
  parts.overhead.push_back(panel->gameObject);
}

void BuildBurnoutNotice(SceneParts& parts, Feedback* fx) {
  platform::Scene& s = parts.scene;
  GameObject* meterGroup = parts.power->powerMeter->transform.parent()->gameObject;
  // Left edge at the meter's left edge, across the meter at a third of its height.
  platform::Sprite* back = widgets::MakeSprite(s, "Burnout_Notice", meterGroup, {{200, 160}, {460, 70}},
                                               palette::kScrim);
  fx->burnoutText = widgets::MakeLabel(s, "Label_Burnout", back->gameObject, {{0, 0}, {440, 50}}, "",
                                       {34, palette::kWhite, TextAlign::Center, true});
  back->gameObject->SetActive(false);
  fx->burnoutNotice = back->gameObject;
}

}  // namespace

void BuildFeedback(SceneParts& parts) {
  GameObject* layer = widgets::Group(parts.scene, "Feedback_Layer", parts.canvas);
  auto* fx = layer->AddComponent<Feedback>();
  fx->risingLayer = layer;
  BuildBadges(parts, fx);
  BuildBurnoutNotice(parts, fx);
  BuildNewMoveBanner(parts);
  parts.feedback = fx;
}
