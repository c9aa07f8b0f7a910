// The scene's assembly: the managers first (their creation order is the order in which they wake),
// then the 3D set, then the interface under one canvas.
#include "scene/game_scene.h"

#include <cmath>

#include <glm/glm.hpp>

#include "economy/currency_manager.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/achievement_tracker.h"
#include "interface/challenge_manager.h"
#include "interface/effects.h"
#include "interface/feedback.h"
#include "interface/game_settings.h"
#include "interface/screen_widgets.h"
#include "interface/settings_panel.h"
#include "interface/announcer.h"
#include "interface/keyboard_focus.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "record/save_manager.h"
#include "record/side_store.h"
#include "record/statistics.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"
#include "services/plugins_manager.h"

namespace {

// The interface root sits far from the 3D set; one canvas unit is 2 mm of world.
constexpr platform::Vec3 kCanvasPosition{0, 1000, 0};
constexpr float kCanvasScale = 0.002f;

void BuildManagers(SceneParts& parts, const SceneOptions& options) {
  platform::GameObject* managers = parts.scene.CreateObject("Managers");
  // The record must exist before any other component wakes.
  parts.save = managers->AddComponent<SaveManager>();
  parts.save->deleteSave = options.deleteSave;
  // What the game keeps beside the record, before the features that read it when they wake;
  // the statistics read nothing then, and hand it their last counts at a pause and at quit.
  managers->AddComponent<Statistics>();
  managers->AddComponent<SideStore>();
  // The settings are read after the record (which may erase the preferences) and before the
  // managers that follow them.
  managers->AddComponent<GameSettings>();
  parts.xp = managers->AddComponent<XPManager>();
  parts.currency = managers->AddComponent<CurrencyManager>();
  parts.ui = managers->AddComponent<UIManager>();
  parts.anim = managers->AddComponent<AnimationManager>();
  parts.power = managers->AddComponent<PowerManager>();
  parts.stage = managers->AddComponent<GameSceneManager>();
  parts.offline = managers->AddComponent<OfflineManagement>();
  parts.plugins = managers->AddComponent<PluginsManager>();
  parts.sound = managers->AddComponent<SoundCues>();
  parts.settingsPanel = managers->AddComponent<SettingsPanel>();
  managers->AddComponent<ScreenWidgets>();
  managers->AddComponent<Announcer>();
  managers->AddComponent<KeyboardFocus>();
  parts.achievements = managers->AddComponent<AchievementTracker>();
  parts.challenges = managers->AddComponent<ChallengeManager>();
}

// The canvas object and its first child, the camera that looks at the interface.
void BuildCanvas(SceneParts& parts) {
  platform::GameObject* canvas = parts.scene.CreateObject("Canvas");
  canvas->layer = widgets::kUiLayer;
  canvas->transform.localPosition = kCanvasPosition;
  canvas->transform.localScale = {kCanvasScale, kCanvasScale, kCanvasScale};
  canvas->AddComponent<platform::Canvas>();
  canvas->AddComponent<TakeSS>();
  parts.canvas = canvas;

  platform::GameObject* uiCamera = widgets::Group(parts.scene, "UI Camera", canvas);
  auto* camera = uiCamera->AddComponent<platform::Camera>();
  camera->aspect = platform::kReferenceWidth / platform::kReferenceHeight;
  // Far enough back that the whole reference canvas fills the view.
  const float halfFov = glm::radians(camera->fieldOfView * 0.5f);
  uiCamera->transform.localPosition = {0, 0, -platform::kReferenceHeight * 0.5f / std::tan(halfFov)};
}

}  // namespace

void BuildGameScene(platform::Scene& scene, const SceneOptions& options) {
  SceneParts parts{scene};
  BuildManagers(parts, options);
  BuildWorld(parts);
  BuildCanvas(parts);
  // Drawing order: the tab panels under the bars at the screen edges, then the full-screen
  // panels, then the dialogs on top of everything.
  BuildUpgradesPanel(parts);
  BuildSkillsPanel(parts);
  BuildBoostsPanel(parts);
  BuildTopBar(parts);
  BuildMainControls(parts);
  BuildFeedback(parts);
  BuildAchievementBanner(parts);
  BuildTournamentPanel(parts);
  BuildCharacterSelect(parts);
  BuildSettingsPanel(parts);
  BuildDialogs(parts);
  BuildSaveNotice(parts);
  BuildUpdateNotice(parts);
  parts.feedback->overhead = parts.overhead;
}
