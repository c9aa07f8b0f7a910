#pragma once
// Vector icons ("energy", "gem", "lock", "arrow", "pointer", "hand", "star", "check", "speaker",
// "speaker off", "gear", and the boosts' "drink", "fruit", "pasta", "coach", "yoga", "doctor"): each
// is a few layers of signed-distance shapes, rasterised into the atlas and drawn as tinted layers,
// so they stay sharp at any size. Each shape is rasterised the first time it is drawn, and the
// rest one at a time between: all of them at once took a phone's page tens of milliseconds of its
// start.
#include <cstdint>
#include <string>
#include <vector>

#include "render/atlas.h"

namespace render {

// Which colour a layer takes, from the sprite's colour.
enum class IconRole { Main, Dark, Light, Ink, White };

struct IconLayer {
  int shape = -1;                 // index into Icons::shapes(); -1 in the icon table: no layer
  IconRole role = IconRole::Main;
  float dilate = 0;               // grows the shape by this much of the icon's half size (outlines)
};

struct Icon {
  std::string name;
  std::vector<IconLayer> layers;  // bottom first
};

class Icons {
 public:
  // The distance in icon half-sizes that the atlas values span each side of an outline.
  static constexpr float kRange = 0.3f;
  // The half size of the square each shape's image covers (icons span -1..1).
  static constexpr float kExtent = 1.35f;

  // Takes each shape's place in the atlas, empty until the shape is rasterised.
  bool Load(Atlas& atlas);
  const Icon* Find(const std::string& name) const;
  const AtlasRect& shape(int i) const { return shapes_[i].where; }
  // Asks for shape `i`'s image: the painter does for each shape it draws.
  void Want(int i) { shapes_[i].wanted = true; }
  // The first shape not rasterised yet, among those asked for (`wanted`) or all; -1: none.
  int NextToRasterise(bool wanted) const;
  // Rasterises shape `i` into `out` (kImageSize squared bytes, rows top to bottom), once.
  static constexpr int kImageSize = 72;
  void Rasterise(int i, uint8_t* out);

 private:
  struct Shape {
    AtlasRect where;
    bool wanted = false;      // drawn by the painter
    bool rasterised = false;
  };
  std::vector<Shape> shapes_;
  std::vector<Icon> icons_;
};

// The signed distance of an icon shape at a point of icon space (y up, -1..1), negative inside;
// for tests. Shape indices follow the order Icons::Load places them in the atlas.
float IconShapeDistance(int shape, float x, float y);
int IconShapeCount();

}  // namespace render
