// The whole-screen layout: at any window shape the interface keeps to the screen's edges, and a
// press on a button's drawn place reaches that button, also after the window turns mid-play.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "backends/headless/script.h"
#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/skill.h"
#include "interface/effects.h"
#include "interface/feedback.h"
#include "interface/game_settings.h"
#include "interface/ui_manager.h"
#include "performance/camera_follow_player.h"
#include "platform/pointer_router.h"
#include "platform/scroll_view.h"
#include "platform/spread.h"
#include "platform/ui.h"
#include "record/catalogue.h"
#include "record/mesh_names.h"
#include "render/atlas.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/scene_renderer.h"
#include "render/ui_draw.h"
#include "support/game_fixture.h"

namespace {

using platform::Vec2;

struct Shape {
  const char* name;
  int w, h;                   // drawable pixels
  float insetTop, insetBottom;  // drawable pixels
};

// Phones, a tablet, a landscape phone and a desktop browser, in device pixels.
constexpr Shape kShapes[] = {{"390x844@3", 1170, 2532, 141, 102}, {"320x568@2", 640, 1136, 40, 0},
                             {"412x915@2.6", 1071, 2379, 62, 0},  {"820x1180@2", 1640, 2360, 48, 40},
                             {"844x390@3", 2532, 1170, 0, 63},    {"1366x768@1", 1366, 768, 0, 0},
                             {"reference", 1080, 1920, 0, 0}};

// A rectangle of the canvas (origin at its centre, y up).
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Rect& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
}

// The scale an object is drawn at.
Vec2 DrawnScale(const platform::GameObject* o) {
  Vec2 s(1, 1);
  for (const platform::Transform* t = &o->transform; t && !t->gameObject->GetComponent<platform::Canvas>();
       t = t->parent())
    s *= Vec2(t->localScale.x, t->localScale.y);
  return glm::abs(s);
}

// Where a graphic is drawn (its whole size).
Rect Box(const platform::GameObject* o) {
  const Vec2 c = platform::Scene::CanvasPosition(o);
  const Vec2 half = o->GetComponent<platform::Graphic>()->size * DrawnScale(o) * 0.5f;
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

// Where a text's glyphs are drawn: its lines laid out and aligned in its box as the painter does.
Rect Ink(const render::Font& font, const platform::Text& t) {
  const platform::GameObject* o = t.gameObject;
  const Vec2 scale = DrawnScale(o), box = t.size * scale, c = platform::Scene::CanvasPosition(o);
  const float k = std::min(scale.x, scale.y);
  const float size = t.shrinkToFit ? font.FitOneLine(t.text, t.fontSize * k, box.x) : t.fontSize * k;
  const render::TextLayout layout = font.Layout(t.text, size, box.x);
  float width = 0;
  for (float w : layout.lineWidths) width = std::max(width, w);
  const float left = t.align == platform::TextAlign::Left    ? c.x - box.x * 0.5f
                     : t.align == platform::TextAlign::Right ? c.x + box.x * 0.5f - width
                                                              : c.x - width * 0.5f;
  return {left, c.y - layout.height() * 0.5f, left + width, c.y + layout.height() * 0.5f};
}

// Every text under `root` that has something to show, shown now or not.
std::vector<const platform::Text*> TextsUnder(const platform::GameObject* root) {
  std::vector<const platform::Text*> out;
  if (const auto* t = root->GetComponent<platform::Text>(); t && !t->text.empty()) out.push_back(t);
  for (const platform::Transform* child : root->transform.children()) {
    std::vector<const platform::Text*> more = TextsUnder(child->gameObject);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// Where each shown sprite under `root` is drawn, and each shown text's glyphs, but `except`'s.
std::vector<std::pair<std::string, Rect>> DrawnUnder(const render::Font& font, const platform::GameObject* root,
                                                     const platform::GameObject* except) {
  std::vector<std::pair<std::string, Rect>> out;
  if (!root->activeInHierarchy() || root == except) return out;
  if (const auto* t = root->GetComponent<platform::Text>(); t && t->enabled() && !t->text.empty())
    out.push_back({t->text, Ink(font, *t)});
  if (const auto* g = root->GetComponent<platform::Sprite>(); g && g->enabled()) out.push_back({root->name, Box(root)});
  for (const platform::Transform* child : root->transform.children()) {
    std::vector<std::pair<std::string, Rect>> more = DrawnUnder(font, child->gameObject, except);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// The game's font and icons in one atlas, and a painter that lays out texts with them.
struct Painting {
  render::Atlas atlas{1024, 1024};
  render::Font font;
  render::Icons icons;
  bool loaded = font.Load(atlas) && icons.Load(atlas);
  render::UiPainter painter{font, icons, atlas.width(), atlas.height()};
};

class ScreenLayoutTest : public ChosenGymnastFixture {
 protected:
  void Use(const Shape& s) {
    shape_ = s;
    platform::SetScreen(scene(), render::ScreenOf(s.w, s.h, 0, s.insetBottom, 0, s.insetTop));
  }
  // The drawable pixel (from the top left) at which a canvas point (centre origin) is drawn.
  Vec2 Pixel(Vec2 canvas) const {
    const render::Viewport vp = render::FitCanvas(shape_.w, shape_.h);
    return {vp.x + (canvas.x + 540) * vp.scale, shape_.h - (vp.y + (canvas.y + 960) * vp.scale)};
  }
  // What a press at the drawn centre of `name` lands on.
  std::string Hit(const std::string& name) {
    const platform::GameObject* o = scene().Find(name);
    const Vec2 px = Pixel(platform::Scene::CanvasPosition(o));
    const Vec2 p = render::CanvasPoint(render::FitCanvas(shape_.w, shape_.h), shape_.h, px.x, px.y);
    const platform::GameObject* hit = platform::PointerRouter::ClickableAt(scene(), p);
    return hit ? hit->name : "nothing";
  }
  // A sprite's top and bottom edges in drawable pixels from the top.
  std::pair<float, float> Edges(const std::string& name) {
    const platform::GameObject* o = scene().Find(name);
    const float half = o->GetComponent<platform::Sprite>()->size.y / 2;
    const Vec2 c = platform::Scene::CanvasPosition(o);
    return {Pixel({c.x, c.y + half}).y, Pixel({c.x, c.y - half}).y};
  }
  Shape shape_{};
};

TEST_F(ScreenLayoutTest, BarsKeepToTheScreenEdgesAndPressesLandOnTheirButtons) {
  const char* buttons[] = {"Button_Upgrades", "Button_Skills", "Button_Boosts", "Button_Video", "Button_Upgrade_1",
                           "Button_Upgrade_0"};
  // One game turned through every shape, as a player rotates and resizes mid-play.
  for (const Shape& s : kShapes) {
    Use(s);
    for (const char* b : buttons) EXPECT_EQ(Hit(b), b) << s.name;
    const auto [topBarTop, topBarBottom] = Edges("TopBar_Background");
    EXPECT_NEAR(topBarTop, 0, 2) << s.name;  // reaches the top edge, under the notch
    EXPECT_GT(topBarBottom, s.insetTop) << s.name;
    const auto [tabTop, tabBottom] = Edges("TabBar_Background");
    EXPECT_NEAR(tabBottom, s.h, 2) << s.name;
    EXPECT_LT(tabTop, s.h - s.insetBottom) << s.name;
    // The tabs themselves stay above the bottom inset, the top bar's contents below the top one.
    EXPECT_LE(Edges("Button_Upgrades").second, s.h - s.insetBottom + 1) << s.name;
    EXPECT_GE(Edges("Button_Video").first, s.insetTop - 1) << s.name;
    // Bars span the whole width, or a landscape screen's whole column.
    const float width = scene().Find("TopBar_Background")->GetComponent<platform::Sprite>()->size.x;
    const render::Viewport vp = render::FitCanvas(s.w, s.h);
    EXPECT_GE(width * vp.scale, s.w > s.h ? vp.w : s.w) << s.name;
  }
}

TEST_F(ScreenLayoutTest, TheReferenceScreenLeavesEverythingWhereItWasDesigned) {
  const Vec2 before = platform::Scene::CanvasPosition(scene().Find("Button_Upgrades"));
  Use(kShapes[0]);
  Frame();
  Use(kShapes[6]);
  Frame();
  EXPECT_EQ(platform::Scene::CanvasPosition(scene().Find("Button_Upgrades")), before);
  EXPECT_EQ(scene().Find("TopBar_Background")->GetComponent<platform::Sprite>()->size.x, 1083);  // as ScaleUI sets it
}

// Turned to landscape, the interface is a column at the right edge at least as wide as a small phone
// upright (320 CSS pixels), and the 3D view's frame with the gymnast in it stands beside it, the meter
// and the start hint whole on the screen there, at the size they are drawn upright (the needle moves
// in the meter's units); the gymnast is drawn larger than in the frame fitted to the screen's height,
// a third of it tall, whole on the screen, and no farther from the meter than her height; turning
// back puts everything where it was.
TEST_F(ScreenLayoutTest, TurnedTheInterfaceIsAReadableColumnBesideTheView) {
  Frame();
  const Vec2 meter = platform::Scene::CanvasPosition(scene().Find("PowerMeter"));
  struct Turned {
    Shape shape;
    float dpr;
  };
  for (const Turned& t : {Turned{kShapes[4], 3}, Turned{kShapes[5], 1}}) {
    Use(t.shape);
    Frame();
    const render::Viewport vp = render::FitCanvas(t.shape.w, t.shape.h);
    EXPECT_GE(vp.w / t.dpr, 320) << t.shape.name;
    EXPECT_EQ(vp.x + vp.w, t.shape.w) << t.shape.name;
    const platform::Screen& screen = scene().screen;
    ASSERT_TRUE(screen.column) << t.shape.name;
    // The view's frame lies wholly left of the column and inside the screen.
    const float frameLeft = Pixel(screen.ViewToCanvas({0, 0}) - Vec2(540, 960)).x;
    const float frameRight = Pixel(screen.ViewToCanvas({1080, 1920}) - Vec2(540, 960)).x;
    EXPECT_GE(frameLeft, -1) << t.shape.name;
    EXPECT_LE(frameRight, vp.x + 1) << t.shape.name;
    for (const char* name : {"PowerMeter", "Tutorial_TapAndHold_Back"}) {
      const platform::GameObject* o = scene().Find(name);
      const Vec2 half = o->GetComponent<platform::Sprite>()->size * 0.5f;
      const Vec2 c = platform::Scene::CanvasPosition(o);
      const Vec2 topLeft = Pixel({c.x - half.x, c.y + half.y}), bottomRight = Pixel({c.x + half.x, c.y - half.y});
      EXPECT_GE(topLeft.x, 0) << t.shape.name << " " << name;
      EXPECT_LE(bottomRight.x, vp.x) << t.shape.name << " " << name;
      EXPECT_GE(topLeft.y, 0) << t.shape.name << " " << name;
      EXPECT_LE(bottomRight.y, t.shape.h) << t.shape.name << " " << name;
      EXPECT_EQ(o->transform.parent()->localScale, platform::Vec3(1)) << name;
    }
    // The settings card, taller than the column, is drawn smaller to fit it: its tabs and close
    // button stay on the screen and in reach.
    Click("Button_Settings");
    Run(0.5);
    const auto [cardTop, cardBottom] = Edges("Panel_Settings_Card");
    const float cardScale = scene().Find("Panel_Settings_Card")->transform.localScale.y;
    EXPECT_GE(cardTop + (cardBottom - cardTop) * (1 - cardScale) / 2, 0) << t.shape.name;
    EXPECT_LE(cardBottom - (cardBottom - cardTop) * (1 - cardScale) / 2, t.shape.h) << t.shape.name;
    EXPECT_EQ(Hit("Button_SettingsTab_Save"), "Button_SettingsTab_Save") << t.shape.name;
    EXPECT_EQ(Hit("Button_Settings_Close"), "Button_Settings_Close") << t.shape.name;
    Click("Button_Settings_Close");
    Run(0.5);
    const auto* follow = scene().mainCamera->gameObject->GetComponent<CameraFollowPlayer>();
    ASSERT_TRUE(follow && follow->target);
    Run(3);  // the camera settles at its framing
    const platform::Vec3 feet = follow->target->position();
    const std::optional<Vec2> foot = scene().mainCamera->WorldToScreenPoint(feet);
    const std::optional<Vec2> head =
        scene().mainCamera->WorldToScreenPoint(feet + platform::Vec3(0, mesh::kGymnastHeight, 0));
    ASSERT_TRUE(foot.has_value() && head.has_value());
    const Vec2 footPx = Pixel(*foot - Vec2(540, 960)), headPx = Pixel(*head - Vec2(540, 960));
    EXPECT_GT(footPx.x, frameLeft) << t.shape.name;
    EXPECT_LT(footPx.x, frameRight) << t.shape.name;
    EXPECT_GE(headPx.y, 0) << t.shape.name;
    EXPECT_LE(footPx.y, t.shape.h) << t.shape.name;
    const float tall = footPx.y - headPx.y;
    EXPECT_GT(tall, t.shape.h * 0.3f) << t.shape.name;
    const Vec2 meterPx = Pixel(platform::Scene::CanvasPosition(scene().Find("PowerMeter")));
    EXPECT_LT(footPx.x - meterPx.x, tall) << t.shape.name;
  }
  Use(kShapes[6]);
  Frame();
  EXPECT_EQ(platform::Scene::CanvasPosition(scene().Find("PowerMeter")), meter);
  EXPECT_EQ(scene().Find("PowerMeter_Group")->transform.localScale, platform::Vec3(1));
}

// On a phone 390 CSS pixels wide every text the game draws is at least 12 CSS pixels tall and every
// button at least 44 in its smaller side: the main screen with each tab, every dialog, the
// tournament's displays and the character selection, with the values a new player sees.
TEST_F(ScreenLayoutTest, OnAPhoneEveryTextAndButtonIsLargeEnoughToReadAndPress) {
  Painting drawn;
  ASSERT_TRUE(drawn.loaded);
  render::UiPainter& painter = drawn.painter;
  const Shape phone = kShapes[0];
  Use(phone);
  const float css = render::FitCanvas(phone.w, phone.h).scale / 3;  // CSS pixels per canvas unit

  std::set<std::string> seen;
  auto check = [&](const std::string& what) {
    Frame();
    render::UiBatch batch;
    std::vector<render::LaidOut> items;
    painter.Paint(scene(), css * 3, batch, &items);
    int texts = 0, buttons = 0;
    for (const render::LaidOut& item : items) {
      seen.insert(item.object->name);
      if (item.fontSize > 0) {
        ++texts;
        EXPECT_GE(item.fontSize * css, 12) << what << ": " << item.object->name;
      } else {
        ++buttons;
        EXPECT_GE(std::min(item.size.x, item.size.y) * css, 44) << what << ": " << item.object->name;
      }
    }
    EXPECT_GT(texts, 3) << what;
    EXPECT_GT(buttons, 0) << what;
  };
  auto show = [&](int slot, bool on) {
    platform::Panel* p = ui().panels[slot];
    p->gameObject->SetActive(on);
    p->alpha = on ? 1 : 0;
  };

  check("upgrades");
  for (const char* tab : {"Button_Skills", "Button_Boosts"}) {
    Click(tab);
    Run(1);
    check(tab);
  }
  for (int slot : {panel::offlineEarnings, panel::prestige, panel::gemReward, panel::rewardNotification,
                   panel::ratePrompt, panel::settings}) {
    show(slot, true);
    check("dialog " + std::to_string(slot));
    show(slot, false);
  }
  show(panel::settings, true);
  for (const char* page : {"Button_SettingsTab_Statistics", "Button_SettingsTab_Save"}) {
    Click(page);
    Run(0.5);
    check(page);
  }
  show(panel::settings, false);
  show(panel::tournament, true);
  check("tournament");
  for (platform::GameObject* o : ui().activeTournamentUI) o->SetActive(true);
  ui().activeTournamentUI[tournament_ui::running]->SetActive(false);
  check("bonus offer");
  show(panel::tournament, false);
  show(panel::characterSelection, true);
  for (platform::GameObject* o : ui().characterSelectAssets) o->SetActive(true);
  check("character selection");
  // Every kind of screen above was seen.
  for (const char* name : {"Button_Boost_1", "Button_Prestige_Yes", "Button_Bonus", "Button_ConfirmSelection",
                           "Label_Gems", "Label_SkillName", "Button_Settings_Close", "Button_BuyAmount"})
    EXPECT_TRUE(seen.count(name)) << name;
}

// A hint stands beside what it points at and covers no text: each move's pointer, at the top of its
// pulse, beside its row's texts and its button's caption, and the tabs' arrows inside the tab bar,
// under no row of the list and over no caption.
TEST_F(ScreenLayoutTest, HintsCoverNoTextAndTheTabArrowsStayInTheTabBar) {
  render::Atlas atlas{1024, 1024};
  render::Font font;
  ASSERT_TRUE(font.Load(atlas));
  for (size_t i = 0; i < ui().skillPointers.size(); ++i) {
    platform::Sprite* pointer = ui().skillPointers[i];
    platform::GameObject* row = pointer->gameObject->transform.parent()->gameObject;
    pointer->transform().localScale = platform::Vec3(1.2f);  // the pulse's largest
    const Rect hint = Box(pointer->gameObject);
    ui().upgradeLabels[i + 2]->text = "UNLOCK";  // its button's caption while the pointer shows
    for (const platform::Text* t : TextsUnder(row)) EXPECT_FALSE(hint.Meets(Ink(font, *t))) << row->name << ": " << t->text;
  }
  const Rect tabBar = Box(scene().Find("TabBar_Background"));
  for (platform::GameObject* arrow : ui().upgradeArrows) {
    const Rect hint = Box(arrow);
    EXPECT_TRUE(hint.Inside(tabBar)) << arrow->name << " " << hint << " in " << tabBar;
    for (const auto* tab : ui().menuButtons)
      for (const platform::Text* t : TextsUnder(tab->gameObject))
        EXPECT_FALSE(hint.Meets(Ink(font, *t))) << arrow->name << ": " << t->text;
  }
}

// The waits beside the prices and the top bar's line of the next unlock stand clear of everything
// else their rows and the bar show with them, at every shape, at their full size, with the longest
// wait there can be and every line the next unlock can be.
TEST_F(ScreenLayoutTest, WaitsAndTheNextUnlockLineStandClearOfTheirNeighbours) {
  render::Atlas atlas{1024, 1024};
  render::Font font;
  ASSERT_TRUE(font.Load(atlas));
  auto unlockBefore = [&](int moveNum) {
    for (const MoveInfo& m : Moves())
      if (m.unlockFlag) data().*m.unlockFlag = m.moveNum < moveNum;
  };
  // Each locked move's conditions held one after the other, then every move unlocked.
  std::set<std::string> lines;
  for (const MoveInfo& m : Moves()) {
    if (!m.unlockFlag) continue;
    unlockBefore(m.moveNum);
    for (const MoveInfo& o : Moves()) data().*o.level = 1;
    for (const SkillInfo& k : Skills()) data().*k.level = 1;
    const MoveEconomy& e = *FindMoveEconomy(m.moveNum);
    for (const LevelCondition* c : {&e.first, &e.second, static_cast<const LevelCondition*>(nullptr)}) {
      if (!e.allMaxed || !c) {
        ui().SetNextUnlockText();
        lines.insert(ui().nextUnlockLabel->text);
      }
      if (c && c->field) data().*c->field = c->atLeast;
    }
  }
  for (const MoveInfo& o : Moves()) data().*o.level = o.moveNum ? kMaxMoveLevel : 0;
  for (const SkillInfo& k : Skills()) data().*k.level = kMaxSkillLevel;
  ui().SetNextUnlockText();
  lines.insert(ui().nextUnlockLabel->text);
  unlockBefore(18);
  ui().SetNextUnlockText();
  lines.insert(ui().nextUnlockLabel->text);
  ASSERT_GE(lines.size(), 30u);

  // Every row unlocked and priced, as a wait shows them.
  for (const MoveInfo& o : Moves()) data().*o.level = 1;
  for (const SkillInfo& k : Skills()) data().*k.level = 1;
  data().currentLevel = 5;
  data().currentEnergy = 2147483647;
  platform::Text& next = *ui().nextUnlockLabel;
  const platform::GameObject* bar = scene().Find("TopBar");
  for (const Shape& s : kShapes) {
    Use(s);
    Frame();
    XPManager::instance->CheckCostButtons();
    for (Skill* k : ui().skills) k->Initialize();
    // The pulsing video button and first-upgrade hand at their largest.
    scene().Find("Button_Video")->transform.localScale = platform::Vec3(1.2f);
    ui().tutorialAssets[tutorial_asset::firstUpgrade]->SetActive(true);
    ui().tutorialAssets[tutorial_asset::firstUpgrade]->transform.localScale = platform::Vec3(1.2f);
    const float k = DrawnScale(next.gameObject).x;
    const Vec2 levelBarAt = platform::Scene::CanvasPosition(scene().Find("LevelBar"));
    const Vec2 levelBarHalf = XPManager::instance->xpProgressBar->size * k * 0.5f;
    const Rect levelBar{levelBarAt.x - levelBarHalf.x, levelBarAt.y - levelBarHalf.y, levelBarAt.x + levelBarHalf.x,
                        levelBarAt.y + levelBarHalf.y};
    for (const std::string& line : lines) {
      next.text = line;
      EXPECT_EQ(font.FitOneLine(line, next.fontSize * k, next.size.x * k), next.fontSize * k)
          << s.name << ": " << line << " is drawn smaller";
      const Rect ink = Ink(font, next);
      EXPECT_FALSE(ink.Meets(levelBar)) << s.name << ": " << line << " over the level bar";
      for (const auto& [what, r] : DrawnUnder(font, bar, next.gameObject))
        EXPECT_FALSE(ink.Meets(r)) << s.name << ": " << line << " over " << what;
    }
    std::vector<std::pair<PriceTag*, platform::GameObject*>> tags;
    for (size_t m = 1; m < ui().priceTags.size(); ++m) {
      ui().moveLevelLabels[m - 1]->text = "Level 500/500";
      tags.push_back({&ui().priceTags[m], ui().upgradeButtons[m]->transform().parent()->gameObject});
    }
    for (Skill* skill : ui().skills) tags.push_back({&skill->priceTag, skill->gameObject->transform.parent()->gameObject});
    for (auto [tag, row] : tags) {
      tag->wait->text = "in 8888d 88h";
      const Rect ink = Ink(font, *tag->wait);
      for (const auto& [what, r] : DrawnUnder(font, row, tag->wait->gameObject)) {
        if (what.ends_with("_Background")) EXPECT_TRUE(ink.Inside(r)) << s.name << ": " << row->name;
        else EXPECT_FALSE(ink.Meets(r)) << s.name << ": " << row->name << "'s wait over " << what;
      }
    }
  }
}

// The new move's banner, the texts rising from the gymnast, the meter's caption and the boost badges
// each keep a place of their own at every shape: while the banner shows over a routine the
// gymnast's credits rise under it, never over it or over the caption or a badge.
TEST_F(ScreenLayoutTest, BannerRisingTextsAndCaptionsKeepTheirOwnPlaces) {
  render::Atlas atlas{1024, 1024};
  render::Font font;
  ASSERT_TRUE(font.Load(atlas));
  Tap();
  Click("Button_Boosts");
  Click("Button_Boost_1");  // a badge under the top bar
  Click("Button_Upgrades");
  const platform::Text& caption = *scene().Find("PowerMeter_Caption")->GetComponent<platform::Text>();
  for (const Shape& s : {kShapes[6], kShapes[0], kShapes[4], kShapes[5]}) {
    Use(s);
    ui().DisplaySkillUnlockNotification(2);
    const platform::Screen& screen = scene().screen;
    const Rect visible{screen.left - 540, screen.bottom - 960, screen.right - 540, screen.top - screen.safeTop - 960};
    int risen = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
      Frame();
      if (frame % 4) continue;
      std::vector<std::pair<std::string, Rect>> fixed = {{"the caption", Ink(font, caption)}};
      for (const platform::GameObject* badge : Feedback::instance->badges)
        if (badge->activeInHierarchy()) fixed.push_back({badge->name, Box(badge)});
      ASSERT_GT(fixed.size(), 1u) << "a badge shows";
      std::vector<std::pair<std::string, Rect>> banner;
      for (const platform::Text* t : ui().skillUnlockText)
        if (t->gameObject->activeInHierarchy()) banner.push_back({t->text, Ink(font, *t)});
      for (const auto& [name, line] : banner) {
        for (const auto& [what, r] : fixed) EXPECT_FALSE(line.Meets(r)) << s.name << ": " << name << " over " << what;
        EXPECT_FALSE(line.Meets(Box(scene().Find("TopBar_Background")))) << s.name << ": " << name << " under the top bar";
        EXPECT_TRUE(line.Inside(visible)) << s.name << ": " << name << " on the screen";
      }
      for (const platform::Text* t : Feedback::instance->RisingTexts()) {
        if (t->color.r > 0.9f) continue;  // risen from a button, not from the gymnast
        const Rect ink = Ink(font, *t);
        for (const auto& [what, r] : fixed) EXPECT_FALSE(ink.Meets(r)) << s.name << ": " << t->text << " over " << what;
        for (const auto& [name, line] : banner) EXPECT_FALSE(ink.Meets(line)) << s.name << ": " << t->text << " over " << name;
        if (!banner.empty()) ++risen;
      }
    }
    EXPECT_GT(risen, 10) << s.name << ": credits rose while the banner showed";
  }
}

// A laid-out item's rectangle: a button's, or the ink of a text's glyphs at the size the painter
// chose, placed as the painter places them; cut to the viewport of the list it scrolls in.
Rect Drawn(const render::Font& font, const render::LaidOut& item) {
  Rect r{item.centre.x - item.size.x * 0.5f, item.centre.y - item.size.y * 0.5f, item.centre.x + item.size.x * 0.5f,
         item.centre.y + item.size.y * 0.5f};
  if (item.fontSize > 0) {
    const auto& t = *item.object->GetComponent<platform::Text>();
    const render::TextLayout layout = font.Layout(t.text, item.fontSize, item.size.x);
    const float top = item.centre.y + layout.height() * 0.5f, pad = font.distanceRange() * layout.scale;
    Rect ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (const render::PlacedGlyph& g : layout.glyphs) {
      const float line = layout.lineWidths[g.line];
      const float left = t.align == platform::TextAlign::Left    ? r.x0
                         : t.align == platform::TextAlign::Right ? r.x1 - line
                                                                  : item.centre.x - line * 0.5f;
      const float w = static_cast<float>(g.glyph->rect.w) * layout.scale, h = static_cast<float>(g.glyph->rect.h) * layout.scale;
      if (w <= 2 * pad || h <= 2 * pad) continue;  // a space
      const float x = left + g.x, y = top - g.y;
      ink = {std::min(ink.x0, x + pad), std::min(ink.y0, y - h + pad), std::max(ink.x1, x + w - pad),
             std::max(ink.y1, y - pad)};
    }
    r = ink;
  }
  for (const platform::Transform* t = item.object->transform.parent(); t; t = t->parent())
    if (const auto* list = t->gameObject->GetComponent<platform::ScrollView>()) {
      const Vec2 c = platform::Scene::CanvasPosition(t->gameObject), half = list->viewport * 0.5f;
      r = {std::max(r.x0, c.x - half.x), std::max(r.y0, c.y - half.y), std::min(r.x1, c.x + half.x),
           std::min(r.y1, c.y + half.y)};
    }
  return r;
}

bool Under(const platform::GameObject* o, const platform::GameObject* root) {
  for (const platform::Transform* t = &o->transform; t; t = t->parent())
    if (t->gameObject == root) return true;
  return false;
}

// At each text size the interface's texts grow as far as their places hold them and the layout
// still fits every shape: on the main screen with each tab, on each page of the gear's panel and
// in each dialog, every text and button, a pulsing one at its largest, lies on the screen inside
// its safe edges, no two texts and no two buttons meet, and a text meets no button but the one it
// is a caption of, and lies inside that one.
TEST_F(ScreenLayoutTest, AtEveryTextSizeTextsAndButtonsKeepToTheScreenAndApart) {
  Painting drawn;
  ASSERT_TRUE(drawn.loaded);
  const render::Font& font = drawn.font;
  render::UiPainter& painter = drawn.painter;
  // A tab and the panel it shows, a page of the gear's panel, or a dialog over the main screen.
  const std::pair<const char*, int> views[] = {{"Button_Upgrades", panel::upgrades},
                                               {"Button_Skills", panel::skills},
                                               {"Button_Boosts", panel::boosts},
                                               {"Button_SettingsTab_Settings", panel::settings},
                                               {"Button_SettingsTab_Statistics", panel::settings},
                                               {"Button_SettingsTab_Save", panel::settings},
                                               {"", panel::offlineEarnings},
                                               {"", panel::prestige},
                                               {"", panel::gemReward},
                                               {"", panel::rewardNotification},
                                               {"", panel::ratePrompt}};
  // Where the lists' rows and the dialogs' cards and their parts are, and how tall, as designed.
  std::vector<std::tuple<const platform::GameObject*, float, float>> designed;
  for (const auto& o : scene().objects())
    for (const platform::Transform* t = &o->transform; t; t = t->parent())
      if ((t != &o->transform && t->gameObject->GetComponent<platform::ScrollView>()) ||
          t->gameObject->GetComponent<platform::StretchBox>()) {
        const auto* g = o->GetComponent<platform::Graphic>();
        designed.push_back({o.get(), o->transform.localPosition.y, g ? g->size.y : 0});
        break;
      }
  ASSERT_GT(designed.size(), 100u);
  float grown[3] = {};  // the largest share a text grew by at each size
  std::map<std::string, float> leastAt150;  // the least share each text grew by at 150 %, at any shape
  for (int size = text100; size <= text150; ++size) {
    GameSettings::instance->Set(Setting::textSize, size);
    for (const Shape& shape : kShapes) {
      Use(shape);
      for (const auto& [view, slot] : views) {
        const bool dialog = !*view;
        const std::string what = std::string(shape.name) + " at " + std::to_string(size) + ", " +
                                 (dialog ? ui().panels[slot]->gameObject->name : view);
        if (dialog) {
          if (ui().Active(panel::settings)) Click("Button_Settings_Close");
          ui().SetActive(slot, true);
        } else if (slot == panel::settings) {
          if (!ui().Active(panel::settings)) Click("Button_Settings");
          Click(view);
        } else {
          if (ui().Active(panel::settings)) Click("Button_Settings_Close");
          if (!ui().Shown(slot)) Click(view);
        }
        Run(0.5);
        for (const auto& obj : scene().objects())  // the pulsing buttons at their largest
          if (obj->GetComponent<AnimateButton>()) obj->transform.localScale = platform::Vec3(1.2f);
        std::vector<render::LaidOut> items;
        render::UiBatch batch;
        painter.Paint(scene(), 1, batch, &items);
        const platform::Screen& sc = scene().screen;
        const Rect safe{sc.left + sc.safeLeft - 540, sc.bottom + sc.safeBottom - 960, sc.right - sc.safeRight - 540,
                        sc.top - sc.safeTop - 960};
        // An open dialog covers what is under its backdrop.
        const int over = dialog ? slot : panel::settings;
        const platform::GameObject* cover = ui().panels[over]->gameObject;
        const bool open = ui().Active(over);
        std::vector<std::pair<const render::LaidOut*, Rect>> drawn;
        for (const render::LaidOut& item : items) {
          if (open && !Under(item.object, cover)) continue;
          const Rect r = Drawn(font, item);
          if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;  // scrolled out of its list
          EXPECT_TRUE(r.Inside(safe)) << what << ": " << item.object->name << " " << r << " in " << safe;
          drawn.push_back({&item, r});
          if (item.fontSize > 0) {
            const auto& t = *item.object->GetComponent<platform::Text>();
            const float designed = t.fontSize * DrawnScale(item.object).y;
            const float own = t.shrinkToFit ? font.FitOneLine(t.text, designed, item.size.x) : designed;
            grown[size] = std::max(grown[size], item.fontSize / own);
            if (size == text150) {
              auto [least, added] = leastAt150.try_emplace(item.object->name, item.fontSize / own);
              if (!added) least->second = std::min(least->second, item.fontSize / own);
            }
            EXPECT_GE(item.fontSize, own * 0.999f) << what << ": " << item.object->name << " never shrinks";
          }
        }
        for (size_t i = 0; i < drawn.size(); ++i)
          for (size_t j = i + 1; j < drawn.size(); ++j) {
            const auto& [a, ra] = drawn[i];
            const auto& [b, rb] = drawn[j];
            const bool textA = a->fontSize > 0, textB = b->fontSize > 0;
            if (textA != textB) {
              const auto& [text, rt] = textA ? drawn[i] : drawn[j];
              const auto& [button, rbutton] = textA ? drawn[j] : drawn[i];
              if (Under(text->object, button->object)) {
                EXPECT_TRUE(rt.Inside(rbutton)) << what << ": " << text->object->name << " in " << button->object->name;
                continue;
              }
            }
            EXPECT_FALSE(ra.Meets(rb)) << what << ": " << a->object->name << " " << ra << " meets "
                                       << b->object->name << " " << rb;
          }
        if (dialog) ui().SetActive(slot, false);
      }
      if (ui().Active(panel::settings)) Click("Button_Settings_Close");
    }
  }
  GameSettings::instance->Set(Setting::textSize, text100);
  for (const auto& [o, y, height] : designed) {
    EXPECT_EQ(o->transform.localPosition.y, y) << o->name << " back where it was designed";
    if (const auto* g = o->GetComponent<platform::Graphic>()) {
      EXPECT_EQ(g->size.y, height) << o->name;
    }
  }
  EXPECT_EQ(grown[text100], 1.f) << "as designed";
  EXPECT_GT(grown[text125], 1.2f);
  EXPECT_GT(grown[text150], 1.4f);
  // The top bar's, the tab bar's, the boost cards' and the dialogs' texts grow too, at every shape
  // (the gems' balance, a new record's ten digits, already fills its width).
  const std::pair<const char*, float> growAt150[] = {
      {"Label_LevelTitle", 1.3f},       {"Label_Energy", 1.2f},         {"Label_PerSecond", 1.15f},
      {"Video_Caption", 1.15f},         {"Label_VideoReward", 1.2f},    {"PowerMeter_Caption", 1.15f},
      {"Tab_Label", 1.25f},             {"Boost_Name", 1.25f},          {"Boost_Effect", 1.1f},
      {"Boost_Duration", 1.1f},         {"Boost_Price_Label", 1.3f},    {"Panel_Prestige_Title", 1.45f},
      {"Label_Prestige", 1.45f},        {"Label_AwayTime", 1.45f},      {"Label_EnergyEarned", 1.45f},
      {"Label_RewardNotification", 1.45f}, {"Label_RatePrompt", 1.45f}};
  for (const auto& [name, least] : growAt150) EXPECT_GE(leastAt150[name], least) << name;
}

}  // namespace
