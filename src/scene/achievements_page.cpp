// The gear panel's Achievements page (page space: origin under the tabs, rows from y 640 down,
// about 960 units across): the looks' buttons, the button of the challenges, then the
// achievements in a list that scrolls down to the depth of the card's deepest page; and the
// banner that announces an unlock.
#include <string>

#include "interface/achievement_tracker.h"
#include "interface/achievements_page.h"
#include "interface/challenge_manager.h"
#include "platform/scroll_view.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;
using widgets::TextStyle;

constexpr float kWidth = 920;
constexpr TextStyle kHeading{42, palette::kWhite, TextAlign::Left, true};
constexpr TextStyle kGoldNote{34, palette::kGold, TextAlign::Left};
constexpr TextStyle kSummary{34, palette::kTextMuted, TextAlign::Right};
constexpr TextStyle kRowName{38, palette::kWhite, TextAlign::Left, true};
constexpr TextStyle kRowProgress{34, palette::kTextMuted, TextAlign::Left, false, true};
constexpr TextStyle kBannerHeading{34, palette::kGold, TextAlign::Left, true};
constexpr TextStyle kBannerName{40, palette::kWhite, TextAlign::Left, true, true};

// The looks' buttons: a grid of squares, kPerRow a row.
constexpr int kPerRow = 7;
constexpr float kSwatch = widgets::kMinTouchSize;
constexpr float kSwatchStep = kSwatch + 12;
constexpr float kFirstSwatchY = kPageTop - 100;
constexpr int kSwatchRows = (kLookCount + kPerRow - 1) / kPerRow;
// Under the swatches: the worn look's name, then the button that opens the challenges.
constexpr float kLookNameY = kFirstSwatchY - kSwatchStep * static_cast<float>(kSwatchRows - 1) - 100;
constexpr float kChallengesY = kLookNameY - 110;
// The list: its top edge under the heading, one row of two lines per achievement.
constexpr float kListTop = kChallengesY - 162;
constexpr float kRowHeight = 120;
constexpr float kRowStep = kRowHeight + 10;
// The banner, over the 3D view's floor, beside the buy amount's button above the upgrades panel.
constexpr widgets::Box kBannerBox{{-80, -10}, {700, 130}};

// A label and a sprite by a name that is a plain string: the page makes many, and each call
// then costs the web page a pointer, not a string made and freed in place.
platform::Text* Label(platform::Scene& s, const char* name, GameObject* parent, widgets::Box box,
                      const TextStyle& style, const char* text = "") {
  return widgets::MakeLabel(s, name, parent, box, text, style);
}
platform::Sprite* Sprite(platform::Scene& s, const char* name, GameObject* parent, widgets::Box box,
                         platform::Color color, const char* shape) {
  return widgets::MakeSprite(s, name, parent, box, color, shape);
}

// A look's button: its colour, its second colour over the half of it the pattern covers, a
// lock while it cannot be worn, and behind it a gold frame while it is worn.
void BuildSwatch(SceneParts& parts, GameObject* page, AchievementsPage* ach, int i) {
  platform::Scene& s = parts.scene;
  const Look& look = kLooks[i];
  const std::string n(look.id);
  const Vec2 at{kSwatchStep * (static_cast<float>(i % kPerRow) - (kPerRow - 1) * 0.5f),
                kFirstSwatchY - kSwatchStep * static_cast<float>(i / kPerRow)};
  AchievementsPage::Swatch sw;
  sw.worn = widgets::MakeSprite(s, "Look_Worn_" + n, page, {at, {kSwatch + 16, kSwatch + 16}}, palette::kGold)->gameObject;
  sw.button = widgets::MakeButton(s, LookButtonName(look), page, {at, {kSwatch, kSwatch}}, look.colour);
  if (look.pattern != Pattern::solid) {
    const float half = look.pattern == Pattern::top ? kSwatch * 0.25f : -kSwatch * 0.25f;
    Sprite(s, "Look_Pattern", sw.button->gameObject, {{0, half}, {kSwatch - 24, kSwatch * 0.5f - 12}}, look.second,
           "rect");
  }
  platform::Sprite* lock =
      Sprite(s, "Look_Locked", sw.button->gameObject, {{0, 0}, {kSwatch, kSwatch}}, palette::kScrim, "rounded");
  Sprite(s, "Look_Lock", lock->gameObject, {{0, 0}, {56, 56}}, palette::kTextMuted, "lock");
  sw.lock = lock->gameObject;
  ach->swatches.push_back(sw);
}

}  // namespace

void BuildAchievementsPage(SceneParts& parts, GameObject* page, float depth) {
  platform::Scene& s = parts.scene;
  auto* ach = page->AddComponent<AchievementsPage>();
  Label(s, "Achievements_LooksTitle", page, {{0, kPageTop}, {kWidth, 60}}, kHeading, "Outfits");
  for (int i = 0; i < kLookCount; ++i) BuildSwatch(parts, page, ach, i);
  ach->lookName = Label(s, "Achievements_Look", page, {{0, kLookNameY}, {kWidth, 50}}, kGoldNote);
  platform::Sprite* challenges =
      widgets::MakeCaptionButton(s, "Button_Challenges", page, {{0, kChallengesY}, {kWidth, widgets::kMinTouchSize}},
                                 palette::kNavyLight, "Challenges", {40, palette::kWhite, TextAlign::Center, true, true});
  parts.challenges->openerCaption = challenges->transform().GetChild(0)->gameObject->GetComponent<platform::Text>();
  Label(s, "Achievements_Title", page, {{0, kListTop + 55}, {kWidth, 60}}, kHeading, "Achievements");
  ach->summary = Label(s, "Achievements_Summary", page, {{0, kListTop + 55}, {kWidth, 50}}, kSummary);

  // The list, from under its heading to the card's deepest page.
  const Vec2 view{kWidth + 40, kListTop + depth};
  GameObject* viewport = widgets::Group(s, "Achievements_Viewport", page, {0, kListTop - view.y * 0.5f});
  GameObject* list = widgets::Group(s, "Achievements_List", viewport, {0, view.y * 0.5f});
  auto* scroll = viewport->AddComponent<platform::ScrollView>();
  scroll->viewport = view;
  scroll->content = list;
  const int rows = static_cast<int>(Achievements().size());
  scroll->contentHeight = kRowStep * static_cast<float>(rows - 1) + kRowHeight;
  for (int r = 0; r < rows; ++r) {
    const std::string n = std::to_string(r + 1);  // rows are named from 1, top down
    GameObject* row = widgets::Group(s, "Achievement_" + n, list, {0, -kRowHeight * 0.5f - kRowStep * static_cast<float>(r)});
    Sprite(s, "Achievement_Back", row, {{0, 0}, {view.x, kRowHeight}}, palette::kNavyDeep, "rounded");
    AchievementsPage::Row line;
    line.mark = Sprite(s, "Achievement_Mark", row, {{-view.x * 0.5f + 50, 0}, {56, 56}}, palette::kTextMuted, "lock");
    line.name = Label(s, "Achievement_Name", row, {{40, 26}, {view.x - 120, 50}}, kRowName);
    line.progress = Label(s, "Achievement_Progress", row, {{40, -28}, {view.x - 120, 46}}, kRowProgress);
    ach->rows.push_back(line);
  }
}

void BuildAchievementBanner(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  AchievementTracker* tracker = parts.achievements;
  // Over the 3D view's floor: clear of the gymnast's figure and of the new-move banner at the top.
  platform::Sprite* card = Sprite(s, "Achievement_Banner", parts.canvas, kBannerBox, palette::kScrim, "rounded");
  widgets::AnchorToView(card->gameObject, {0, -380});
  Sprite(s, "Achievement_Banner_Icon", card->gameObject, {{-290, 0}, {72, 72}}, palette::kGold, "star");
  tracker->heading = Label(s, "Label_Achievement_Heading", card->gameObject, {{50, 30}, {560, 44}}, kBannerHeading);
  tracker->nameLabel = Label(s, "Label_Achievement_Name", card->gameObject, {{50, -26}, {560, 52}}, kBannerName);
  tracker->banner = card->gameObject;
  card->gameObject->SetActive(false);
  parts.overhead.push_back(card->gameObject);
}
