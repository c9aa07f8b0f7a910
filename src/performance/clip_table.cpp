// The animator graphs: the gymnast's is built from the clip table, one clip per "State" with
// its start report at time 0 and its closing code at its last frame.
#include "performance/clip_table.h"

#include "record/clips.h"

namespace {

using platform::AnimatorController;
using platform::Clip;

AnimatorController BuildGymnast() {
  AnimatorController c;
  c.entryState = Value(ClipState::Stand);
  for (const ClipFacts& f : Clips()) {
    Clip clip{Value(f.state), f.seconds, f.loops, {}};
    if (f.reportsStart) clip.events.push_back({0.f, Value(ClipCode::Started)});
    if (f.closesWith != ClipCode::None) clip.events.push_back({f.seconds, Value(f.closesWith)});
    c.clips.push_back(std::move(clip));
  }
  return c;
}

AnimatorController BuildFigure() {
  AnimatorController c;
  c.entryState = 0;
  c.clips = {Clip{0, 3.0f, true, {}}, Clip{1, 1.2f, true, {}}};
  return c;
}

}  // namespace

const platform::AnimatorController& GymnastController() {
  static const AnimatorController controller = BuildGymnast();
  return controller;
}

const platform::AnimatorController& FigureController() {
  static const AnimatorController controller = BuildFigure();
  return controller;
}
