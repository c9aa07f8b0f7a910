#pragma once
// The reference resolution: the portrait screen the interface is laid out for. Canvas, pointer and
// screen-point coordinates are in its units; backends scale it to the real window.

namespace platform {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

}  // namespace platform
