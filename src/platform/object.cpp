/*
 * Implements the transform tree, the enabling of components and the activation of objects. World
 * values are computed on demand by walking up the parents, so a local change shows at once in all
 * descendants. Changes of parent, enabled flag or active flag go to the scene's Refresh or
 * RefreshTree before callbacks run, so its per-frame lists already match the state those callbacks
 * see.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/scene.h"

namespace platform {

// ---- Transform ----

void Transform::SetParent(Transform* p) {
  // `p` must not be this transform or a descendant of it: the walks up to the root would not end.
  if (parent_ == p) return;
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  // Moving under another parent can show or hide the object.
  gameObject->scene().RefreshTree(gameObject);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Mat4 Transform::localToWorld() const {
  // Applied right to left: scale, then rotation, then translation.
  Mat4 local = glm::translate(Mat4(1.f), localPosition) * glm::mat4_cast(localRotation) *
               glm::scale(Mat4(1.f), localScale);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  return Vec3(parent_->localToWorld() * glm::vec4(localPosition, 1.f));
}

void Transform::SetPosition(const Vec3& world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  localPosition = Vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.f));
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const Quat& world) {
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }

// The step goes to the local position directly: a round trip through world coordinates would
// round it to the float grid of the world position, which is coarse far from the origin.
void Transform::Translate(const Vec3& delta) {
  const Vec3 world = rotation() * delta;
  // With w = 0 the parent's translation is left out, since the step is an offset and not a point.
  localPosition += parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 0.f)) : world;
}

// ---- Component ----

Transform& Component::transform() const { return gameObject->transform; }
Scene& Component::scene() const { return gameObject->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  scene().Refresh(this);
  // On a hidden object just the flag changes; PropagateActive reads it when the object is shown.
  if (!gameObject->activeInHierarchy() || !awoken_) return;
  if (e) {
    OnEnable();
  } else {
    OnDisable();
  }
}

CoroutineId Component::StartCoroutine(Task task) { return scene().StartCoroutine(this, std::move(task)); }
void Component::StopCoroutine(CoroutineId id) { scene().StopCoroutine(id); }
void Component::StopAllCoroutines() { scene().StopCoroutinesOf(this); }

// ---- GameObject ----

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), transform(this), scene_(scene) {}

GameObject::~GameObject() {
  // Unlinks both ways, so that neither the parent nor the children keep a pointer to this
  // transform. SetParent calls into the scene, which must therefore still exist.
  transform.SetParent(nullptr);
  for (Transform* ch : transform.children_) ch->parent_ = nullptr;
}

bool GameObject::activeInHierarchy() const {
  // Testing this object's own flag is enough, because Scene::Destroy marks the whole subtree.
  if (destroyed_) return false;
  for (const Transform* t = &transform; t; t = t->parent()) {
    if (!t->gameObject->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = !transform.parent() || transform.parent()->gameObject->activeInHierarchy();
  activeSelf_ = active;
  scene_->RefreshTree(this);
  // Under a hidden parent the effective state stays the same, so no callbacks run now. They follow
  // when the parent is shown.
  if (parentActive && scene_->loaded_) PropagateActive(active);
}

void GameObject::PropagateActive(bool nowActive) {
  if (nowActive) {
    scene_->OnObjectActivated(this);
  } else {
    for (auto& c : components_) {
      if (c->awoken_ && c->enabled_) c->OnDisable();
      scene_->StopCoroutinesOf(c.get());
    }
  }
  for (Transform* ch : transform.children()) {
    // A child switched off by itself was hidden before and stays hidden, so its subtree is
    // skipped.
    if (ch->gameObject->activeSelf_) ch->gameObject->PropagateActive(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->gameObject = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->Register(raw);
  if (scene_->loaded_ && activeInHierarchy()) {
    // Set before Refresh, which lists a component for Start only once it is awoken. Before
    // loading, this whole step is left to Scene::Load.
    raw->awoken_ = true;
    scene_->Refresh(raw);
    raw->Awake();
    if (raw->enabled_) raw->OnEnable();
  }
}

}  // namespace platform
