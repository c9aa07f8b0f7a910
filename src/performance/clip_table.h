#pragma once
// The animator graphs of the scene's figures.
#include "platform/components.h"

// The gymnast animator graph (from the clip table), shared by the headless animator and the
// drawn gymnast.
const platform::AnimatorController& GymnastController();
// The competition figures: 0 stand, 1 cheer.
const platform::AnimatorController& FigureController();
