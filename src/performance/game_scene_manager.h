#pragma once
// Game state, backdrops and scenery, quality; the tournament's ending and the run's level
// advance and prestige.
#include <cstdint>
#include <vector>

#include "performance/game_state.h"
#include "platform/components.h"

class GameSceneManager : public platform::Component {
 public:
  static GameSceneManager* instance;

  // Lists the fields tools read and set by name (performance_fields.cpp).
  static void Describe(platform::FieldVisitor<GameSceneManager>& v);

  GameState gameState = GameState::idle;
  std::vector<platform::GameObject*> backdrops;  // backdrops[i] belongs to level i + 1
  platform::GameObject* equipment = nullptr;
  platform::GameObject* tournamentAssets = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the current level's backdrop only.
  void EnableBackdrop();
  // Training floor (0) or competition scenery (any other value).
  void SetScenery(int sceneryType);
  // Quality level 0 and 60 frames per second.
  void SetQuality();
  // Turns the gymnast to the judges and celebrates (a timed sequence).
  platform::Task EndTournament();
  // Starts EndTournament as a timed sequence.
  void StartEndTournament();
  // After a tournament's celebration: the bonus offer, or the prestige dialog at the top level.
  void NotifyBonus();
  // Opens the prestige dialog; endGame for the forced prestige at level 5.
  void DisplayPrestigeNotification(bool endGame);
  // Shows the bonus offer's skip button 3 seconds later.
  platform::Task EnableSkipButton();
  // Advances the level after a tournament of levels 1 to 4.
  void Prestige();
  // Performs a prestige.
  void ResetByPrestige();
  // The run starts over at level 1 with `energy`, as a prestige starts it, keeping what a
  // prestige keeps; the prestige's own count, discount and gems are not part of it.
  void ResetRun(int64_t energy);
  // The reset part of a prestige.
  void ResetAllMovesAndSkills();

 private:
  void SetFigureStates(int state);
  void HideChosenGymnast();
};
