/*
 * Stretches rows from the design taken once, so scales never compound, then clamps the scroll to
 * the new height.
 */
#include "platform/scroll_view.h"

namespace platform {

void ScrollView::StretchRows(float scale) {
  if (!content || (!rows_.taken() && scale == 1)) return;
  if (!rows_.taken()) {
    designedHeight_ = contentHeight;
    rows_.Take(&content->transform, viewport.x * 0.9f);
  }
  rows_.Apply(scale);
  contentHeight = designedHeight_ * scale;
  ScrollBy(0);
}

}  // namespace platform
