// CameraFollowPlayer: trails the gymnast, closer while nothing covers the screen.
#include "performance/camera_follow_player.h"

#include <algorithm>

#include "interface/game_settings.h"
#include "interface/ui_manager.h"
#include "platform/scene.h"

namespace {
struct Framing {
  float height;    // absolute camera height
  float distance;  // behind the gymnast along z
  float rate;      // follow rate per second
};
constexpr Framing kPanelFraming{0.2f, 3.f, 4.f};
constexpr Framing kPlayFraming{0.4f, 1.5f, 8.f};
// With reduce motion on the camera follows at this part of its rate: it sways less with each move.
constexpr float kCalmRate = 0.25f;

bool PanelCoversScreen() {
  const UIManager* ui = UIManager::instance;
  if (!ui) return false;
  if (ui->Active(panel::tournament)) return true;
  for (int tab : {panel::upgrades, panel::skills, panel::boosts})
    if (ui->panels[tab] && ui->panels[tab]->alpha > 0) return true;
  return false;
}
}  // namespace

void CameraFollowPlayer::Awake() { _transform = &transform(); }

void CameraFollowPlayer::Update() {
  if (!target) return;
  const Framing& f = PanelCoversScreen() ? kPanelFraming : kPlayFraming;
  const platform::Vec3 t = target->position();
  const platform::Vec3 aim(t.x, f.height, t.z - f.distance);
  const float rate = GameSettings::Calm() ? f.rate * kCalmRate : f.rate;
  const float k = std::min(scene().time.deltaTime * rate, 1.f);
  const platform::Vec3 from = _transform->position();
  _transform->SetPosition(from + (aim - from) * k);
}
