#include "record/looks.h"

std::span<const SideKey> LookKeys() {
  static constexpr SideKey keys[] = {kChosenLook};
  return keys;
}

void DressOutfit(std::vector<platform::Material>& materials, int look, const SaveGameData& record) {
  if (materials.size() < 2) return;
  const Look* l = look > 0 && look < kLookCount ? &kLooks[look] : nullptr;
  materials[1].color = l ? l->colour : record.outfitColor;
  if (!l || l->pattern == Pattern::solid) {
    materials.resize(2);
    return;
  }
  materials.resize(3);
  materials[2].color = l->second;
  materials[2].SetFloat("_Pattern", static_cast<float>(l->pattern));
}
