// The pointer router: clicks on release over the same object, list drags within their ends and
// flings, rows clipped out of a list's viewport, and sliders and colour pickers that follow the
// pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pointer_router.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// A canvas with two buttons and a scrolling list of five rows, 100 high, in a viewport 250 high.
struct Screen {
  Scene scene{platform::Services{}};
  GameObject* canvas;
  GameObject* a;
  GameObject* b;
  GameObject* list;
  GameObject* content;
  std::vector<GameObject*> rows;
  std::vector<std::string> clicks;
  platform::ScrollView* view;

  GameObject* Button(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    o->AddComponent<platform::Sprite>()->size = size;
    o->AddComponent<platform::Collider>(Vec3(size.x, size.y, 1));
    o->AddComponent<platform::Button>()->onClick.push_back([this, name] { clicks.push_back(name); });
    return o;
  }

  Screen() {
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    a = Button("A", canvas, {-200, 600}, {300, 120});
    b = Button("B", canvas, {200, 600}, {300, 120});
    list = scene.CreateObject("List", canvas);
    list->transform.localPosition = {0, -400, 0};
    list->AddComponent<platform::Panel>();
    content = scene.CreateObject("Content", list);
    content->transform.localPosition = {0, 75, 0};  // first row at the top of the viewport
    for (int i = 0; i < 5; ++i) rows.push_back(Button("Row" + std::to_string(i), content, {0, -100.f * i}, {800, 90}));
    view = list->AddComponent<platform::ScrollView>();
    view->viewport = {900, 250};
    view->content = content;
    view->contentHeight = 500;
    scene.Load();
  }
  // Canvas points with the origin at the bottom left, from centred coordinates.
  static Vec2 P(float x, float y) { return {540 + x, 960 + y}; }
};

TEST(PointerRouting, ClickOnReleaseOverTheSameObjectOnly) {
  Screen s;
  platform::PointerRouter r;
  r.Down(s.scene, Screen::P(-200, 600), 0);
  r.Up(s.scene, Screen::P(-190, 610), 0.1);
  EXPECT_EQ(s.clicks, std::vector<std::string>{"A"});

  // Down on A, up on B: nothing.
  r.Down(s.scene, Screen::P(-200, 600), 1);
  r.Move(s.scene, Screen::P(200, 600), 1.1);
  r.Up(s.scene, Screen::P(200, 600), 1.2);
  // Moved far and back again: a drag, never a click.
  r.Down(s.scene, Screen::P(-200, 600), 2);
  r.Move(s.scene, Screen::P(-200, 700), 2.1);
  r.Move(s.scene, Screen::P(-200, 600), 2.2);
  r.Up(s.scene, Screen::P(-200, 600), 2.3);
  EXPECT_EQ(s.clicks.size(), 1u);

  // A button that cannot be clicked (its hit shape off) gets nothing.
  s.b->GetComponent<platform::Collider>()->SetEnabled(false);
  r.Down(s.scene, Screen::P(200, 600), 3);
  r.Up(s.scene, Screen::P(200, 600), 3.1);
  EXPECT_EQ(s.clicks.size(), 1u);
}

TEST(PointerRouting, DraggingTheListScrollsItWithinItsEnds) {
  Screen s;
  platform::PointerRouter r;
  const float y0 = s.content->transform.localPosition.y;
  // A move within the click allowance does not scroll; past it the rows follow the finger from
  // where it went down.
  r.Down(s.scene, Screen::P(0, -450), 0);
  r.Move(s.scene, Screen::P(0, -440), 0.02);
  EXPECT_EQ(s.view->scroll, 0);
  r.Move(s.scene, Screen::P(0, -420), 0.05);
  r.Move(s.scene, Screen::P(0, -270), 0.5);
  EXPECT_NEAR(s.view->scroll, 180, 1e-3);
  EXPECT_NEAR(s.content->transform.localPosition.y, y0 + 180, 1e-3);
  r.Up(s.scene, Screen::P(0, -270), 2.0);  // held still before letting go: no fling
  EXPECT_TRUE(s.clicks.empty());
  EXPECT_EQ(s.view->velocity, 0);
  // Far past the end: it stops at the last row.
  r.Down(s.scene, Screen::P(0, -450), 3);
  r.Move(s.scene, Screen::P(0, 500), 3.1);
  r.Up(s.scene, Screen::P(0, 500), 3.1);
  EXPECT_NEAR(s.view->scroll, s.view->MaxScroll(), 1e-3);
  EXPECT_NEAR(s.view->MaxScroll(), 250, 1e-3);
  // And back past the top.
  s.view->Stop();
  s.view->ScrollBy(-1000);
  EXPECT_EQ(s.view->scroll, 0);
}

TEST(PointerRouting, AFlungListGlidesAndSlowsDown) {
  Screen s;
  platform::PointerRouter r;
  r.Down(s.scene, Screen::P(0, -450), 0);
  for (int i = 1; i <= 5; ++i) r.Move(s.scene, Screen::P(0, -450 + 20.f * i), 0.01 * i);
  r.Up(s.scene, Screen::P(0, -350), 0.05);
  ASSERT_GT(s.view->velocity, 500);
  const float released = s.view->scroll;
  s.scene.time.unscaledDeltaTime = 1 / 60.f;
  float last = s.view->velocity;
  for (int i = 0; i < 10; ++i) s.view->Update();
  EXPECT_GT(s.view->scroll, released);
  EXPECT_LT(s.view->velocity, last);
}

TEST(PointerRouting, RowsScrolledOutOfTheViewportCannotBeClicked) {
  Screen s;
  // Row 3 lies below the viewport at first; scrolled up it comes into view.
  const Vec2 where = Screen::P(0, -400 + 75 - 300);
  EXPECT_EQ(platform::PointerRouter::ClickableAt(s.scene, where), nullptr);
  s.view->ScrollBy(250);
  const Vec2 now = Screen::P(0, -400 + 75 - 300 + 250);
  EXPECT_EQ(platform::PointerRouter::ClickableAt(s.scene, now), s.rows[3]);
  // A hidden list (its panel at alpha 0) takes no drags.
  EXPECT_EQ(platform::PointerRouter::ScrollViewAt(s.scene, Screen::P(0, -400)), s.view);
  s.list->GetComponent<platform::Panel>()->alpha = 0;
  EXPECT_EQ(platform::PointerRouter::ScrollViewAt(s.scene, Screen::P(0, -400)), nullptr);
}

TEST(PointerRouting, SlidersAndColourPickersFollowThePointer) {
  Screen s;
  GameObject* slider = s.scene.CreateObject("Slider", s.canvas);
  slider->transform.localPosition = {0, 200, 0};
  auto* sl = slider->AddComponent<platform::Slider>();
  sl->size = {700, 60};  // the knob's centre runs from x -320 to 320
  std::vector<float> seen;
  sl->onValueChanged = [&](float v) { seen.push_back(v); };
  GameObject* picker = s.scene.CreateObject("Picker", s.canvas);
  picker->transform.localPosition = {0, -100, 0};
  auto* pk = picker->AddComponent<platform::ColorPicker>();
  pk->size = {700, 300};

  platform::PointerRouter r;
  r.Down(s.scene, Screen::P(0, 200), 0);
  EXPECT_NEAR(sl->value, 0.5f, 1e-4);
  r.Move(s.scene, Screen::P(160, 260), 0.1);  // off the track vertically still drags it
  EXPECT_NEAR(sl->value, 0.75f, 1e-4);
  r.Up(s.scene, Screen::P(1000, 260), 0.2);
  EXPECT_EQ(sl->value, 1.f);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(s.clicks.empty());

  // The picker takes the colour under the pointer: hue across, pale to dark downwards.
  r.Down(s.scene, Screen::P(-350 + 700 * 0.7f, -100 + 150 - 300 * 0.5f), 1);
  r.Up(s.scene, Screen::P(-350 + 700 * 0.7f, -100 + 150 - 300 * 0.5f), 1.1);
  const platform::Color want = platform::ColorPicker::ColorAt(0.7f, 0.5f);
  EXPECT_NEAR(pk->color.r, want.r, 1e-3);
  EXPECT_NEAR(pk->color.g, want.g, 1e-3);
  EXPECT_NEAR(pk->color.b, want.b, 1e-3);

  // A dialog's backdrop over the slider takes the press instead.
  GameObject* dim = s.scene.CreateObject("Dim", s.canvas);
  dim->AddComponent<platform::Collider>(Vec3(1080, 1920, 1));
  r.Down(s.scene, Screen::P(-300, 200), 2);
  r.Up(s.scene, Screen::P(-300, 200), 2.1);
  EXPECT_EQ(sl->value, 1.f);
}

}  // namespace
