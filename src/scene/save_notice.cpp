// The notice shown while saves fail: a strip under the top bar, over everything else, that
// takes no clicks.
#include "interface/save_notice.h"
#include "platform/ui.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

void BuildSaveNotice(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::GameObject* holder = widgets::Group(s, "SaveNotice", parts.canvas);
  auto* notice = holder->AddComponent<SaveNotice>();
  platform::Sprite* strip =
      widgets::MakeSprite(s, "SaveNotice_Strip", holder, {{0, 720}, {1040, 64}}, palette::kRed);
  notice->notice = strip->gameObject;
  notice->label = widgets::MakeLabel(s, "SaveNotice_Label", strip->gameObject, {{0, 0}, {1000, 56}}, "",
                                     {32, palette::kWhite, platform::TextAlign::Center, true});
  strip->gameObject->SetActive(false);
}
