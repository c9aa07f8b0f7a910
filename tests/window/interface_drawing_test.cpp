// The renderer's interface rules without a window: letterboxing, text layout, what the painter
// draws (and leaves out, rows a list clips among them), and the meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "record/mesh_names.h"
#include "render/atlas.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/mesh_data.h"
#include "render/scene_renderer.h"
#include "render/ui_draw.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

TEST(Letterbox, TheCanvasKeepsItsShapeInAnyWindow) {
  struct Case {
    int w, h, vx, vy, vw, vh;
  };
  // Upright the canvas fits inside and is centred; turned, it stands at the right edge, cut to the
  // window's height by a column 1280 units tall.
  for (Case c : {Case{540, 960, 0, 0, 540, 960}, Case{1200, 1920, 60, 0, 1080, 1920}, Case{540, 1200, 0, 120, 540, 960},
                 Case{1080, 1920, 0, 0, 1080, 1920}, Case{1080, 960, 432, -96, 648, 1152}}) {
    const render::Viewport vp = render::FitCanvas(c.w, c.h);
    EXPECT_EQ(vp.x, c.vx) << c.w << "x" << c.h;
    EXPECT_EQ(vp.y, c.vy) << c.w << "x" << c.h;
    EXPECT_EQ(vp.w, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(vp.h, c.vh) << c.w << "x" << c.h;
    // The canvas corners: the top left of the picture is (0, 1920), the bottom right (1080, 0).
    const Vec2 tl = render::CanvasPoint(vp, c.h, static_cast<float>(c.vx), static_cast<float>(c.h - c.vy - c.vh));
    const Vec2 br = render::CanvasPoint(vp, c.h, static_cast<float>(c.vx + c.vw), static_cast<float>(c.h - c.vy));
    EXPECT_NEAR(tl.x, 0, 1e-3);
    EXPECT_NEAR(tl.y, 1920, 1e-3);
    EXPECT_NEAR(br.x, 1080, 1e-3);
    EXPECT_NEAR(br.y, 0, 1e-3);
  }
}

struct FontFixture : ::testing::Test {
  render::Atlas atlas{1024, 1024};
  render::Font font;
  render::Icons icons;
  void SetUp() override {
    ASSERT_TRUE(font.Load(atlas));
    ASSERT_TRUE(icons.Load(atlas));
  }
};

TEST_F(FontFixture, TextWrapsAtSpacesToTheWidthAndBreaksAtNewlines) {
  const render::TextLayout one = font.Layout("You're doing great! Here's a few gems", 40, 0);
  EXPECT_EQ(one.lineWidths.size(), 1u);
  const render::TextLayout wrapped = font.Layout("You're doing great! Here's a few gems", 40, 300);
  EXPECT_GT(wrapped.lineWidths.size(), 1u);
  for (float w : wrapped.lineWidths) EXPECT_LE(w, 300);
  EXPECT_NEAR(wrapped.height(), wrapped.lineHeight * wrapped.lineWidths.size(), 1e-3);
  EXPECT_EQ(font.Layout("Level 2\nLevel 3", 40, 0).lineWidths.size(), 2u);
  // Twice the size, twice as wide.
  const float w1 = font.Layout("HANDSTAND", 40, 0).width(), w2 = font.Layout("HANDSTAND", 80, 0).width();
  EXPECT_NEAR(w2, 2 * w1, 0.5f);
  EXPECT_TRUE(font.Layout("", 40, 0).glyphs.empty());
}

// The glyphs in the atlas are distance fields again after unpacking: neighbours differ by at
// most one pixel of distance, the edge rows lie outside the outline and the strokes inside.
TEST_F(FontFixture, GlyphsUnpackIntoDistanceFields) {
  const int maxStep = static_cast<int>(128 / font.distanceRange()) + 1;
  const std::vector<uint8_t>& px = atlas.pixels();
  for (uint32_t cp = '!'; cp <= '~'; ++cp) {
    const render::AtlasRect r = font.Find(cp)->rect;
    ASSERT_GT(r.w * r.h, 0) << static_cast<char>(cp);
    auto at = [&](int x, int y) { return static_cast<int>(px[static_cast<size_t>(r.y + y) * atlas.width() + r.x + x]); };
    int inside = 0, steepest = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        if (at(x, y) > 128) ++inside;
        if (x > 0) steepest = std::max(steepest, std::abs(at(x, y) - at(x - 1, y)));
        if (y > 0) steepest = std::max(steepest, std::abs(at(x, y) - at(x, y - 1)));
      }
    EXPECT_GT(inside, 0) << static_cast<char>(cp);
    EXPECT_LE(steepest, maxStep) << static_cast<char>(cp);
    for (int x = 0; x < r.w; ++x) {
      EXPECT_LT(at(x, 0), 128) << static_cast<char>(cp);
      EXPECT_LT(at(x, r.h - 1), 128) << static_cast<char>(cp);
    }
  }
}

TEST_F(FontFixture, GlyphsOutsideTheFontShowAsQuestionMarks) {
  EXPECT_EQ(font.Find(0xC4)->codepoint, 0xC4u);     // Ä
  EXPECT_EQ(font.Find(0x2212)->codepoint, 0x2212u); // minus sign
  EXPECT_EQ(font.Find(0x130)->codepoint, 0x130u);   // İ
  EXPECT_EQ(font.Find(0x4E2D)->codepoint, static_cast<uint32_t>('?'));
  EXPECT_EQ(render::DecodeUtf8("a\xC3\x84z"), (std::vector<uint32_t>{'a', 0xC4, 'z'}));
  EXPECT_EQ(render::DecodeUtf8("\xFF\xC3"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

TEST_F(FontFixture, PainterDrawsInHierarchyOrderAndLeavesOutWhatIsHidden) {
  Scene scene{platform::Services{}};
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  GameObject* panel = scene.CreateObject("Panel", canvas);
  panel->AddComponent<platform::Panel>()->alpha = 0.5f;
  auto* first = scene.CreateObject("First", panel)->AddComponent<platform::Sprite>();
  first->shape = "rect";
  first->color = {1, 0, 0, 1};
  auto* second = scene.CreateObject("Second", panel)->AddComponent<platform::Sprite>();
  second->shape = "rect";
  second->color = {0, 0, 1, 1};
  GameObject* hidden = scene.CreateObject("Hidden", canvas);
  hidden->SetActive(false);
  scene.CreateObject("Inside", hidden)->AddComponent<platform::Text>()->text = "never";
  auto* off = scene.CreateObject("Off", canvas)->AddComponent<platform::Text>();
  off->text = "off";
  off->SetEnabled(false);

  render::UiPainter painter(font, icons, atlas.width(), atlas.height());
  render::UiBatch batch;
  painter.Paint(scene, 0.5f, batch);
  ASSERT_EQ(batch.vertices.size(), 8u) << "two plain rectangles, nothing for the hidden and disabled";
  // The red one first (underneath), the blue one over it; both at half the panel's alpha.
  EXPECT_EQ(batch.vertices[0].r, 255);
  EXPECT_EQ(batch.vertices[4].b, 255);
  for (const auto& v : batch.vertices) EXPECT_NEAR(v.a, 128, 1);

  panel->GetComponent<platform::Panel>()->alpha = 0;
  painter.Paint(scene, 0.5f, batch);
  EXPECT_TRUE(batch.vertices.empty());
}

TEST_F(FontFixture, LongTextStaysInsideItsBoxAndAListClipsItsRows) {
  Scene scene{platform::Services{}};
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  GameObject* label = scene.CreateObject("Label", canvas);
  label->transform.localPosition = {100, 0, 0};
  auto* text = label->AddComponent<platform::Text>();
  text->text = "You're doing great! Here's a few gems to help boost your skills!";
  text->fontSize = 44;
  text->size = {400, 300};
  GameObject* list = scene.CreateObject("List", canvas);
  list->AddComponent<platform::ScrollView>()->viewport = {500, 200};
  scene.CreateObject("Row", list)->AddComponent<platform::Sprite>()->shape = "rect";

  render::UiPainter painter(font, icons, atlas.width(), atlas.height());
  render::UiBatch batch;
  painter.Paint(scene, 0.5f, batch);
  // Glyph quads carry their distance-field margin; the letters themselves stay in the box.
  const float margin = font.distanceRange() * 44 / font.bakedEm() + 2;
  for (size_t i = 0; i + 4 <= batch.vertices.size(); ++i) {
    const auto& v = batch.vertices[i];
    if (v.mode != 2) continue;
    EXPECT_GE(v.x, 100 - 200 - margin);
    EXPECT_LE(v.x, 100 + 200 + margin);
  }
  // The row is drawn in a clipped part of the batch; the text before it is not.
  bool clipped = false;
  for (const auto& d : batch.draws) {
    if (d.clip) {
      clipped = true;
      EXPECT_NEAR(d.clipX0, -250, 1e-3);
      EXPECT_NEAR(d.clipY1, 100, 1e-3);
    }
  }
  EXPECT_TRUE(clipped);
  EXPECT_FALSE(batch.draws.front().clip);
}

// A widget's drop shadow, outline, body and sheen are one quad, composed in the shader: it reaches
// as far as the shadow and outline show and not much further, so each pixel is shaded once.
TEST_F(FontFixture, AWidgetsLayersAreOneQuadOverThePixelsTheyReach) {
  struct Case {
    const char* name;
    const char* shape;
    Vec2 size;
    float rotation;
    bool outlined;
    float shadow, sheen;  // the vertex's
  };
  const Case cases[] = {
      {"button with every layer", "rounded", {300, 120}, 0, true, 0.28f, 2},
      {"low button: no highlight", "rounded", {300, 30}, 0, false, 0.28f, 1},
      {"turned a quarter", "circle", {160, 160}, 90, false, 0.28f, 2},
      {"plain rectangle", "rect", {300, 120}, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene{platform::Services{}};
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    GameObject* w = scene.CreateObject("Widget", canvas);
    w->transform.localPosition = {100, 200, 0};
    w->transform.SetLocalEulerAngles({0, 0, c.rotation});
    auto* sprite = w->AddComponent<platform::Sprite>();
    sprite->shape = c.shape;
    sprite->size = c.size;
    sprite->color = {0.2f, 0.6f, 0.9f, 1};
    if (c.outlined) {
      auto* style = w->AddComponent<platform::UiStyle>();
      style->outline = {1, 0, 0, 1};
      style->outlineWidth = 4;
    }
    render::UiPainter painter(font, icons, atlas.width(), atlas.height());
    render::UiBatch batch;
    painter.Paint(scene, 0.5f, batch);
    ASSERT_EQ(batch.vertices.size(), 4u);
    const render::UiVertex& v = batch.vertices[0];
    EXPECT_EQ(v.mode, 3);
    EXPECT_NEAR(v.shadow, c.shadow, 1e-6);
    EXPECT_EQ(v.sheen, c.sheen);
    EXPECT_EQ(v.p2, c.outlined ? 4 : 0);
    EXPECT_EQ(v.la, c.outlined ? 255 : 0);
    // Local positions are the widget's own, unturned; the corners on the canvas are turned.
    float lx0 = 1e9f, lx1 = -1e9f, ly0 = 1e9f, ly1 = -1e9f;
    for (const auto& q : batch.vertices) {
      lx0 = std::min(lx0, q.lx), lx1 = std::max(lx1, q.lx), ly0 = std::min(ly0, q.ly), ly1 = std::max(ly1, q.ly);
      const Vec2 turned = c.rotation == 0 ? Vec2(q.lx, q.ly) : Vec2(-q.ly, q.lx);
      EXPECT_NEAR(q.x, 100 + turned.x, 1e-3);
      EXPECT_NEAR(q.y, 200 + turned.y, 1e-3);
    }
    const Vec2 half = c.size * 0.5f;
    const float line = c.outlined ? 4.f : 0.f;
    const float soft = render::kDropShadow.Softness(c.size);
    const float below = c.shadow > 0 ? soft * (render::kDropShadow.drop + render::kDropShadow.grow + 0.5f) : line;
    EXPECT_LE(lx0, -half.x - line);
    EXPECT_GE(lx1, half.x + line);
    EXPECT_GE(ly1, half.y + line);
    EXPECT_LE(ly0, -half.y - below);
    // One quad, a few units beyond the shapes it draws.
    const float reach = c.shadow > 0 ? soft : 0.f;
    EXPECT_LE((lx1 - lx0) * (ly1 - ly0), (c.size.x + 2 * line + 2 * reach + 8) * (c.size.y + 2 * line + 2 * reach + 8));
  }
}

// A value label that shrinks to fit keeps its glyphs inside its box on one line; a short value is
// drawn exactly as without shrinking, and a long one without it runs out of the box.
TEST_F(FontFixture, LongValuesShrinkIntoTheirBoxOnOneLine) {
  struct Case {
    const char* text;
    platform::TextAlign align;
    float boxWidth;
  };
  const Case cases[] = {
      {"2147483647", platform::TextAlign::Left, 240},   // a new player's gem balance in a narrow box
      {"123,456,789.12 Per Second", platform::TextAlign::Left, 300},
      {"99.99QaQa", platform::TextAlign::Center, 100},  // a price in a small button
      {"9,999,999", platform::TextAlign::Right, 120},
  };
  render::UiPainter painter(font, icons, atlas.width(), atlas.height());
  struct Drawn {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    std::vector<render::UiVertex> vertices;
  };
  auto draw = [&](const std::string& text, platform::TextAlign align, float boxWidth, bool shrink) {
    Scene scene{platform::Services{}};
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* label = scene.CreateObject("Label", canvas)->AddComponent<platform::Text>();
    label->text = text;
    label->fontSize = 42;
    label->bold = true;
    label->align = align;
    label->size = {boxWidth, 52};
    label->shrinkToFit = shrink;
    render::UiBatch batch;
    painter.Paint(scene, 0.5f, batch);
    Drawn d;
    d.vertices = batch.vertices;
    for (const auto& v : batch.vertices) {
      if (v.mode != 2) continue;
      d.x0 = std::min(d.x0, v.x), d.x1 = std::max(d.x1, v.x);
      d.y0 = std::min(d.y0, v.y), d.y1 = std::max(d.y1, v.y);
    }
    return d;
  };
  const float margin = font.distanceRange() * 42 / font.bakedEm() + 2;
  const float oneLine = font.Layout("Xg", 42, 0).lineHeight + 2 * margin;
  for (const Case& c : cases) {
    const Drawn fitted = draw(c.text, c.align, c.boxWidth, true);
    EXPECT_GE(fitted.x0, -c.boxWidth / 2 - margin) << c.text;
    EXPECT_LE(fitted.x1, c.boxWidth / 2 + margin) << c.text;
    EXPECT_LE(fitted.y1 - fitted.y0, oneLine) << c.text << ": one line";
    const Drawn plain = draw(c.text, c.align, c.boxWidth, false);
    EXPECT_GT(plain.x1 - plain.x0, fitted.x1 - fitted.x0 + 10) << c.text << " overflows without shrinking";
  }
  // "0" fits: the same quads either way.
  const Drawn small = draw("0", platform::TextAlign::Left, 290, true);
  const Drawn plain = draw("0", platform::TextAlign::Left, 290, false);
  ASSERT_EQ(small.vertices.size(), plain.vertices.size());
  for (size_t i = 0; i < small.vertices.size(); ++i) {
    EXPECT_EQ(small.vertices[i].x, plain.vertices[i].x);
    EXPECT_EQ(small.vertices[i].y, plain.vertices[i].y);
  }
}

TEST(Meshes, EveryNamedModelBuildsAndPlainShapesFaceOutwards) {
  using namespace render;
  std::vector<const char*> names = {mesh::kBox,  mesh::kSphere, mesh::kCylinder, mesh::kPlane, mesh::kFloorMat,
                                    mesh::kGem,  mesh::kBeam,   mesh::kVault,    mesh::kBars,  mesh::kRings,
                                    mesh::kPodium, mesh::kJudgesTable};
  for (const char* b : mesh::kBackdrops) names.push_back(b);
  std::set<size_t> sizes;
  for (const char* name : names) {
    MeshData m;
    ASSERT_TRUE(BuildNamedMesh(name, m)) << name;
    EXPECT_FALSE(m.indices.empty()) << name;
    EXPECT_LT(m.vertices.size(), 65536u) << name;
    for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    sizes.insert(m.vertices.size());
  }
  EXPECT_FALSE(BuildNamedMesh("no such mesh", *std::make_unique<MeshData>()));
  // The five rooms are five different models.
  std::set<size_t> rooms;
  for (const char* b : mesh::kBackdrops) {
    MeshData m;
    BuildNamedMesh(b, m);
    rooms.insert(m.vertices.size());
  }
  EXPECT_EQ(rooms.size(), 5u);

  for (const char* name : {mesh::kBox, mesh::kSphere, mesh::kCylinder}) {
    MeshData m;
    BuildNamedMesh(name, m);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      auto p = [&](int k) {
        const Vertex& v = m.vertices[m.indices[t + k]];
        return Vec3(v.px, v.py, v.pz);
      };
      const Vec3 n = glm::cross(p(1) - p(0), p(2) - p(0));
      if (glm::length(n) < 1e-6f) continue;  // the poles' slivers
      const Vec3 c = (p(0) + p(1) + p(2)) / 3.f;
      EXPECT_GT(glm::dot(n, c), 0) << name << " triangle " << t / 3 << " faces inwards";
    }
  }
}

TEST_F(FontFixture, IconsAreSolidInTheMiddleAndEmptyAtTheEdge) {
  for (int shape = 0; shape < render::IconShapeCount(); ++shape) {
    int inside = 0;
    for (int i = -10; i <= 10; ++i)
      for (int j = -10; j <= 10; ++j)
        if (render::IconShapeDistance(shape, i / 10.f, j / 10.f) < 0) ++inside;
    EXPECT_GT(inside, 0) << "shape " << shape;
    EXPECT_GT(render::IconShapeDistance(shape, 1.3f, 1.3f), 0) << "shape " << shape;
  }
  for (const char* name : {"energy", "gem", "lock", "arrow", "pointer", "hand", "star", "check", "speaker", "speaker off",
                           "gear", "drink", "fruit", "pasta", "coach", "yoga", "doctor"})
    EXPECT_NE(icons.Find(name), nullptr) << name;
}

}  // namespace
