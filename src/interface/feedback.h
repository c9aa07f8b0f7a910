#pragma once
// The interface's answer to the player: a rising "+N" from the gymnast on each income credit and
// from a button on each purchase, a short punch of a pressed button, a shake of a refused one, a
// row of badges of the running boosts under the top bar and a notice on the meter while it is
// burnt out. It only shows what the game does; it changes no rule, number or text of the game.
// With reduce motion on there are no rising texts and no punches (a refusal still shakes).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/ui.h"

class Feedback : public platform::Component {
 public:
  static Feedback* instance;

  // Set by the scene.
  platform::GameObject* risingLayer = nullptr;  // parent of the rising texts, at the canvas centre
  platform::GameObject* badgeRow = nullptr;     // holds one badge per boost, in boost order
  std::vector<platform::GameObject*> badges;    // badges[k - 1] belongs to boost k
  std::vector<platform::Text*> badgeTimes;      // each badge's time left
  platform::GameObject* burnoutNotice = nullptr;
  platform::Text* burnoutText = nullptr;
  // What the texts rising from the gymnast stay under while it is shown (the new-move banner, the
  // boost badges, the meter's caption): each keeps its place to itself.
  std::vector<platform::GameObject*> overhead;
  float risingFontSize = 48;
  float badgeSpacing = 200;  // canvas units between the centres of neighbouring badges

  // How long a rising text lives and how long a refusal shakes.
  static constexpr float kRisingSeconds = 1.2f;
  static constexpr float kShakeSeconds = 0.35f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // A button was pressed and did what it does: a short scale punch.
  void Pressed(platform::GameObject* button);
  // A purchase button was pressed and nothing was bought (too dear or locked): a shake, no text.
  void Refused(platform::GameObject* button);
  // A purchase went through: a punch and `text` rising from the button.
  void Purchased(platform::GameObject* button, const std::string& text);
  // The income tick credited `amount`: "+amount" rising from the gymnast.
  void Credited(int64_t amount);

  // A rising text at a canvas point (origin at the canvas centre); returns its object. With
  // `underOverhead` it stays under what of `overhead` is shown above it.
  platform::GameObject* Rise(platform::Vec2 at, const std::string& text, platform::Color color,
                             bool underOverhead = false);
  // The rising texts alive now, oldest first.
  std::vector<platform::Text*> RisingTexts() const;
  // Whether the object is shaking now.
  bool Shaking(const platform::GameObject* obj) const;

 private:
  struct Rising {
    platform::GameObject* obj;
    platform::Text* text;
    float age;
    bool underOverhead;  // risen from the gymnast: kept under `overhead`
  };
  struct Shake {
    platform::Transform* target;
    float baseX;
    float age;
  };
  struct Punch {
    platform::Transform* target;
    platform::Vec3 baseScale;
    float age;
  };
  // Moves a text risen from the gymnast down under whatever of `overhead` is shown above it.
  void KeepUnderOverhead(const Rising& r) const;
  void UpdateBadges();
  void UpdateBurnoutNotice();
  std::vector<Rising> rising_;
  std::vector<Shake> shakes_;
  std::vector<Punch> punches_;
};
