// UIManager: picking a gymnast and previewing its skin tone and outfit colour.
#include <algorithm>

#include "interface/ui_manager.h"
#include "platform/scene.h"
#include "record/save_manager.h"

namespace {
constexpr float kMaxSkinShade = 0.7f;

// Returns the renderer of the first model still active, which is the chosen one once
// SelectCharacter has hidden the others. The result is null when no model is active or the active
// one has no renderer, so callers must check it.
platform::Renderer* FirstActiveModelRenderer(const std::vector<platform::GameObject*>& models) {
  for (platform::GameObject* m : models)
    if (m->activeInHierarchy()) return m->GetComponentInChildren<platform::Renderer>();
  return nullptr;
}
}  // namespace

platform::Task UIManager::SelectCharacter(platform::Transform* character) {
  for (platform::GameObject* m : charSelectCharacters)
    if (m != character->gameObject) m->SetActive(false);
  const platform::Vec3 p = character->localPosition;
  scene().tweens.MoveLocal(character, {0, p.y, p.z}, 0.5f);
  // Waits out the half-second slide to x 0 before the skin controls appear, so the two durations
  // belong together.
  co_await platform::Wait{0.5f};
  SaveManager::data->player = character->gameObject->name == "Male_HP" ? 1 : 2;
  characterSelectAssets[char_select_asset::bottomBar]->SetActive(true);
  characterSelectAssets[char_select_asset::skinSlider]->SetActive(true);
  if (auto* title = characterSelectAssets[char_select_asset::title]->GetComponentInChildren<platform::Text>())
    title->text = "Select Skin Color";
  characterSelectAssets[char_select_asset::sliderCaptions]->SetActive(true);
}

void UIManager::SetSkinColor(float val) {
  platform::Renderer* r = FirstActiveModelRenderer(charSelectCharacters);
  if (!r || r->materials.empty()) return;
  // The shade is capped: a slider value of 0.9 is set as 0.7.
  r->materials[0].SetFloat("_Metallic", std::clamp(val, 0.f, kMaxSkinShade));
}

void UIManager::SetOutfitColor(const platform::Color& color) {
  platform::Renderer* r = FirstActiveModelRenderer(charSelectCharacters);
  // The outfit is the second material; a model with fewer than two is left as it is.
  if (!r || r->materials.size() < 2) return;
  r->materials[1].color = color;
}
