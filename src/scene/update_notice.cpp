// The notice that a new version is ready: a card under the top bar, over everything else, with
// the button that takes the new version.
#include "interface/update_notice.h"
#include "platform/ui.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

void BuildUpdateNotice(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::GameObject* holder = widgets::Group(s, "UpdateNotice", parts.canvas);
  auto* notice = holder->AddComponent<UpdateNotice>();
  platform::Sprite* card = widgets::MakeSprite(s, "UpdateNotice_Card", holder, {{0, 590}, {1040, 160}}, palette::kNavy);
  widgets::BlockClicks(card);
  widgets::MakeLabel(s, "UpdateNotice_Label", card->gameObject, {{-170, 0}, {620, 120}}, "A new version is ready",
                     {38, palette::kWhite, platform::TextAlign::Left, true});
  widgets::MakeCaptionButton(s, "Button_Update", card->gameObject, {{340, 0}, {300, 124}}, palette::kGold, "Update",
                             {38, palette::kInk, platform::TextAlign::Center, true});
  notice->notice = card->gameObject;
  card->gameObject->SetActive(false);
}
