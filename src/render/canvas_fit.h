#pragma once
// Where the reference screen lies in a drawable of any shape. Upright, it is scaled uniformly to
// fit inside and centred, and what lies around it shows more of the same canvas and scene; turned
// to landscape, the interface is a column of readable width at the right edge and the 3D view is
// centred in the rest (platform::Screen::column).
#include "platform/reference_resolution.h"
#include "platform/scene.h"

namespace render {

// Half the reference screen: the interface's canvas units have their origin at its centre.
inline constexpr float kHalfWidth = platform::kReferenceWidth / 2;
inline constexpr float kHalfHeight = platform::kReferenceHeight / 2;

// Where the reference screen lies in the drawable, in GL's pixel convention (origin at the bottom
// left); the drawable around it shows more of the canvas. In landscape it stands at the right edge,
// taller than the drawable.
struct Viewport {
  int x = 0, y = 0, w = 1, h = 1;
  float scale = 1;  // drawable pixels per canvas unit
};
Viewport FitCanvas(int drawableWidth, int drawableHeight);
// The part of the canvas a drawable of that size shows (Scene::screen), with safe insets given in
// drawable pixels.
platform::Screen ScreenOf(int drawableWidth, int drawableHeight, float insetLeft = 0, float insetBottom = 0,
                          float insetRight = 0, float insetTop = 0);
// A drawable pixel position (from the top left) as a canvas point with the origin at the bottom
// left, as platform::Input wants it. Points around the reference screen map outside it.
platform::Vec2 CanvasPoint(const Viewport& vp, int drawableHeight, float px, float py);

}  // namespace render
