#pragma once
// Change detection: which pixels of the frame on screen the next frame draws differently. A
// component changes what is drawn just by changing what the renderer reads, so comparing the two
// frames' records finds every change without anything having to be told.
#include <vector>

#include "render/bounds.h"
#include "render/frame_record.h"

namespace render {

// What changed between the frame on screen (`shown`) and the next one, drawn at `at`: the areas
// to draw again, none when nothing did. A few areas are kept apart (at most four, merged where
// merging costs least); past seven tenths of the drawable it is the whole drawable. `uiChanged`
// says whether the interface batch must be uploaded again, and `slowOnly` whether all that
// changed is a body breathing in its idle pose.
std::vector<Rect> Changes(const FrameRecord& shown, const FrameRecord& next, const FrameLayout& at, bool& uiChanged,
                          bool& slowOnly);

}  // namespace render
