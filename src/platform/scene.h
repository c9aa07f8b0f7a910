#pragma once
// The one scene: its objects, the frame clock, input, timed sequences, tweens and physics.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/object.h"
#include "platform/reference_resolution.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace platform {

struct Time {
  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;  // real frame time
  float timeScale = 1;
  double time = 0;               // scaled seconds since the scene loaded
  double realtimeSinceStartup = 0;
  double timeSinceLevelLoad = 0;  // scaled
  int64_t frameCount = 0;
};

// Input of the current frame, filled by the backend before each tick. Positions are in
// reference-canvas units (the reference resolution) with the origin at the bottom left.
struct Input {
  bool pointerDown = false;  // the primary pointer went down this frame
  bool pointerHeld = false;  // the primary pointer is down
  bool pointerUp = false;
  Vec2 pointerPosition{kReferenceWidth / 2, kReferenceHeight / 2};
  int touchesBegan = 0;  // touches (including a primary press) that began this frame
  std::set<std::string> keysDown;  // keys that went down this frame, by name ("I", "O", "Escape")
  bool GetKeyDown(const std::string& key) const { return keysDown.count(key) > 0; }
  // Clears what lasts only one frame.
  void EndFrame() {
    pointerDown = pointerUp = false;
    touchesBegan = 0;
    keysDown.clear();
  }
};

// An upright rectangle of the canvas: its lower left corner and its size.
struct Area {
  Vec2 low, size;
  Vec2 centre() const { return low + size * 0.5f; }
  float top() const { return low.y + size.y; }
};

// The keyboard's focus as the screen shows it: a ring around the rectangle of the widget it marks
// (canvas units, origin at the bottom left), drawn over everything, never over the widget itself.
struct FocusRing {
  bool shown = false;
  Area rect;
};

// What the window shows of the canvas, in reference-canvas units with the origin at the bottom left of
// the reference screen: the visible rectangle, which may reach past the reference screen on any side
// (a taller, wider or landscape window), and the insets of its safe area (notches, rounded corners,
// system bars). Set by the backend before each frame; the default is the reference screen itself.
struct Screen {
  float left = 0, bottom = 0, right = kReferenceWidth, top = kReferenceHeight;
  float safeLeft = 0, safeBottom = 0, safeRight = 0, safeTop = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  // How far the safe top and bottom edges lie above the reference screen's (y up).
  float topShift() const { return top - safeTop - kReferenceHeight; }
  float bottomShift() const { return bottom + safeBottom; }
  // On a landscape screen the interface is a portrait column standing at the right edge (the
  // reference screen, cut to the visible height) and the 3D view fills the rest beside it. The
  // view's own picture, the camera's reference frame, then lies at (viewX, viewY) on the canvas,
  // viewScale canvas units to one of its units; otherwise it is the reference screen itself.
  bool column = false;
  float viewX = 0, viewY = 0, viewScale = 1;
  // Beside a landscape column: the safe part of the screen left of it (the column starts at
  // canvas x 0), the space the 3D view has to itself.
  Area BesideColumn() const {
    return {{left + safeLeft, bottom + safeBottom}, {-(left + safeLeft), height() - safeBottom - safeTop}};
  }
  Vec2 ViewToCanvas(Vec2 v) const { return {viewX + v.x * viewScale, viewY + v.y * viewScale}; }
  Vec2 CanvasToView(Vec2 c) const { return {(c.x - viewX) / viewScale, (c.y - viewY) / viewScale}; }
  bool operator==(const Screen&) const = default;
};

class Scene {
 public:
  explicit Scene(Services services);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Services services;
  Time time;
  Input input;
  Screen screen;
  FocusRing focusRing;  // set by the game's keyboard focus, drawn by the renderer
  Tweens tweens;
  Camera* mainCamera = nullptr;
  int qualityLevel = -1;
  int targetFrameRate = -1;

  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  GameObject* CreateObject(const std::string& name, GameObject* parent) {
    return CreateObject(name, parent ? &parent->transform : nullptr);
  }
  // Removes the object and its children at the end of the frame.
  void Destroy(GameObject* obj);
  // First object with this name, active or not; nullptr if none.
  GameObject* Find(const std::string& name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Runs the creation step of every component on an active object, in creation order.
  void Load();
  // One frame: start steps, updates, animators, timed sequences, tweens, physics.
  void Tick(float unscaledDt);
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  // The nearest enabled hit shape on an active object of the layers in `layerMask` hit by the ray.
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) const;
  // The topmost clickable UI object (active Button with an enabled Collider, not under a
  // panel with alpha 0) at a canvas point; nullptr if none.
  GameObject* HitTestUI(Vec2 canvasPoint) const;
  // Whether `obj` can be clicked: active in the scene with an enabled Collider and a Button.
  static bool IsClickable(const GameObject* obj);
  // Delivers a click to the object's Button, as the UI toolkit does.
  static void Click(GameObject* obj);
  // Position of an object on the canvas (reference units, origin at the canvas centre).
  static Vec2 CanvasPosition(const GameObject* obj);

  // Timed sequences (see Component::StartCoroutine).
  CoroutineId StartCoroutine(Component* owner, Task task);
  void StopCoroutine(CoroutineId id);
  void StopCoroutinesOf(const Component* owner);
  size_t runningCoroutines() const { return coroutines_.size(); }

  // Keeps the per-frame lists up to date after a change to `c`'s state, or to the state of every
  // component of `obj` and its descendants (shown, hidden, moved to another parent).
  void Refresh(Component* c);
  void RefreshTree(GameObject* obj);

 private:
  friend class GameObject;
  friend class Component;
  struct Running {
    CoroutineId id;
    Component* owner;
    Task::Handle handle;
    double wakeTime;   // scaled time at which to resume; for a next-frame wait, -1
    int64_t frame;     // frame in which it last ran
  };
  void Resume(Running& r);
  void Drop(Running& r);
  void RunCoroutines();
  void StepPhysics(float dt);
  void Register(Component* c);
  void OnObjectActivated(GameObject* obj);
  void FlushDestroyed();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  // What a frame walks, each in creation order: the awoken, active and enabled components not
  // started yet, the started ones with an Update, and the awoken, active and enabled animators.
  std::vector<Component*> startable_;
  std::vector<Component*> updates_;
  std::vector<Component*> activeAnimators_;
  uint64_t listsVersion_ = 0;  // changes whenever one of those lists does
  uint64_t nextOrder_ = 0;
  bool tearingDown_ = false;
  void SetMember(std::vector<Component*>& list, Component* c, bool& member, bool want);
  template <typename F>
  void ForEachListed(const std::vector<Component*>& list, F&& f);
  std::vector<Animator*> animators_;    // the same, by kind, for the passes that need one kind
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Running> coroutines_;
  std::vector<GameObject*> toDestroy_;
  CoroutineId nextCoroutine_ = 1;
  std::vector<CoroutineId> executing_;  // sequences running now, innermost last
  bool loaded_ = false;
};

}  // namespace platform
