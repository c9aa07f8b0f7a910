// The engine layer's frame, lifecycle, sequences, animators, hit tests and transforms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// Shared by every Probe and Mutator, whichever scene they belong to, so entries appear in the
// order the calls really happened. It outlives each test's scene and must be cleared before a
// stretch of calls is checked.
std::vector<std::string> journal;

// Writes an entry such as "a.Update" for each lifecycle call it receives, which lets a test
// compare whole call sequences.
class Probe : public Component {
 public:
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  void Awake() override { journal.push_back(name + ".Awake"); }
  void OnEnable() override { journal.push_back(name + ".OnEnable"); }
  void Start() override { journal.push_back(name + ".Start"); }
  void Update() override { journal.push_back(name + ".Update"); }
  void OnDisable() override { journal.push_back(name + ".OnDisable"); }
};

class SceneTest : public ::testing::Test {
 protected:
  // The fixture and its scene are new for each test, but the journal is not, so leftovers of the
  // last test are dropped here.
  void SetUp() override { journal.clear(); }
  Scene scene{Services{}};
};

TEST_F(SceneTest, LifecycleRunsAwakeAtLoadStartBeforeFirstUpdateAndWaitsForActivation) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");
  b->SetActive(false);
  scene.Load();
  // b was inactive at Load, so it has not even had its Awake.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  journal.clear();
  scene.Tick(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update"}));
  journal.clear();
  b->SetActive(true);
  a->SetActive(false);
  scene.Tick(0.1f);
  // b gets Awake and OnEnable on its first activation, ahead of a's OnDisable, as the calls were
  // made in that order; its Start and Update follow in the frame. a, now inactive, is not updated.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake", "b.OnEnable", "a.OnDisable", "b.Start", "b.Update"}));
}

// Changes the scene once, from inside the first of its own Start or Update that runs after
// `action` is set.
class Mutator : public Component {
 public:
  std::function<void()> action;
  void Start() override { Step("m.Start"); }
  void Update() override { Step("m.Update"); }

 private:
  // The entry is written before the change is made, so it precedes whatever the change journals.
  // The exchange empties `action` before calling it, which keeps it to one run even if the change
  // leads back here, and holds the function alive in a temporary meanwhile.
  void Step(const char* entry) {
    journal.push_back(entry);
    if (action) std::exchange(action, nullptr)();
  }
};

// Runs one frame of `s`; the names of the components whose `step` ("Start", "Update") ran, in order.
std::vector<std::string> StepsOfAFrame(Scene& s, const std::string& step) {
  journal.clear();
  s.Tick(0.1f);
  std::vector<std::string> names;
  // Entries of other steps are passed over: for "Start", the entry "h.Start" gives "h" and
  // "h.Awake" gives nothing. The name ends at the first dot, so component names must not contain
  // one.
  for (const std::string& e : journal)
    if (e.ends_with("." + step)) names.push_back(e.substr(0, e.find('.')));
  return names;
}

// A frame walks only what runs, yet a change made by an update is seen by the components after
// it in creation order at once, and by those before it from the next frame, as a walk over every
// component testing each in turn would see it.
TEST_F(SceneTest, ComponentsAreFoundByTheirOwnTypeOrOneTheyExtendAndNoOther) {
  GameObject* a = scene.CreateObject("a");
  GameObject* child = scene.CreateObject("child");
  child->transform.SetParent(&a->transform);
  auto* probe = a->AddComponent<Probe>("p");
  auto* sprite = a->AddComponent<Sprite>();
  auto* text = child->AddComponent<Text>();
  // As is asked through the base type, so the answer has to come from the object's real type and
  // not from the pointer's.
  const Component* c = sprite;
  EXPECT_EQ(c->As<Sprite>(), sprite);
  EXPECT_EQ(c->As<Graphic>(), sprite);
  EXPECT_EQ(c->As<Text>(), nullptr);
  EXPECT_EQ(c->As<Probe>(), nullptr);
  EXPECT_EQ(a->GetComponent<Probe>(), probe);
  // The Probe was added earlier but is not a Graphic, so the search passes it and stops at the
  // sprite.
  EXPECT_EQ(a->GetComponent<Graphic>(), sprite);  // the first that is one
  EXPECT_EQ(a->GetComponent<Text>(), nullptr);
  // GetComponent looks at the object alone and found no Text; this search goes down to the child.
  EXPECT_EQ(a->GetComponentInChildren<Text>(), text);
  std::vector<Graphic*> graphics;
  a->GetComponentsInChildren<Graphic>(graphics);
  // The object's own graphics come ahead of its child's.
  EXPECT_EQ(graphics, (std::vector<Graphic*>{sprite, text}));
}

TEST_F(SceneTest, ChangesMadeDuringTheUpdatePassTakeEffectInCreationOrder) {
  // `thisFrame` lists who updates in the frame where the mutator makes its change, `nextFrame` who
  // updates in the one after. The flag puts the mutator first or last in creation order, so the
  // changed object is either still to come or already passed.
  struct Case {
    const char* name;
    bool mutatorFirst;
    std::function<void(GameObject* x, GameObject* y, GameObject* hidden)> change;
    std::vector<std::string> thisFrame, nextFrame;
  };
  // With the mutator first the order is m, h, x, y, z, and with it last h, x, y, z, m. Hiding x
  // from the last place is too late for the current frame, so x drops out only in the next; hiding
  // y from the first place drops it at once.
  const std::vector<Case> cases = {
      {"hiding a later one", true, [](GameObject*, GameObject* y, GameObject*) { y->SetActive(false); },
       {"m", "x", "z"}, {"m", "x", "z"}},
      {"disabling a later one", true,
       [](GameObject*, GameObject* y, GameObject*) { y->GetComponent<Probe>()->SetEnabled(false); },
       {"m", "x", "z"}, {"m", "x", "z"}},
      {"moving a later one under a hidden parent", true,
       [](GameObject*, GameObject* y, GameObject* hidden) { y->transform.SetParent(&hidden->transform); },
       {"m", "x", "z"}, {"m", "x", "z"}},
      {"destroying a later one", true, [](GameObject* x, GameObject*, GameObject*) { x->scene().Destroy(x); },
       {"m", "y", "z"}, {"m", "y", "z"}},
      {"hiding an earlier one", false, [](GameObject* x, GameObject*, GameObject*) { x->SetActive(false); },
       {"x", "y", "z", "m"}, {"y", "z", "m"}},
      {"showing a hidden started one later on", true,
       [](GameObject*, GameObject*, GameObject* hidden) { hidden->SetActive(true); },
       {"m", "h", "x", "y", "z"}, {"m", "h", "x", "y", "z"}},
      {"showing a hidden started one earlier on", false,
       [](GameObject*, GameObject*, GameObject* hidden) { hidden->SetActive(true); },
       {"x", "y", "z", "m"}, {"h", "x", "y", "z", "m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, so one case's change cannot reach the next. The order of the
    // CreateObject calls below is what fixes the expected lists.
    Scene s{Services{}};
    Mutator* m = nullptr;
    if (c.mutatorFirst) m = s.CreateObject("m")->AddComponent<Mutator>();
    GameObject* hidden = s.CreateObject("h");
    hidden->AddComponent<Probe>("h");
    GameObject* x = s.CreateObject("x");
    x->AddComponent<Probe>("x");
    GameObject* y = s.CreateObject("y");
    y->AddComponent<Probe>("y");
    s.CreateObject("z")->AddComponent<Probe>("z");
    if (!c.mutatorFirst) m = s.CreateObject("m")->AddComponent<Mutator>();
    s.Load();
    // The hidden object has to start before it is hidden; otherwise showing it later would also
    // bring in its first Start.
    s.Tick(0.1f);  // everything starts
    hidden->SetActive(false);
    // Set only after the first frame, when the mutator's Start is over, so the change happens
    // inside its Update. The lambda refers to this iteration's locals, which live through both
    // frames below.
    m->action = [&] { c.change(x, y, hidden); };
    EXPECT_EQ(StepsOfAFrame(s, "Update"), c.thisFrame);
    EXPECT_EQ(StepsOfAFrame(s, "Update"), c.nextFrame);
  }
}

// The start pass walks only the components that can start, yet one shown, enabled or added by a
// start step starts in the same pass when it comes later in creation order, and in the next frame
// when it comes earlier.
TEST_F(SceneTest, ComponentsReadiedByAStartStepStartInCreationOrder) {
  // Here the expected lists name the components that start, not those that update. `hidden`
  // belongs to an inactive object and `off` is a disabled component on an active one, the two ways
  // of not being ready.
  struct Case {
    const char* name;
    bool mutatorFirst;
    std::function<void(GameObject* hidden, GameObject* off)> change;
    std::vector<std::string> thisFrame, nextFrame;
  };
  // Start runs once per component, so a component that starts in the first frame is missing from
  // the second list. Only the earlier h, already passed when the last-placed mutator shows it, is
  // left for the next frame.
  const std::vector<Case> cases = {
      {"showing a later one", true, [](GameObject* hidden, GameObject*) { hidden->SetActive(true); },
       {"m", "h"}, {}},
      {"enabling a later one", true, [](GameObject*, GameObject* off) { off->GetComponent<Probe>()->SetEnabled(true); },
       {"m", "o"}, {}},
      {"showing an earlier one", false, [](GameObject* hidden, GameObject*) { hidden->SetActive(true); },
       {"m"}, {"h"}},
      {"adding one", false, [](GameObject* hidden, GameObject*) { hidden->scene().CreateObject("n")->AddComponent<Probe>("n"); },
       {"m", "n"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s{Services{}};
    Mutator* m = nullptr;
    if (c.mutatorFirst) m = s.CreateObject("m")->AddComponent<Mutator>();
    GameObject* hidden = s.CreateObject("h");
    hidden->AddComponent<Probe>("h");
    hidden->SetActive(false);
    GameObject* off = s.CreateObject("o");
    off->AddComponent<Probe>("o")->SetEnabled(false);
    if (!c.mutatorFirst) m = s.CreateObject("m")->AddComponent<Mutator>();
    // Set before Load and the first frame, so it is the mutator's Start that makes the change.
    m->action = [&] { c.change(hidden, off); };
    s.Load();
    EXPECT_EQ(StepsOfAFrame(s, "Start"), c.thisFrame);
    EXPECT_EQ(StepsOfAFrame(s, "Start"), c.nextFrame);
  }
}

// Its sequences leave a stamp at each stage they reach, so the number of stamps tells how far they
// got.
class Sequencer : public Component {
 public:
  std::vector<double> stamps;
  // Stamps the scaled scene time before the wait, after it and one frame later, three stamps when
  // it runs to its end.
  Task WaitTwice() {
    stamps.push_back(scene().time.time);
    co_await Wait{0.5f};
    stamps.push_back(scene().time.time);
    co_await NextFrame{};
    stamps.push_back(scene().time.time);
  }
  Task HideSelfThenContinue() {
    co_await NextFrame{};
    // Ending the sequence does not cut off the step in progress: it runs on to its next co_await,
    // so -1 is stamped, but it is not resumed and -2 is not.
    gameObject->SetActive(false);  // ends this very sequence
    stamps.push_back(-1);
    co_await NextFrame{};
    stamps.push_back(-2);
  }
};

TEST_F(SceneTest, SequencesWaitInScaledTimeAndRunAtOnceUpToTheirFirstWait) {
  GameObject* o = scene.CreateObject("o");
  auto* seq = o->AddComponent<Sequencer>();
  scene.Load();
  seq->StartCoroutine(seq->WaitTwice());
  // One stamp before any Tick shows that StartCoroutine itself ran the body up to its first wait.
  ASSERT_EQ(seq->stamps.size(), 1u);
  for (int i = 0; i < 4; ++i) scene.Tick(0.1f);  // 0.4 s
  EXPECT_EQ(seq->stamps.size(), 1u);
  scene.time.timeScale = 0.0001f;  // a dialog pauses the game: the wait stretches
  // Ten frames at this scale add only 0.0001 s to the 0.4 s so far. The next full 0.1 s frame
  // brings the total to about 0.5001 s, past the 0.5 s wait.
  for (int i = 0; i < 10; ++i) scene.Tick(0.1f);
  EXPECT_EQ(seq->stamps.size(), 1u);
  scene.time.timeScale = 1;
  scene.Tick(0.1f);
  ASSERT_EQ(seq->stamps.size(), 2u);
  scene.Tick(0.1f);
  EXPECT_EQ(seq->stamps.size(), 3u);
  EXPECT_EQ(scene.runningCoroutines(), 0u);
}

TEST_F(SceneTest, HidingTheObjectEndsItsSequencesEvenFromInsideOne) {
  GameObject* o = scene.CreateObject("o");
  auto* seq = o->AddComponent<Sequencer>();
  scene.Load();
  seq->StartCoroutine(seq->HideSelfThenContinue());
  seq->StartCoroutine(seq->WaitTwice());
  for (int i = 0; i < 20; ++i) scene.Tick(0.1f);
  // The 0 comes from WaitTwice, which stamps as soon as it is started, and the -1 from the first
  // frame. WaitTwice ends with the object, so its second stamp is missing even after 2 s.
  EXPECT_EQ(seq->stamps, (std::vector<double>{0, -1}));
  EXPECT_EQ(scene.runningCoroutines(), 0u);
  // Shown again, a new sequence runs normally.
  o->SetActive(true);
  seq->StartCoroutine(seq->WaitTwice());
  EXPECT_EQ(seq->stamps.size(), 3u);
}

TEST_F(SceneTest, AnimatorFiresStartAndEndEventsLoopsAndSwitchesOnTheNextUpdate) {
  // Each clip gives its state number, length in seconds, whether it loops, and its events as pairs
  // of time and code. The 3 after the clips is the entry state.
  AnimatorController controller{{Clip{3, 1.0f, true, {{0, 101}, {1.0f, 100}}}, Clip{4, 0.5f, false, {{0, 101}, {0.5f, 0}}}},
                                3};
  GameObject* g = scene.CreateObject("gymnast");
  auto* anim = g->AddComponent<Animator>();
  anim->controller = &controller;
  std::vector<int> events;
  // The handler changes the animator from inside its own event. The size check lets the first 100
  // pass as the second event; the next one is the fourth, and it asks for state 4.
  anim->onEvent = [&](int code) {
    events.push_back(code);
    if (code == 100 && events.size() > 3) anim->SetInteger("State", 4);
  };
  scene.Load();
  for (int i = 0; i < 25; ++i) scene.Tick(0.1f);
  // 3 starts, ends at 1 s and loops (101 again), ends at 2 s and asks for 4, which starts next update.
  EXPECT_EQ(events, (std::vector<int>{101, 100, 101, 100, 101, 0}));
  EXPECT_EQ(anim->currentState(), 4);
  // A clip that does not loop holds its last frame.
  const size_t n = events.size();
  for (int i = 0; i < 10; ++i) scene.Tick(0.1f);
  EXPECT_EQ(events.size(), n);
  // Shown again, it restarts from the entry state with its parameters at 0.
  g->SetActive(false);
  g->SetActive(true);
  // No frame runs between showing the object and these checks, so the reset is part of
  // reactivation.
  EXPECT_EQ(anim->currentState(), 3);
  EXPECT_EQ(anim->GetInteger("State"), 0);
}

TEST_F(SceneTest, AnimatorSpeedScalesPlayback) {
  AnimatorController controller{{Clip{3, 1.0f, true, {{1.0f, 100}}}}, 3};
  auto* anim = scene.CreateObject("g")->AddComponent<Animator>();
  anim->controller = &controller;
  int ends = 0;
  anim->onEvent = [&](int) { ++ends; };
  anim->speed = 2;
  scene.Load();
  for (int i = 0; i < 10; ++i) scene.Tick(0.1f);
  // Ten frames of 0.1 s at speed 2 play 2 s of a 1 s looping clip, so its end event fires twice.
  EXPECT_EQ(ends, 2);
}

TEST_F(SceneTest, RaycastFindsTheNearestEnabledShapeOnTheMaskedLayers) {
  GameObject* nearObj = scene.CreateObject("near");
  nearObj->transform.localPosition = {0, 0, 2};
  nearObj->layer = 5;
  auto* nearShape = nearObj->AddComponent<Collider>(Vec3(1, 1, 1));
  GameObject* farObj = scene.CreateObject("far");
  farObj->transform.localPosition = {0, 0, 5};
  farObj->layer = 5;
  farObj->AddComponent<Collider>(Vec3(1, 1, 1));
  GameObject* other = scene.CreateObject("other");
  other->transform.localPosition = {0, 0, 1};
  // This shape is nearer than both others, but layer 0 is not in the mask 1 << 5, so the ray
  // passes through it.
  other->AddComponent<Collider>(Vec3(1, 1, 1));  // layer 0
  scene.Load();
  RaycastHit hit;
  const Ray ray{{0, 0, -1}, {0, 0, 1}};
  ASSERT_TRUE(scene.Raycast(ray, 100, 1 << 5, &hit));
  EXPECT_EQ(hit.collider->gameObject->name, "near");
  // The shape is centred at z 2 and 1 deep, so its front face is at 1.5, which is 2.5 from the
  // ray's start at -1.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  nearShape->SetEnabled(false);
  ASSERT_TRUE(scene.Raycast(ray, 100, 1 << 5, &hit));
  EXPECT_EQ(hit.collider->gameObject->name, "far");
  // At x 3 the ray misses shapes that reach only 0.5 to either side.
  EXPECT_FALSE(scene.Raycast(Ray{{3, 0, -1}, {0, 0, 1}}, 100, 1 << 5, &hit));
}

TEST_F(SceneTest, UiHitTestTakesTheTopmostShapeSkipsHiddenPanelsAndLetsPlainShapesBlock) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto makeButton = [&](const std::string& name, GameObject* parent, Vec2 at) {
    GameObject* b = scene.CreateObject(name, parent);
    b->transform.localPosition = {at.x, at.y, 0};
    b->AddComponent<Collider>(Vec3(200, 100, 1));
    b->AddComponent<Button>();
    return b;
  };
  GameObject* under = makeButton("Under", canvas, {0, 0});
  GameObject* panel = scene.CreateObject("Panel", canvas);
  auto* alpha = panel->AddComponent<Panel>();
  GameObject* over = makeButton("Over", panel, {0, 0});
  scene.Load();
  const Vec2 centre{540, 960};  // input space: origin at the bottom left
  // Both buttons cover this point; the one under the later sibling lies on top.
  EXPECT_EQ(scene.HitTestUI(centre), over);
  alpha->alpha = 0;
  EXPECT_EQ(scene.HitTestUI(centre), under);
  // The button is 200 wide, so 150 from its centre is outside.
  EXPECT_EQ(scene.HitTestUI({540 + 150, 960}), nullptr);
  alpha->alpha = 1;
  over->GetComponent<Button>()->SetEnabled(false);
  scene.Destroy(over);
  scene.Tick(0);
  GameObject* blocker = scene.CreateObject("Backdrop", panel);
  blocker->AddComponent<Collider>(Vec3(1080, 1920, 1));
  // The backdrop has a shape but no button. It still stops the search, so the result is null and
  // not the button beneath. IsClickable looks at the object itself, so that button counts as
  // clickable though covered.
  EXPECT_EQ(scene.HitTestUI(centre), nullptr);
  EXPECT_TRUE(Scene::IsClickable(under));
  under->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Scene::IsClickable(under));
}

TEST_F(SceneTest, TranslateMovesAlongOwnAxesInWorldUnitsUnderAScaledParent) {
  GameObject* root = scene.CreateObject("root");
  root->transform.localScale = {0.002f, 0.002f, 0.002f};
  GameObject* needle = scene.CreateObject("needle", root);
  needle->transform.localPosition = {10, -75, 0};
  // The step is in world units: 0.1 divided by the parent's scale of 0.002 is 50 local units,
  // taking y from -75 to -25.
  needle->transform.Translate({0, 0.1f, 0});
  EXPECT_NEAR(needle->transform.localPosition.y, -25.f, 1e-3f);
  EXPECT_NEAR(needle->transform.localPosition.x, 10.f, 1e-4f);
  // Far from the origin, small steps add up as they would near it (the world position's float
  // grid there is coarser than one step).
  root->transform.localPosition = {0, 1000, 0};
  // 360 steps of 1/600 make 0.6 world units, or 300 local ones.
  for (int i = 0; i < 360; ++i) needle->transform.Translate({0, (1 / 60.f) / 10, 0});
  EXPECT_NEAR(needle->transform.localPosition.y, -25.f + 300.f, 0.05f);
  GameObject* turned = scene.CreateObject("turned");
  turned->transform.SetEulerAngles({0, 90, 0});
  turned->transform.Translate({0, 0, 1});  // forward after a quarter turn is +x
  EXPECT_NEAR(turned->transform.position().x, 1.f, 1e-5f);
  EXPECT_NEAR(turned->transform.eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(SceneTest, TweensReachTheirTargetAndAPunchSettlesBack) {
  GameObject* o = scene.CreateObject("o");
  o->transform.localPosition = {300, 5, 1};
  scene.Load();
  scene.tweens.MoveLocal(&o->transform, {0, 5, 1}, 0.5f);
  scene.tweens.PunchScale(&o->transform, {0.5f, 0.5f, 0.5f}, 0.5f, 5, 0.5f);
  scene.Tick(0.25f);
  EXPECT_GT(o->transform.localPosition.x, 0.f);
  // Half the time has passed, when an even movement from 300 to 0 would stand at 150.
  EXPECT_LT(o->transform.localPosition.x, 150.f);  // eased out: more than half the way
  // The total is now 0.55 s, past both 0.5 s tweens. The exact comparisons below require them to
  // land on their end values without overshoot or rounding residue, and finished tweens to leave
  // the running count.
  scene.Tick(0.3f);
  EXPECT_EQ(o->transform.localPosition, Vec3(0, 5, 1));
  EXPECT_EQ(o->transform.localScale, Vec3(1, 1, 1));
  EXPECT_EQ(scene.tweens.running(), 0u);
}

TEST_F(SceneTest, CameraRayThroughTheScreenCentreGoesForward) {
  GameObject* c = scene.CreateObject("camera");
  auto* cam = c->AddComponent<Camera>();
  c->transform.localPosition = {1, 2, 3};
  const Ray r = cam->ScreenPointToRay({540, 960});
  EXPECT_NEAR(r.direction.z, 1.f, 1e-5f);
  EXPECT_EQ(r.origin, Vec3(1, 2, 3));
  // The top edge of the 1920-high screen lies 30 degrees above the centre, so the default vertical
  // field of view is 60 degrees.
  const Ray up = cam->ScreenPointToRay({540, 1920});
  EXPECT_NEAR(glm::degrees(std::atan2(up.direction.y, up.direction.z)), 30.f, 1e-3f);
}

}  // namespace
