/*
 * Applies a look to the outfit material and lists the side-store key holding the choice.
 */
#include "record/looks.h"

std::span<const SideKey> LookKeys() {
  static constexpr SideKey keys[] = {kChosenLook};
  return keys;
}

void DressOutfit(std::vector<platform::Material>& materials, int look, const SaveGameData& record) {
  if (materials.size() < 2) return;
  // Look 0 and out-of-range values, such as 15, use the record's colour.
  const Look* l = look > 0 && look < kLookCount ? &kLooks[look] : nullptr;
  materials[1].color = l ? l->colour : record.outfitColor;
  materials[1].SetFloat("_Look", l ? static_cast<float>(look) : 0);
}
