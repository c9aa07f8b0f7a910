// The tournament panel (panel::tournament): a header with the countdown bar and the gems won, the running
// display from the opening to the celebration (tournament_ui::running) and, after the celebration,
// the bonus offer (bonusCard and bonusButton, "Button_Bonus") with its skip button (skipBonus, "Button_SkipBonus").
#include "economy/currency_manager.h"
#include "interface/effects.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/progress_bar_tournament.h"
#include "scene/scene_components.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;

// Centre of the header in panel space. The header is 200 tall, so it spans 760 to 960, past the
// 600 band from which AnchorEdges ties a child to a screen edge.
constexpr float kHeaderY = 860;
// Centre of the bonus card in panel space. The card is 640 tall and reaches from -790 to -150, and
// the two offer buttons take their places from the same constant so that they move with it.
constexpr float kOfferY = -470;

void BuildHeader(SceneParts& parts, GameObject* panel) {
  platform::Scene& s = parts.scene;
  widgets::BlockClicks(widgets::MakeSprite(s, "Tournament_Header", panel,
                                           {{0, kHeaderY}, {platform::kReferenceWidth, 200}}, palette::kNavyDeep, "rect"));
  widgets::MakeLabel(s, "Tournament_Title", panel, {{0, kHeaderY + 64}, {800, 56}}, "TOURNAMENT",
                     {44, palette::kGold, TextAlign::Center, true});

  // The bar's centre is at 870 and it is 30 tall, so it fills 855 to 885, between the title's box
  // (896 and up) and the gem line's box (832 and down).
  GameObject* barObj = widgets::Group(s, "TournamentBar", panel, {0, kHeaderY + 10});
  auto* bar = barObj->AddComponent<platform::ProgressBar>();
  bar->size = {760, 30};
  bar->fill = palette::kGold;
  bar->back = palette::kNavyLight;
  parts.ui->tournamentProgressBar = barObj->AddComponent<ProgressBar_Tournament>();

  widgets::MakeSprite(s, "Tournament_GemIcon", panel, {{-50, kHeaderY - 58}, {56, 56}}, palette::kGold, "gem");
  // The currency manager keeps this label; "0" is only its text at build time.
  parts.currency->tournamentCurrencyLabel = widgets::MakeLabel(s, "Label_TournamentGems", panel,
                                                               {{70, kHeaderY - 58}, {200, 60}}, "0",
                                                               {50, palette::kWhite, TextAlign::Left, true, true});
}

// tournament_ui::running, the running display: "Tap to start!" until the start tap, then the
// prompt to keep tapping while the routine runs.
GameObject* BuildRunningDisplay(SceneParts& parts, GameObject* panel) {
  platform::Scene& s = parts.scene;
  GameObject* display = widgets::Group(s, "Tournament_Running", panel);
  // The display stands at y 0, inside the band that AnchorEdges skips, so it needs this anchor of
  // its own.
  widgets::AnchorToView(display, {0, 300});

  GameObject* start = widgets::Group(s, "Tournament_TapHint", display);
  widgets::MakeSprite(s, "Tournament_TapHint_Back", start, {{0, -560}, {720, 180}}, palette::kScrim);
  widgets::MakeLabel(s, "Tournament_TapHint_Label", start, {{0, -535}, {680, 76}}, "Tap to start!",
                     {60, palette::kWhite, TextAlign::Center, true});
  widgets::MakeLabel(s, "Tournament_TapHint_Detail", start, {{0, -605}, {680, 40}}, "Then keep tapping to win gems!",
                     {widgets::kMinFontSize, palette::kTextMuted, TextAlign::Center});
  platform::Sprite* hand = widgets::MakeSprite(s, "Tournament_TapHint_Hand", start, {{0, -730}, {110, 110}},
                                               palette::kWhite, "hand");
  hand->gameObject->AddComponent<AnimateButton>();

  // The group itself stands at -760 and its children at 0, so the AnimateButton added to the group
  // acts on backing and text as one piece.
  GameObject* tapping = widgets::Group(s, "Tournament_TapPrompt", display, {0, -760});
  widgets::MakeSprite(s, "Tournament_TapPrompt_Back", tapping, {{0, 0}, {720, 120}}, palette::kScrim);
  widgets::MakeLabel(s, "Tournament_TapPrompt_Label", tapping, {{0, 0}, {680, 60}}, "TAP FAST FOR GEMS!",
                     {44, palette::kGold, TextAlign::Center, true});
  tapping->AddComponent<AnimateButton>();
  // Hidden from the start, so that the two prompts don't show together before the swap has first
  // run.
  tapping->SetActive(false);

  // The swap holds the address of the flag, not its value, so parts.anim has to be set before this
  // runs and has to outlive the display.
  auto* swap = display->AddComponent<SwapOnFlag>();
  swap->flag = &parts.anim->tournamentActive;
  swap->whenFalse = start;
  swap->whenTrue = tapping;
  return display;
}

// Builds the card with its two texts only. The buttons are added by BuildTournamentPanel as
// siblings of the card, so each can be shown or hidden without the others. The texts are in card
// space: the message at 150 is at -320 in the panel, its box ending at -370, just above the bonus
// button's top edge at -385.
GameObject* BuildOfferCard(SceneParts& parts, GameObject* panel) {
  platform::Scene& s = parts.scene;
  platform::Sprite* card =
      widgets::MakeSprite(s, "Tournament_BonusOffer", panel, {{0, kOfferY}, {960, 640}}, palette::kNavy);
  widgets::BlockClicks(card);
  GameObject* c = card->gameObject;
  widgets::MakeLabel(s, "BonusOffer_Title", c, {{0, 240}, {900, 64}}, "ROUTINE COMPLETE!",
                     {52, palette::kGold, TextAlign::Center, true});
  widgets::MakeLabel(s, "BonusOffer_Message", c, {{0, 150}, {860, 100}}, "Watch a video to double the gems you won!",
                     {34, palette::kWhite, TextAlign::Center});
  return c;
}

}  // namespace

// Needs the canvas, ui, currency and anim of parts to be set already, since the builders store
// into them or point at them. The header is built and anchored first, then the running display and
// the offer, and at the end the pieces that are switched by index are handed to the UI manager.
void BuildTournamentPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, "Panel_Tournament", parts.canvas);
  parts.ui->panels[panel::tournament] = panel;
  GameObject* p = panel->gameObject;
  BuildHeader(parts, p);
  // Has to come after the header and before the offer: it looks only at the children that exist
  // now. The skip button's centre is at -680, beyond the 600 band, so a later call would anchor it
  // here and the loop below would then add a second anchor.
  widgets::AnchorEdges(p);

  GameObject* running = BuildRunningDisplay(parts, p);
  GameObject* offer = BuildOfferCard(parts, p);
  // Centred at -460 and 150 tall, it covers -535 to -385; the skip button below covers -745 to
  // -615, so both lie within the card.
  platform::Sprite* bonus = widgets::MakeButton(s, "Button_Bonus", p, {{0, kOfferY + 10}, {620, 150}}, palette::kOrange);
  widgets::MakeLabel(s, "Caption", bonus->gameObject, {{0, 24}, {580, 60}}, "DOUBLE GEMS",
                     {48, palette::kWhite, TextAlign::Center, true});
  widgets::MakeLabel(s, "Caption_Detail", bonus->gameObject, {{0, -36}, {580, 42}}, "Watch a video",
                     {36, palette::kWhite, TextAlign::Center});
  bonus->gameObject->AddComponent<AnimateButton>();
  platform::Sprite* skip =
      widgets::MakeCaptionButton(s, "Button_SkipBonus", p, {{0, kOfferY - 210}, {440, 130}}, palette::kNavyLight,
                                 "COLLECT GEMS", {34, palette::kTextMuted, TextAlign::Center, true});

  // The offer stands over the panels' area, above the tabs.
  for (GameObject* o : {offer, bonus->gameObject, skip->gameObject})
    widgets::Anchor(o, platform::ScreenAnchor::Edge::Bottom);
  // The order here must match the tournament_ui indices, because the loop below and other users
  // pick the objects by index.
  parts.ui->activeTournamentUI = {running, offer, bonus->gameObject, skip->gameObject};
  // Both ends are included, so card, bonus button and skip button start hidden while the running
  // display stays active.
  for (int i = tournament_ui::bonusCard; i <= tournament_ui::skipBonus; ++i)
    parts.ui->activeTournamentUI[i]->SetActive(false);
}
