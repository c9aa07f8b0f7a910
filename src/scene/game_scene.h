#pragma once
// Builds the one scene the game runs in: every object with its name, layout, art parameters and
// components, and the references the managers are given. The scene's "editor content".
#include "platform/scene.h"

struct SceneOptions {
  bool deleteSave = false;  // SaveManager erases the record and preferences at start
};

// Creates every object of the game in `scene` (which is not loaded yet).
void BuildGameScene(platform::Scene& scene, const SceneOptions& options);
