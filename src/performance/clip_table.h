#pragma once
// The gymnast's clips: for every "State" its duration, whether it loops and its events.
#include "platform/components.h"

// The gymnast animator graph, shared by the headless animator and the drawn gymnast.
const platform::AnimatorController& GymnastController();
// The competition figures: 0 stand, 1 cheer.
const platform::AnimatorController& FigureController();
