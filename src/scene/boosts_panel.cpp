// The boosts panel (panel::boosts): six cards in two rows of three. Each card is the boost's button
// (white while it can be bought, grey otherwise) with its name, effect, duration and price.
#include <cmath>
#include <string>

#include "economy/economy_tables.h"
#include "interface/ui_manager.h"
#include "record/catalogue.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;

// Cards are spaced by kColumnX and kRowY, not by this size: columns 350 apart leave a gap of 20,
// rows 360 apart a gap of 30. A larger card needs wider steps there too.
constexpr Vec2 kCardSize{330, 330};
// Each boost's icon and its colour, by boostNum - 1.
struct BoostLook {
  const char* icon;
  platform::Color tint;
};
// The order is the contract: entry 0 belongs to boostNum 1, entry 5 to boostNum 6. A seventh boost
// needs an entry here and a third value in kRowY.
constexpr BoostLook kLooks[] = {
    {"drink", {0.30f, 0.70f, 1.0f, 1}},   {"fruit", {0.52f, 0.82f, 0.26f, 1}},  {"pasta", {1.0f, 0.62f, 0.24f, 1}},
    {"coach", {0.74f, 0.77f, 0.86f, 1}},  {"yoga", {0.64f, 0.46f, 0.92f, 1}},   {"doctor", {0.92f, 0.28f, 0.32f, 1}},
};
constexpr float kColumnX[3] = {-350, 0, 350};
constexpr float kRowY[2] = {-290, -650};

// "+50% Energy": the boost's share of the income multiplier (the first one replaces the base 1.0).
std::string EffectText(const BoostEconomy& e) {
  // With a term of 1.5 the first boost shows +50%, while any other boost with a term of 0.5 shows
  // the same. The product is rounded because a float can land just under the whole percent, which
  // a plain cast would cut down by one.
  const float term = e.boostNum == 1 ? e.incomeTerm - 1 : e.incomeTerm;
  return "+" + std::to_string(static_cast<int>(std::lround(term * 100))) + "% Energy";
}

std::string DurationText(const BoostEconomy& e) {
  return "Lasts " + std::to_string(static_cast<int>(std::lround(e.duration))) + " sec";
}

platform::Sprite* BuildBoostCard(SceneParts& parts, GameObject* panel, const BoostInfo& boost) {
  platform::Scene& s = parts.scene;
  // The result is dereferenced at once, so each boost listed in Boosts() must have its entry in
  // the economy table.
  const BoostEconomy& e = *FindBoostEconomy(boost.boostNum);
  // The number alone picks place and look: boostNum 5 gives i = 4, so column 4 % 3 = 1 (x 0), row
  // 4 / 3 = 1 (y -650) and the "yoga" look.
  const int i = boost.boostNum - 1;
  platform::Sprite* card = widgets::MakeButton(s, std::string(boost.button), panel,
                                               {{kColumnX[i % 3], kRowY[i / 3]}, kCardSize}, palette::kWhite);
  GameObject* c = card->gameObject;
  widgets::MakeLabel(s, "Boost_Name", c, {{0, 124}, {300, 62}}, widgets::UpperCase(boost.name),
                     {40, palette::kInk, TextAlign::Center, true});
  widgets::MakeLabel(s, "Boost_Effect", c, {{0, 69}, {310, 48}}, EffectText(e),
                     {widgets::kMinFontSize, palette::kEffectGreen, TextAlign::Center, true});
  widgets::MakeLabel(s, "Boost_Duration", c, {{0, 24}, {310, 46}}, DurationText(e),
                     {widgets::kMinFontSize, palette::kInkMuted, TextAlign::Center});
  const BoostLook& look = kLooks[i];
  widgets::MakeSprite(s, "Boost_Icon", c, {{0, -38}, {72, 72}}, look.tint, look.icon);
  platform::Sprite* price = widgets::MakeSprite(s, "Boost_Price", c, {{0, -115}, {200, 70}}, palette::kNavy);
  widgets::MakeSprite(s, "Boost_Price_Gem", price->gameObject, {{-40, 0}, {44, 44}}, palette::kGold, "gem");
  widgets::MakeLabel(s, "Boost_Price_Label", price->gameObject, {{28, 0}, {100, 60}}, std::to_string(boost.price),
                     {36, palette::kWhite, TextAlign::Center, true, true});
  return card;
}

}  // namespace

void BuildBoostsPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakeTabPanel(s, "Panel_Boosts", parts.canvas, 0);
  parts.ui->panels[panel::boosts] = panel;
  // Cleared first so that building again would not append a second set behind the old buttons. The
  // list then follows the order of Boosts(), whereas a card's place on the panel follows its
  // boostNum.
  parts.ui->boostButtons.clear();
  for (const BoostInfo& boost : Boosts()) parts.ui->boostButtons.push_back(BuildBoostCard(parts, panel->gameObject, boost));
}
