/*
 * Records a subtree's designed heights once and scales from that record on every Apply, so a new
 * scale replaces the last one instead of multiplying it.
 */
#include "platform/spread.h"

namespace platform {

void Spread::Take(Transform* root, float wide) {
  designed_.clear();
  std::vector<Transform*> open(root->children().begin(), root->children().end());
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    Graphic* g = t->gameObject->GetComponent<Graphic>();
    const bool stretched = g && (t->gameObject->GetComponent<Text>() || g->size.x >= wide);
    // Plain pointers: the objects must outlive the record, and rows added after Take are not
    // spread.
    designed_.push_back({t, t->localPosition.y, stretched ? g : nullptr, g ? g->size.y : 0});
    if (!g)
      for (Transform* child : t->children()) open.push_back(child);
  }
}

void Spread::Apply(float scale) const {
  for (const Designed& d : designed_) {
    d.transform->localPosition.y = d.y * scale;
    if (d.stretched) d.stretched->size.y = d.height * scale;
  }
}

void StretchBox::Stretch(float scale) {
  auto* card = gameObject->GetComponent<Graphic>();
  // At scale 1 before any stretch the card already stands as designed.
  if (!card || (!contents_.taken() && scale == 1)) return;
  if (!contents_.taken()) {
    height_ = card->size.y;
    contents_.Take(&transform(), card->size.x * 0.9f);
  }
  contents_.Apply(scale);
  card->size.y = height_ * scale;
}

}  // namespace platform
