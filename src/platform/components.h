#pragma once
// Built-in components of the engine layer: renderers and materials, cameras, hit shapes,
// rigid bodies and animators. UI widgets are in ui.h.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reference_resolution.h"

namespace platform {

// A surface's look: a main colour and named float properties (for example "_Metallic").
struct Material {
  Color color{1, 1, 1, 1};
  std::map<std::string, float> floats;
  float GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.f : it->second;
  }
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
};

// Draws a mesh chosen by name ("box", "sphere", "cylinder", "gymnast_male", ...) at the
// object's transform; `size` scales the unit mesh. The renderer gives each name its shape.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(std::string mesh_, std::vector<Material> materials_, Vec3 size_ = {1, 1, 1})
      : mesh(std::move(mesh_)), materials(std::move(materials_)), size(size_) {}
  std::string mesh;
  std::vector<Material> materials;
  Vec3 size{1, 1, 1};
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// A perspective camera looking along its object's forward axis.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float aspect = kReferenceWidth / kReferenceHeight;
  float nearClip = 0.05f;
  float farClip = 200.f;
  Color background{0.1f, 0.1f, 0.15f, 1};
  // Ray from the camera through a point of the screen, in reference-canvas units with
  // the origin at the bottom left (see Input), seen where the scene's screen shows the view.
  Ray ScreenPointToRay(Vec2 canvasPoint) const;
  // The canvas point (origin at the bottom left) at which the camera sees the world point `world`;
  // nullopt when the point is behind the camera.
  std::optional<Vec2> WorldToScreenPoint(const Vec3& world) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
};

// A hit shape: an axis-aligned box in the object's local space. UI objects use it as the
// clickable area of their rectangle (only x and y of `size` count there).
class Collider : public Component {
 public:
  Collider() = default;
  explicit Collider(Vec3 size_, Vec3 center_ = {0, 0, 0}) : center(center_), size(size_) {}
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  float distance = 0;
};

// A body moved by the physics step: gravity, velocity and forces.
class Rigidbody : public Component {
 public:
  Vec3 velocity{0, 0, 0};
  Vec3 angularVelocity{0, 0, 0};  // degrees per second about each axis
  float mass = 1;
  bool useGravity = true;
  // A continuous force applied during the next physics step only.
  void AddForce(const Vec3& force) { pendingForce_ += force; }
  // The physics step length that a force acts over.
  static constexpr float kStep = 0.02f;

 private:
  friend class Scene;
  Vec3 pendingForce_{0, 0, 0};
};

// One clip of an animator: its length, whether it loops, and the events it fires.
struct ClipEvent {
  float time;  // seconds into the clip
  int code;
};
struct Clip {
  int state = 0;  // value of the "State" parameter that selects this clip
  float duration = 1;
  bool loop = true;
  std::vector<ClipEvent> events;
};
// The states of an animator and where it starts.
struct AnimatorController {
  std::vector<Clip> clips;
  int entryState = 0;
  const Clip* Find(int state) const {
    for (const Clip& c : clips)
      if (c.state == state) return &c;
    return nullptr;
  }
};

// Plays the clips of a controller, driven by integer parameters. A parameter "State" that
// names another clip switches to it at the next update; a clip that ends with "State"
// unchanged restarts if it loops and holds its last frame otherwise. Showing the object
// again restarts from the entry state with every parameter at 0.
class Animator : public Component {
 public:
  const AnimatorController* controller = nullptr;
  float speed = 1;
  std::function<void(int)> onEvent;  // receives the clip events

  void SetInteger(const std::string& name, int v) { params_[name] = v; }
  int GetInteger(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
  }
  int currentState() const { return state_; }
  float stateTime() const { return t_; }  // seconds into the current clip
  const Clip* currentClip() const { return controller ? controller->Find(state_) : nullptr; }

  void OnEnable() override;
  // Advances playback by dt seconds of game time (times speed), firing clip events.
  void Advance(float dt);

 private:
  void Enter(int state);
  std::map<std::string, int> params_;
  int state_ = 0;
  float t_ = 0;
  bool entering_ = true;
};

}  // namespace platform
