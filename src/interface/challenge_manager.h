#pragma once
// Runs the challenges (record/challenges.h): the list opened from the Achievements page, where one
// is picked, started after a warning of what it resets, or abandoned; and, each frame a challenge
// runs, its goal and its time limit. Reaching the goal marks the challenge done (which earns its
// achievement), keeps the best time and gives back what its rule set aside.
#include <array>
#include <string>

#include "platform/components.h"
#include "platform/ui.h"
#include "record/challenges.h"

// The name of a challenge's row in the list: "Button_Challenge_" + its id.
std::string ChallengeButtonName(const Challenge& c);

class ChallengeManager : public platform::Component {
 public:
  static ChallengeManager* instance;

  // Set by the scene: one row per challenge in kChallenges order, its button and the line that
  // tells whether it is done or running.
  struct Row {
    platform::Sprite* button = nullptr;
    platform::Text* status = nullptr;
  };
  std::array<Row, kChallengeCount> rows;
  platform::Text* detail = nullptr;               // the picked one's warning, or the running one
  platform::GameObject* startButton = nullptr;    // shown while one is picked and none runs
  platform::GameObject* abandonButton = nullptr;  // shown while one runs
  platform::Text* openerCaption = nullptr;        // the caption of the button that opens the list

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The list: opens it with the running challenge picked, or none; closes it.
  void Open();
  void Close();
  // Picks challenge `challenge` (its place in kChallenges) and shows what starting it does.
  void Pick(int challenge);
  // Starts the picked challenge, unless one runs or a tournament is on, and closes the list and
  // the gear's panel: the run starts over as a prestige starts it (keeping what a prestige
  // keeps), then the rule holds.
  void Begin();
  // Ends the running challenge without its goal and closes the list and the gear's panel; the
  // run goes on as it is, without the rule.
  void Abandon();
  // Writes the list's rows, its text, its buttons and the opener's caption.
  void Refresh();

  // The running challenge's play time so far, in milliseconds (0 for none).
  static int64_t ElapsedMs();

 private:
  // Ends the running challenge; `reached`: at its goal.
  void End(bool reached);
  int picked_ = -1;
  double sinceRefresh_ = 0;
};
