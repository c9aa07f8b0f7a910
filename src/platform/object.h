#pragma once
// Scene objects, their transforms and the components attached to them.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/coroutine.h"
#include "platform/math.h"

namespace platform {

class GameObject;
class Scene;
template <typename M>
class FieldVisitor;  // platform/field_visitor.h

// Position, rotation and scale of an object relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject(owner) {}

  GameObject* const gameObject;

  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};

  Transform* parent() const { return parent_; }
  // Re-parents, keeping the local values (as building a scene does).
  void SetParent(Transform* p);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();

  Mat4 localToWorld() const;
  Vec3 position() const;                 // world position
  void SetPosition(const Vec3& world);   // moves so that the world position is `world`
  Quat rotation() const;                 // world rotation
  void SetRotation(const Quat& world);
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(EulerDegrees(deg)); }
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation); }
  void SetLocalEulerAngles(const Vec3& deg) { localRotation = EulerDegrees(deg); }
  Vec3 lossyScale() const;

  Vec3 up() const;
  Vec3 right() const;
  Vec3 forward() const;
  // Moves along the object's own axes by `delta` world units.
  void Translate(const Vec3& delta);

 private:
  friend class GameObject;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// The tag of a component type: the address of a variable of its own. Components are told apart
// by it, without the language's run-time type information (the web page is built without).
template <typename T>
inline char kComponentTag = 0;

// Base of every behaviour attached to an object. The engine calls Awake when the object
// first becomes active in the scene, OnEnable/OnDisable as it is shown and hidden, Start
// once before its first Update, and Update once per frame while active and enabled.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject = nullptr;
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Enabled and on an object active in the scene.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Timed sequences owned by this component; they end when its object is hidden.
  CoroutineId StartCoroutine(Task task);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // This component as a T when it is one (its own type, or a type it extends), else null.
  template <typename T>
  T* As() {
    static_assert(std::is_base_of_v<Component, T>);
    return Is(&kComponentTag<std::remove_const_t<T>>) ? static_cast<T*>(this) : nullptr;
  }
  template <typename T>
  const T* As() const {
    static_assert(std::is_base_of_v<Component, T>);
    return Is(&kComponentTag<std::remove_const_t<T>>) ? static_cast<const T*>(this) : nullptr;
  }

 protected:
  // A component type that others extend answers true for its own tag here, so that theirs are
  // found as it too (Graphic, for Sprite and Text).
  virtual bool Extends(const char* /*tag*/) const { return false; }

 private:
  friend class GameObject;
  friend class Scene;
  bool Is(const char* tag) const { return tag == type_ || Extends(tag); }
  const char* type_ = nullptr;  // the tag of its own type, set as it is added
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool updates_ = true;  // has an Update of its own
  // The scene's bookkeeping: creation order, and which of its per-frame lists hold it.
  uint64_t order_ = 0;
  bool animates_ = false;   // an Animator
  bool inStartable_ = false;
  bool inUpdates_ = false;
  bool inAnimators_ = false;
};

// A named node of the scene with a transform, a layer and components.
class GameObject {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();

  std::string name;
  int layer = 0;
  Transform transform;

  Scene& scene() const { return *scene_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    c->type_ = &kComponentTag<T>;
    // Widgets and other components without an Update of their own stay out of the update pass.
    c->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  // First component of type T on this object or any descendant, depth first, including inactive ones.
  template <typename T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform.children())
      if (auto* t = ch->gameObject->template GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) out.push_back(t);
    for (Transform* ch : transform.children()) ch->gameObject->template GetComponentsInChildren<T>(out);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  // Runs the activation or deactivation callbacks down the subtree after a change.
  void PropagateActive(bool nowActive);
  Scene* scene_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
