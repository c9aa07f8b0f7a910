#pragma once
// The game's colours, in one place: the scene builds its widgets in them and the interface and
// economy paint the same widgets in them as the game changes.
#include "platform/math.h"

namespace palette {

using platform::Color;

inline constexpr Color kNavyDeep{0.071f, 0.086f, 0.157f, 1};   // bars along the screen edges
inline constexpr Color kNavy{0.118f, 0.141f, 0.251f, 1};       // panel and dialog backgrounds
inline constexpr Color kNavyLight{0.20f, 0.24f, 0.40f, 1};     // badges and secondary buttons
inline constexpr Color kCard{0.93f, 0.94f, 0.98f, 1};          // list rows
inline constexpr Color kInk{0.12f, 0.14f, 0.25f, 1};           // dark text on light rows
inline constexpr Color kInkMuted{0.40f, 0.44f, 0.58f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kTextMuted{0.72f, 0.77f, 0.90f, 1};     // light secondary text on navy
inline constexpr Color kGold{1.0f, 0.78f, 0.22f, 1};           // gems, highlights
inline constexpr Color kEnergy{0.40f, 0.85f, 1.0f, 1};         // the energy icon
inline constexpr Color kOrange{1.0f, 0.55f, 0.20f, 1};         // video buttons
inline constexpr Color kPurple{0.58f, 0.36f, 0.90f, 1};        // prestige
inline constexpr Color kRed{0.85f, 0.30f, 0.33f, 1};           // decline
inline constexpr Color kEffectGreen{0.16f, 0.50f, 0.22f, 1};   // boost effects on white cards
inline constexpr Color kDim{0, 0, 0, 0.62f};                   // behind a dialog
inline constexpr Color kScrim{0.07f, 0.09f, 0.16f, 0.80f};     // behind a hint over the 3D view
inline constexpr Color kClear{0, 0, 0, 0};

// Move buttons: affordable or unlockable, and unaffordable or locked.
inline constexpr Color kBuy{0.4588235f, 0.8313726f, 0.4117723f, 1};
inline constexpr Color kBuyDim{0.3333333f, 0.6039216f, 0.3490272f, 1};
// Skill buttons: affordable, and unaffordable or locked (the moves' greens, to other digits).
inline constexpr Color kSkillBuy{0.45882353f, 0.83137256f, 0.4117647f, 1};
inline constexpr Color kSkillDim{0.33333334f, 0.6039216f, 0.34901962f, 1};
// A boost button one cannot buy, and the hold-power button while there are no gems.
inline constexpr Color kUnavailable{0.5882353f, 0.5882353f, 0.5882353f, 1};
// A move's requirement labels: as set, and once the condition is met.
inline constexpr Color kRequirement{0.2f, 0.21568628f, 0.37254903f, 1};
inline constexpr Color kRequirementMet{0.15686275f, 0.44313726f, 0.15686275f, 1};
// Tabs of the main screen and of the gear's panel.
inline constexpr Color kTabSelected{0.14901961f, 0.1764706f, 0.25490198f, 1};
inline constexpr Color kTabUnselected{0.16078432f, 0.21176471f, 0.34509805f, 1};
// The outfit of both gymnasts until the player picks one, and where the colour picker starts.
inline constexpr Color kDefaultOutfit{0.86f, 0.20f, 0.38f, 1};
// The sprung training floor.
inline constexpr Color kFloorBlue{0.23f, 0.45f, 0.82f, 1};

}  // namespace palette
