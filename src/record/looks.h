#pragma once
// The gymnast's looks: outfits an achievement rewards (record/achievements.h), worn instead of the
// outfit colour chosen at the start. A look is an outfit colour and a pattern that gives some parts
// of the outfit a second colour. Looks change nothing but the picture. The chosen one is kept in
// the side store, never in the record, so the record's outfit colour stays the player's own.
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "platform/components.h"
#include "record/save_game_data.h"
#include "record/side_store.h"

// Which parts of the outfit wear a look's second colour.
enum class Pattern : uint8_t {
  solid,   // none: the whole outfit in one colour
  top,     // the top of the leotard or shirt (and the scrunchie)
  bottom,  // the bottom of the leotard, the shorts
};

struct Look {
  std::string_view id;    // its buttons' names: "Button_Look_" + id
  std::string_view name;  // as the panel shows it
  platform::Color colour;
  Pattern pattern = Pattern::solid;
  platform::Color second{1, 1, 1, 1};
};

// Every look; look 0 is the player's own outfit colour (the record's), worn until another is
// chosen.
inline constexpr platform::Color kLookWhite{0.95f, 0.95f, 0.98f, 1};
inline constexpr platform::Color kLookGold{1.0f, 0.76f, 0.20f, 1};
inline constexpr platform::Color kLookNavy{0.12f, 0.14f, 0.32f, 1};
inline constexpr Look kLooks[] = {
    {"Own", "Your colour", {1, 1, 1, 1}},
    {"Sky", "Sky", {0.35f, 0.65f, 0.95f, 1}},
    {"Emerald", "Emerald", {0.10f, 0.60f, 0.36f, 1}},
    {"OlympicGold", "Olympic gold", kLookGold, Pattern::top, kLookWhite},
    {"Ruby", "Ruby", {0.72f, 0.08f, 0.20f, 1}},
    {"Violet", "Violet", {0.52f, 0.30f, 0.86f, 1}},
    {"Sunset", "Sunset", {1.0f, 0.50f, 0.18f, 1}, Pattern::bottom, {0.45f, 0.16f, 0.55f, 1}},
    {"Midnight", "Midnight", kLookNavy, Pattern::top, kLookGold},
    {"Gemstone", "Gemstone", {0.08f, 0.62f, 0.68f, 1}, Pattern::bottom, kLookGold},
    {"Starlight", "Starlight", kLookWhite, Pattern::top, kLookNavy},
    {"Coral", "Coral", {1.0f, 0.45f, 0.42f, 1}, Pattern::bottom, kLookWhite},
    {"Bronze", "Bronze", {0.70f, 0.44f, 0.20f, 1}},
    {"Lightning", "Lightning", {1.0f, 0.88f, 0.18f, 1}, Pattern::top, {0.10f, 0.10f, 0.14f, 1}},
    {"Silver", "Silver", {0.75f, 0.77f, 0.80f, 1}},
    {"Steel", "Steel", {0.30f, 0.36f, 0.44f, 1}, Pattern::bottom, {0.75f, 0.77f, 0.80f, 1}},
};
inline constexpr int kLookCount = static_cast<int>(std::size(kLooks));

// Called only for a look id that is not in kLooks, which makes LookIndex fail to compile.
void NoLookHasThisId();
// The index of the look `id`, checked as it is compiled.
consteval int LookIndex(std::string_view id) {
  for (int i = 0; i < kLookCount; ++i)
    if (kLooks[i].id == id) return i;
  NoLookHasThisId();
  return 0;
}

// The look chosen in the panel (an index in kLooks).
inline constexpr SideKey kChosenLook{"looks.chosen", 0, 0, kLookCount - 1, SideMerge::device};
// The side store's keys of the looks, for an import to merge.
std::span<const SideKey> LookKeys();

// Puts a gymnast's outfit on `materials` (materials[1] and its "_Look": see record/mesh_names.h):
// the colours of look `look`, or the record's own outfit colour for look 0.
void DressOutfit(std::vector<platform::Material>& materials, int look, const SaveGameData& record);
