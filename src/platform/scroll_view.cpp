#include "platform/scroll_view.h"

namespace platform {

void ScrollView::StretchRows(float scale) {
  if (!content || (designed_.empty() && scale == 1)) return;
  if (designed_.empty()) {
    designedHeight_ = contentHeight;
    // Everything under the content, down to the first shape: what lies on a button, a badge or a
    // row's background keeps its place on it.
    std::vector<Transform*> open;
    for (Transform* row : content->transform.children()) open.push_back(row);
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      Graphic* g = t->gameObject->GetComponent<Graphic>();
      const bool stretched = g && (t->gameObject->GetComponent<Text>() || g->size.x >= viewport.x * 0.9f);
      designed_.push_back({t, t->localPosition.y, stretched ? g : nullptr, g ? g->size.y : 0});
      if (!g)
        for (Transform* child : t->children()) open.push_back(child);
    }
  }
  for (const Designed& d : designed_) {
    d.transform->localPosition.y = d.y * scale;
    if (d.stretched) d.stretched->size.y = d.height * scale;
  }
  contentHeight = designedHeight_ * scale;
  ScrollBy(0);
}

}  // namespace platform
