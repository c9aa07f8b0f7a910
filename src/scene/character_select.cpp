// The character selection (panel::characterSelection): a title bar at the top, the 3D models in the open middle of
// the screen (picked through the main camera), and the steps' controls at the bottom:
// characterSelectAssets: bottomBar, the bar with "Button_ConfirmSelection", skinSlider,
// title, outfitPicker (the outfit colour picker) and sliderCaptions (char_select_asset).
#include "interface/effects.h"
#include "interface/ui_manager.h"
#include "platform/scroll_view.h"
#include "scene/scene_components.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;

constexpr float kControlsY = -640;

GameObject* BuildConfirmBar(SceneParts& parts, GameObject* panel) {
  platform::Scene& s = parts.scene;
  GameObject* group = widgets::Group(s, "CharacterSelect_Controls", panel);
  widgets::BlockClicks(widgets::MakeSprite(s, "CharacterSelect_BottomBar", group,
                                           {{0, -700}, {platform::kReferenceWidth, 520}}, palette::kNavyDeep, "rect"));
  widgets::MakeCaptionButton(s, "Button_ConfirmSelection", group, {{0, -855}, {520, 130}}, palette::kBuy, "CONFIRM",
                             {46, palette::kWhite, TextAlign::Center, true});
  widgets::AnchorEdges(group);
  return group;
}

// Until a model is picked: a hand sliding between the two models and the line that says what to do.
GameObject* BuildPickHint(SceneParts& parts, GameObject* panel) {
  platform::Scene& s = parts.scene;
  GameObject* hint = widgets::Group(s, "CharacterSelect_PickHint", panel);
  // Beside a landscape column: under the models' feet, who are drawn larger there.
  widgets::AnchorToView(hint, {0, 110});
  platform::Sprite* hand =
      widgets::MakeSprite(s, "CharacterSelect_PickHint_Hand", hint, {{0, -450}, {110, 110}}, palette::kWhite, "hand");
  hand->gameObject->AddComponent<HandSlide>();
  widgets::MakeSprite(s, "CharacterSelect_PickHint_Back", hint, {{0, -600}, {760, 100}}, palette::kScrim);
  widgets::MakeLabel(s, "CharacterSelect_PickHint_Label", hint, {{0, -600}, {720, 70}}, "Tap a gymnast to choose",
                     {46, palette::kWhite, TextAlign::Center, true});
  return hint;
}

GameObject* BuildSkinSlider(SceneParts& parts, GameObject* panel) {
  GameObject* obj = widgets::Group(parts.scene, "SkinSlider", panel, {0, kControlsY});
  auto* slider = obj->AddComponent<platform::Slider>();
  slider->size = {820, 64};
  slider->value = 0;
  slider->onValueChanged = [](float v) {
    if (UIManager::instance) UIManager::instance->SetSkinColor(v);
  };
  // The track runs from the lightest to the darkest shade.
  auto* look = obj->AddComponent<platform::UiStyle>();
  look->gradient = true;
  look->gradientFrom = {0.99f, 0.87f, 0.77f, 1};
  look->gradientTo = {0.33f, 0.20f, 0.13f, 1};
  return obj;
}

GameObject* BuildSliderCaptions(SceneParts& parts, GameObject* panel) {
  platform::Scene& s = parts.scene;
  GameObject* group = widgets::Group(s, "SkinSlider_Captions", panel);
  widgets::MakeLabel(s, "SkinSlider_Title", group, {{0, kControlsY + 100}, {800, 50}}, "Skin Tone",
                     {40, palette::kWhite, TextAlign::Center, true});
  widgets::MakeLabel(s, "SkinSlider_Light", group, {{-350, kControlsY - 74}, {200, 42}}, "Light",
                     {widgets::kMinFontSize, palette::kTextMuted, TextAlign::Left});
  widgets::MakeLabel(s, "SkinSlider_Dark", group, {{350, kControlsY - 74}, {200, 42}}, "Dark",
                     {widgets::kMinFontSize, palette::kTextMuted, TextAlign::Right});
  return group;
}

GameObject* BuildOutfitPicker(SceneParts& parts, GameObject* panel) {
  GameObject* obj = widgets::Group(parts.scene, "OutfitPicker", panel, {0, kControlsY + 30});
  auto* picker = obj->AddComponent<platform::ColorPicker>();
  picker->size = {860, 280};
  picker->color = palette::kDefaultOutfit;
  picker->onColorChanged = [](const platform::Color& c) {
    if (UIManager::instance) UIManager::instance->SetOutfitColor(c);
  };
  return obj;
}

}  // namespace

void BuildCharacterSelect(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, "Panel_CharacterSelect", parts.canvas);
  parts.ui->panels[panel::characterSelection] = panel;
  GameObject* p = panel->gameObject;
  // The models stand in the 3D set: they come and go with this panel.
  p->AddComponent<CompanionObject>()->companion = parts.characterStage;

  widgets::MakeSprite(s, "CharacterSelect_Header", p, {{0, 870}, {platform::kReferenceWidth, 180}}, palette::kNavyDeep,
                      "rect");
  platform::Text* title = widgets::MakeLabel(s, "CharacterSelect_Title", p, {{0, 870}, {1000, 90}},
                                             "Choose Your Gymnast", {60, palette::kWhite, TextAlign::Center, true});

  GameObject* hint = BuildPickHint(parts, p);
  GameObject* confirm = BuildConfirmBar(parts, p);
  // The controls replace the hint when a model is picked.
  auto* swap = confirm->AddComponent<CompanionObject>();
  swap->companion = hint;
  swap->showWithThis = false;
  GameObject* slider = BuildSkinSlider(parts, p);
  GameObject* captions = BuildSliderCaptions(parts, p);
  GameObject* picker = BuildOutfitPicker(parts, p);
  parts.ui->characterSelectAssets = {confirm, slider, title->gameObject, picker, captions};
  // Only the title shows until a model is picked.
  for (GameObject* o : {confirm, slider, picker, captions}) o->SetActive(false);
  // The header along the top; the skin and outfit controls with the bottom bar they stand on.
  widgets::AnchorEdges(p);
  widgets::Anchor(captions, platform::ScreenAnchor::Edge::Bottom);
}
