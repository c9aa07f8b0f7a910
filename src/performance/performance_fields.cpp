// The fields of the performance's managers as tools read and set them by name.
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/field_visitor.h"
#include "platform/scene.h"

using platform::FieldJson;

// Publishes the managers' fields under fixed names, so that tools can work with them without
// knowing the classes. Stored members are handed over as member pointers, while computed values
// use functions that run against the given manager. A derived value without a second function can
// only be read; gameState has one and checks what it is given.
void AnimationManager::Describe(platform::FieldVisitor<AnimationManager>& v) {
  using M = AnimationManager;
  v.List("anims", &M::anims);
  v("animCount", &M::animCount);
  // DetermineNextAnimation starts from this value, so changing it affects the move that follows,
  // not the clip now playing.
  v("currentAnimNum", &M::currentAnimNum);
  v("playerRend_Male", &M::playerRend_Male);
  v("playerRend_Female", &M::playerRend_Female);
  v("tournamentActive", &M::tournamentActive);
}

void PowerManager::Describe(platform::FieldVisitor<PowerManager>& v) {
  using M = PowerManager;
  v("cooldown", &M::cooldown);
  v.Derived("needle", [](M& m) -> FieldJson {
    const PowerNeedle* n = m.needle;
    // Without a needle the whole entry is null; a needle without a game object gives active false
    // and y null.
    if (!n) return nullptr;
    FieldJson j = FieldJson::object();
    j["active"] = n->gameObject && n->gameObject->activeInHierarchy();
    j["y"] = n->gameObject ? platform::FloatJson(n->gameObject->transform.localPosition.y) : FieldJson(nullptr);
    return j;
  });
  v("powerMeter", &M::powerMeter);
  v("canAnimationsFail", &M::canAnimationsFail);
  v("cooldownTimer", &M::cooldownTimer);
  v("countdownDisplay", &M::countdownDisplay);
  v("countdownText", &M::countdownText);
  v("burnoutHoldSeconds", &M::burnoutHoldSeconds);
  // Derived values, read only.
  v.Derived("band", [](M& m) { return FieldJson(m.GetMeterColorValue()); });
  v.Derived("canAddHoldPower", [](M& m) { return FieldJson(m.CanAddHoldPower()); });
}

void GameSceneManager::Describe(platform::FieldVisitor<GameSceneManager>& v) {
  using M = GameSceneManager;
  v.Derived(
      "gameState", [](M& m) { return FieldJson(m.gameState == GameState::playing ? "playing" : "idle"); },
      [](M& m, const FieldJson& value) -> std::string {
        // Accepts the name or its number and changes only the state: the opening handstand and the
        // hiding of the start hint, which belong to the first touch, do not happen. Other values
        // leave the state alone and return the message.
        if (value == "idle" || value == 0)
          m.gameState = GameState::idle;
        else if (value == "playing" || value == 1)
          m.gameState = GameState::playing;
        else
          return "takes \"idle\" or \"playing\" (or 0 or 1)";
        return "";
      });
  v.List("backdrops", &M::backdrops);
  v("equipment", &M::equipment);
  v("tournamentAssets", &M::tournamentAssets);
  // The engine settings the manager makes at start, read only.
  v.Derived("qualityLevel", [](M& m) { return FieldJson(m.scene().qualityLevel); });
  v.Derived("targetFrameRate", [](M& m) { return FieldJson(m.scene().targetFrameRate); });
  v.Thing("mainCamera", [](M& m) { return platform::ThingOf(m.scene().mainCamera); });
}
