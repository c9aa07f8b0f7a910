#pragma once
// Gems: the balance and its label, the hold-power upgrade, and the tournament's tap counting.
#include <cstdint>
#include <vector>

#include "platform/components.h"
#include "platform/ui.h"

class ProgressBar_Tournament;

class CurrencyManager : public platform::Component {
 public:
  static CurrencyManager* instance;

  // Lists the fields tools read and set by name (economy_fields.cpp).
  static void Describe(platform::FieldVisitor<CurrencyManager>& v);

  platform::Text* currencyLabel = nullptr;
  std::vector<platform::Rigidbody*> tournamentCurrency;  // pool of gem bodies thrown by taps
  platform::GameObject* currencySpawnPoint = nullptr;
  platform::Text* tournamentCurrencyLabel = nullptr;
  int32_t currentCurrency = 0;  // balance after the last AddCurrency, or gems won in this tournament
  int32_t tapCount = 0;         // tournament taps since the program started
  platform::GameObject* confettiFX = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Shows the gem balance and the hold-power price.
  void Initialize();
  // Adds `amount` (negative to spend) to the gems; the balance saturates instead of wrapping.
  void AddCurrency(int32_t amount);
  // Sets every gem aside for a challenge that starts with none (not spent: no statistic counts
  // it); returns how many.
  int32_t SetAside();
  // Gives back gems set aside, not counted as earned.
  void GiveBack(int32_t gems);
  // Buys one hold-power level for one gem, if there is one; always saves and reports.
  void UpgradeHold();
  // Resets the tournament's gem count and hides the meter when a tournament opens.
  void DisplayTournamentUI();
  // Counts one tournament tap; every tenth throws a gem.
  void CurrencyLogic();
  // Whether the countdown bar has come so near its end that taps no longer count.
  bool CountdownOver() const { return tournamentBar && tournamentBar->value >= 0.99f; }

  // With held tournament taps, a press held down counts a tap this often, as fast as a quick
  // player taps and no faster.
  static constexpr float kHeldTapsPerSecond = 6;

 private:
  // The balance and its label, and the hint at the boosts that follows it.
  void SetBalance(int32_t balance);
  // Held tournament taps: counts one more tap for a press held a whole interval since it last
  // counted; a new touch counts for itself and starts the interval again.
  void CountHeldPress(bool touched);
  platform::ProgressBar* tournamentBar = nullptr;
  float heldFor = 0;  // seconds the press has been held since it last counted
};
