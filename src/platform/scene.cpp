/*
 * Runs the scene: it owns the objects, takes their components through waking, starting, updating
 * and destruction, resumes timed sequences, moves bodies and answers ray and pointer queries. The
 * objects own their components, while the component lists hold raw pointers that must be gone
 * before an object is freed. Register gives a component its order, Refresh files it in the
 * per-frame lists as its state changes, and Tick walks those lists. Destroy marks and queues, and
 * FlushDestroyed frees at the end of Tick. Callbacks can change the scene in the middle of a pass,
 * so many loops go by index or look entries up again.
 */
#include "platform/scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/stores.h"
#include "platform/ui.h"

namespace platform {

namespace {
const Vec3 kGravity{0, -9.81f, 0};

// Starts at the object itself, so a Canvas object counts as under a canvas. Raycast uses this to
// leave interface shapes out of the 3D world.
bool UnderCanvas(const GameObject* obj) {
  for (const Transform* t = &obj->transform; t; t = t->parent())
    if (t->gameObject->GetComponent<Canvas>()) return true;
  return false;
}

// Product of the panel alphas from the object up to the root.
float EffectiveAlpha(const GameObject* obj) {
  float a = 1;
  // Factors multiply, so 0.5 under 0.5 gives 0.25, and a single panel at 0 brings the result to 0,
  // which HitTestUI takes as not there.
  for (const Transform* t = &obj->transform; t; t = t->parent())
    if (auto* p = t->gameObject->GetComponent<Panel>()) a *= p->alpha;
  return a;
}
}  // namespace

Scene::Scene(Services s) : services(s) {}

Scene::~Scene() {
  // From here on Refresh and RefreshTree do nothing, so callbacks during teardown no longer change
  // the per-frame lists.
  tearingDown_ = true;
  // Sequences go first, while the objects their local variables may refer to still exist. A
  // stopped sequence has an empty handle and is skipped.
  for (auto& r : coroutines_)
    if (r.handle) r.handle.destroy();
  coroutines_.clear();
  // Components see OnDestroy in reverse creation order, so managers outlive their users.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it)
    if (*it && (*it)->awoken_) (*it)->OnDestroy();
  components_.clear();
  objects_.clear();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
  // The list holds pointers to objects, so a GameObject keeps its address when the list grows.
  objects_.push_back(std::make_unique<GameObject>(this, name));
  GameObject* obj = objects_.back().get();
  obj->transform.SetParent(parent);
  return obj;
}

void Scene::Register(Component* c) {
  // Orders only grow and components are appended, so components_ is sorted by order_. SetMember
  // and ForEachListed rely on that number for their binary searches.
  c->order_ = nextOrder_++;
  components_.push_back(c);
  // The per-frame passes over animators, bodies and hit shapes walk their own lists.
  if (auto* a = c->As<Animator>()) {
    animators_.push_back(a);
    c->animates_ = true;
  }
  if (auto* b = c->As<Rigidbody>()) bodies_.push_back(b);
  if (auto* h = c->As<Collider>()) colliders_.push_back(h);
}

// The member flag mirrors whether c is in the list, so an unchanged state costs no search. Orders
// are unique, so the search lands on c itself when removing, or on its place when adding: order 7
// goes into 2, 5, 9 at index 2. The new version tells a running ForEachListed that its index may
// be stale.
void Scene::SetMember(std::vector<Component*>& list, Component* c, bool& member, bool want) {
  if (member == want) return;
  member = want;
  auto at = std::lower_bound(list.begin(), list.end(), c->order_,
                             [](const Component* a, uint64_t order) { return a->order_ < order; });
  if (want)
    list.insert(at, c);
  else
    list.erase(at);
  listsVersion_++;
}

void Scene::Refresh(Component* c) {
  if (tearingDown_) return;
  // The started_ flag keeps startable_ and updates_ apart: a component is in one or the other, not
  // both.
  const bool running = c->isActiveAndEnabled();
  SetMember(startable_, c, c->inStartable_, running && c->awoken_ && !c->started_);
  SetMember(updates_, c, c->inUpdates_, running && c->started_ && c->updates_);
  SetMember(activeAnimators_, c, c->inAnimators_, running && c->awoken_ && c->animates_);
}

void Scene::RefreshTree(GameObject* obj) {
  if (tearingDown_) return;
  for (auto& c : obj->components_) Refresh(c.get());
  // Descendants are refreshed too, because whether they are active depends on the objects above
  // them.
  for (Transform* ch : obj->transform.children()) RefreshTree(ch->gameObject);
}

// Calls `f` for each component of `list` in creation order, as the list stands when each is
// reached: one hidden, shown, enabled or disabled by an earlier one in the same pass is
// skipped or visited just as a walk over every component testing each in turn would.
template <typename F>
void Scene::ForEachListed(const std::vector<Component*>& list, F&& f) {
  size_t i = 0;
  // One past the order of the last component visited. With orders 2, 5, 9 and 5 just visited, next
  // is 6; if 2 then leaves the list, the search finds 9 at index 1, where the old index 2 would
  // have ended the pass early. A component added with order 7 is still visited, one with order 4
  // is not.
  uint64_t seen = listsVersion_, next = 0;
  for (;;) {
    if (seen != listsVersion_) {
      seen = listsVersion_;
      i = static_cast<size_t>(std::lower_bound(list.begin(), list.end(), next,
                                               [](const Component* a, uint64_t order) { return a->order_ < order; }) -
                              list.begin());
    }
    if (i >= list.size()) return;
    Component* c = list[i++];
    next = c->order_ + 1;
    f(c);
  }
}

// For the lists by kind, which have no member flag and no version. Does nothing when c is absent.
template <typename T>
static void Forget(std::vector<T*>& list, const Component* c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void Scene::OnObjectActivated(GameObject* obj) {
  // Index loop: Awake may add components.
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (!c->awoken_) {
      // Set before Refresh, which lists awoken components only, and before Awake, so that showing
      // the object again from inside Awake does not wake it twice.
      c->awoken_ = true;
      Refresh(c);
      c->Awake();
    }
    // Tested after Awake, which may have disabled the component or hidden the object.
    if (c->enabled_ && obj->activeInHierarchy()) c->OnEnable();
  }
}

void Scene::Load() {
  loaded_ = true;
  // The size is read again on each round, so components registered by an Awake are woken in this
  // same loop. Those on inactive objects are left for OnObjectActivated.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->awoken_ || !c->gameObject->activeInHierarchy()) continue;
    c->awoken_ = true;
    Refresh(c);
    c->Awake();
    if (c->enabled_ && c->gameObject->activeInHierarchy()) c->OnEnable();
  }
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  // Read once before the OnDisable calls, which could change the answer halfway through the tree.
  const bool wasActive = obj->activeInHierarchy();
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    for (auto& c : o->components_) {
      if (wasActive && c->awoken_ && c->enabled_ && o->activeSelf_) c->OnDisable();
      StopCoroutinesOf(c.get());
    }
    o->destroyed_ = true;
    for (auto& c : o->components_) Refresh(c.get());
    tweens.Kill(&o->transform);
    // The object stays in memory until FlushDestroyed, so pointers to it remain valid for the rest
    // of the frame.
    toDestroy_.push_back(o);
    for (Transform* ch : o->transform.children()) mark(ch->gameObject);
  };
  mark(obj);
}

void Scene::FlushDestroyed() {
  if (toDestroy_.empty()) return;
  for (GameObject* o : toDestroy_) {
    for (auto& c : o->components_) {
      if (c->awoken_) c->OnDestroy();
      // The slot is emptied rather than erased, so positions in components_ hold until the single
      // sweep at the end.
      std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
      Forget(animators_, c.get());
      // Taken out directly rather than through Refresh: the pointer is about to dangle, so it must
      // go whatever the component's state.
      SetMember(startable_, c.get(), c->inStartable_, false);
      SetMember(updates_, c.get(), c->inUpdates_, false);
      SetMember(activeAnimators_, c.get(), c->inAnimators_, false);
      Forget(bodies_, c.get());
      Forget(colliders_, c.get());
    }
  }
  // Detach every doomed object from the tree first, then free them.
  for (GameObject* o : toDestroy_) o->transform.SetParent(nullptr);
  std::vector<GameObject*> doomed;
  // Empties the queue before the objects are freed.
  doomed.swap(toDestroy_);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& p) {
                                  return std::find(doomed.begin(), doomed.end(), p.get()) != doomed.end();
                                }),
                 objects_.end());
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

// Searches in creation order and passes over objects already marked by Destroy, though they are
// still in memory.
GameObject* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && !o->destroyed_) return o.get();
  return nullptr;
}

void Scene::Tick(float dt) {
  time.unscaledDeltaTime = dt;
  // With a dt of 0.02 and a timeScale of 0.5 the scaled clocks gain 0.01 and the real one 0.02. At
  // timeScale 0 updates still run and next-frame waits still end, but waits in seconds stand
  // still.
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  time.timeSinceLevelLoad += time.deltaTime;
  time.realtimeSinceStartup += dt;
  time.frameCount++;

  // Start steps, before any component's first update. Components added or shown by a start step
  // later in creation order start in the same pass.
  ForEachListed(startable_, [this](Component* c) {
    // Set before Refresh, which then moves c from startable_ to updates_, so it gets its first
    // Update in this same frame.
    c->started_ = true;
    Refresh(c);
    c->Start();
  });
  // Updates of the components that have started.
  ForEachListed(updates_, [](Component* c) { c->Update(); });
  // Animators fire their clip events.
  ForEachListed(activeAnimators_, [this](Component* c) { static_cast<Animator*>(c)->Advance(time.deltaTime); });
  RunCoroutines();
  tweens.Advance(time.deltaTime);
  StepPhysics(time.deltaTime);
  FlushDestroyed();
}

void Scene::ApplicationPause(bool paused) {
  // Goes by index because a callback may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
  // A pause may be the last moment the app runs: put the record on the device.
  if (paused && services.saves) services.saves->Flush();
}

void Scene::ApplicationQuit() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
  // Comes after the callbacks, so what they record is written too.
  if (services.saves) services.saves->Flush();
}

// ---- timed sequences ----

CoroutineId Scene::StartCoroutine(Component* owner, Task task) {
  // The handle now belongs to the scene, so each way out must store or destroy it. Ids start at 1,
  // which leaves 0 to mean that nothing was started.
  Task::Handle h = task.Release();
  if (!h) return 0;
  if (!owner || !owner->gameObject->activeInHierarchy()) {
    h.destroy();
    return 0;
  }
  const CoroutineId id = nextCoroutine_++;
  coroutines_.push_back(Running{id, owner, h, -1, time.frameCount});
  // Runs at once up to its first wait, as a started sequence does.
  for (auto& r : coroutines_) {
    if (r.id == id) {
      Resume(r);
      // Must leave the loop here: the sequence may have started others and reallocated
      // coroutines_, which makes the loop's iterators invalid.
      break;
    }
  }
  return id;
}

void Scene::Resume(Running& r) {
  Task::Handle h = r.handle;
  // Copied because r may dangle after the resume.
  const CoroutineId id = r.id;
  executing_.push_back(id);
  h.resume();
  executing_.pop_back();
  // `r` may have moved while the sequence ran (it can start others): look it up again.
  for (auto& e : coroutines_) {
    if (e.id != id) continue;
    if (!e.handle) {  // stopped while it ran
      h.destroy();
    } else if (h.done()) {
      h.destroy();
      // The entry stays with an empty handle until RunCoroutines sweeps it, as erasing it here
      // would shift the list under a loop further up the call stack.
      e.handle = {};
    } else {
      const float w = h.promise().waitSeconds;
      // A negative wait means the next frame. A wait of 0.5 begun at time 10 ends in the first
      // frame whose time reaches 10.5.
      e.wakeTime = w < 0 ? -1 : time.time + w;
      e.frame = time.frameCount;
    }
    return;
  }
}

void Scene::Drop(Running& r) {
  // A sequence that is running right now (it stopped itself, or hid its own object) is
  // destroyed by Resume once it suspends; destroying a running coroutine is undefined.
  if (std::find(executing_.begin(), executing_.end(), r.id) == executing_.end()) r.handle.destroy();
  // The empty handle marks the sequence as stopped, both for Resume and for the sweep.
  r.handle = {};
}

void Scene::StopCoroutine(CoroutineId id) {
  for (auto& r : coroutines_) {
    if (r.id == id && r.handle) Drop(r);
  }
}

void Scene::StopCoroutinesOf(const Component* owner) {
  for (auto& r : coroutines_) {
    if (r.owner == owner && r.handle) Drop(r);
  }
}

void Scene::RunCoroutines() {
  // Sequences started during this pass land beyond n. They have already run to their first wait in
  // StartCoroutine.
  const size_t n = coroutines_.size();
  for (size_t i = 0; i < n && i < coroutines_.size(); ++i) {
    Running& r = coroutines_[i];
    // One that already ran in this frame waits for the next, even if its wait was 0 seconds.
    if (!r.handle || r.frame == time.frameCount) continue;
    if (r.wakeTime >= 0 && time.time < r.wakeTime) continue;
    Resume(coroutines_[i]);
  }
  coroutines_.erase(std::remove_if(coroutines_.begin(), coroutines_.end(),
                                   [](const Running& r) { return !r.handle; }),
                    coroutines_.end());
}

// ---- physics ----

void Scene::StepPhysics(float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* body = bodies_[i];
    if (!body->isActiveAndEnabled()) continue;
    if (body->useGravity) body->velocity += kGravity * dt;
    // Scaled by kStep instead of dt, so the push a force gives does not depend on the frame's
    // length. It is then cleared and acts once; an inactive body keeps its force until it is
    // active again.
    body->velocity += body->pendingForce_ / body->mass * Rigidbody::kStep;
    body->pendingForce_ = Vec3(0);
    Transform& t = body->transform();
    // Uses the velocity just updated: from rest with gravity and a dt of 0.1, velocity becomes
    // -0.981 and the body drops 0.0981.
    t.SetPosition(t.position() + body->velocity * dt);
    if (body->angularVelocity != Vec3(0))
      t.SetRotation(t.rotation() * EulerDegrees(body->angularVelocity * dt));
  }
}

bool Scene::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) const {
  bool found = false;
  float best = maxDistance;
  for (Collider* col : colliders_) {
    if (!col->isActiveAndEnabled()) continue;
    // The mask has one bit per layer: layer 3 passes when the mask contains 8.
    if (!((1 << col->gameObject->layer) & layerMask)) continue;
    if (UnderCanvas(col->gameObject)) continue;
    const Mat4 toWorld = col->transform().localToWorld();
    // In the collider's own space the box is aligned to the axes. The direction is not normalised
    // again, so a distance along the ray, t, means the same point in both spaces.
    const Mat4 toLocal = glm::inverse(toWorld);
    const Vec3 o = Vec3(toLocal * glm::vec4(ray.origin, 1));
    const Vec3 d = Vec3(toLocal * glm::vec4(ray.direction, 0));
    const Vec3 lo = col->center - col->size * 0.5f, hi = col->center + col->size * 0.5f;
    // Starting at 0 rules out boxes behind the origin. An origin inside the box gives a hit at
    // distance 0.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      // The ray runs parallel to these two faces, so dividing is no use: it misses unless the
      // origin lies between them.
      if (std::fabs(d[a]) < 1e-9f) {
        if (o[a] < lo[a] || o[a] > hi[a]) miss = true;
        continue;
      }
      float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      // The ray must be between all three pairs of faces at once. Inside x for t 0.5 to 1.5 and
      // inside y for 2 to 3 leaves no common stretch, so it misses.
      if (tmin > tmax) miss = true;
    }
    if (miss) continue;
    const Vec3 pWorld = Vec3(toWorld * glm::vec4(o + d * tmin, 1));
    const float dist = glm::length(pWorld - ray.origin);
    // A hit exactly at maxDistance counts, and of two equally near the later collider wins.
    if (dist <= best) {
      best = dist;
      found = true;
      if (hit) *hit = RaycastHit{col, pWorld, dist};
    }
  }
  return found;
}

// ---- interface ----

Vec2 Scene::CanvasPosition(const GameObject* obj) {
  // Each parent's scale and offset are applied on the way up, stopping below the Canvas. A child
  // at 10 in a parent at 100 with scale 2 ends at 120. The object's own scale has no effect on its
  // position.
  Vec2 p(obj->transform.localPosition.x, obj->transform.localPosition.y);
  for (const Transform* t = obj->transform.parent(); t; t = t->parent()) {
    if (t->gameObject->GetComponent<Canvas>()) break;
    p = Vec2(t->localPosition.x, t->localPosition.y) + Vec2(t->localScale.x, t->localScale.y) * p;
  }
  return p;
}

bool Scene::IsClickable(const GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  auto* col = obj->GetComponent<Collider>();
  return col && col->enabled() && obj->GetComponent<Button>();
}

void Scene::Click(GameObject* obj) {
  if (auto* b = obj->GetComponent<Button>()) b->Click();
}

GameObject* Scene::HitTestUI(Vec2 canvasPoint) const {
  // Canvas space has its origin at the centre; input has it at the bottom left.
  std::vector<const GameObject*> order;
  std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
    // A hidden object takes its whole subtree out of the test.
    if (!o->activeSelf()) return;
    order.push_back(o);
    for (Transform* ch : o->transform.children()) walk(ch->gameObject);
  };
  for (auto& o : objects_) {
    if (o->transform.parent() || o->destroyed_ || !o->GetComponent<Canvas>()) continue;
    auto* canvas = o->GetComponent<Canvas>();
    // On a 1080 by 1920 canvas the input point (540, 960) becomes (0, 0), and (1080, 0) becomes
    // (540, -960).
    const Vec2 p = canvasPoint - Vec2(canvas->referenceWidth, canvas->referenceHeight) * 0.5f;
    order.clear();
    walk(o.get());
    // The walk lists parents before children and earlier siblings before later ones, so going
    // backwards meets the topmost first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const GameObject* g = *it;
      auto* col = g->GetComponent<Collider>();
      if (!col || !col->enabled() || EffectiveAlpha(g) <= 0) continue;
      Vec2 scale(1, 1);
      for (const Transform* t = &g->transform; t && !t->gameObject->GetComponent<Canvas>(); t = t->parent())
        scale *= Vec2(t->localScale.x, t->localScale.y);
      // The shape's offset and size are in the object's own units, so its own scale counts here
      // too: a width of 100 under scales 2 and 1.5 reaches 150 to either side.
      const Vec2 c = CanvasPosition(g) + Vec2(col->center.x, col->center.y) * scale;
      const Vec2 half = Vec2(col->size.x, col->size.y) * scale * 0.5f;
      if (std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y)
        return g->GetComponent<Button>() ? const_cast<GameObject*>(g) : nullptr;  // a plain shape blocks
    }
  }
  return nullptr;
}

}  // namespace platform
