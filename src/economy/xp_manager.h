#pragma once
// The energy account: balance, income, prices, unlock requirements, move and skill purchases,
// the level bar and the timed boosts. Defined across the files of this folder by topic.
#include <cstdint>

#include "platform/components.h"
#include "platform/ui.h"

// What a run of single purchases of one move or skill buys: the levels and the energy they charge.
struct PurchasePlan {
  int32_t levels = 0;
  int64_t cost = 0;
};

class XPManager : public platform::Component {
 public:
  static XPManager* instance;

  // Lists the fields tools read and set by name (economy_fields.cpp).
  static void Describe(platform::FieldVisitor<XPManager>& v);

  platform::ProgressBar* xpProgressBar = nullptr;  // level progress bar
  platform::Text* xpLabel = nullptr;               // energy balance

  bool boost1Active = false, boost2Active = false, boost3Active = false;
  bool boost4Active = false, boost5Active = false, boost6Active = false;
  float boost1Timer = 0, boost2Timer = 0, boost3Timer = 0;
  float boost4Timer = 0, boost5Timer = 0, boost6Timer = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- energy account ----
  // Adds `amount` (negative for a cost) to the balance, capped at 10^11, and refreshes what
  // depends on it; does nothing while a tournament routine runs.
  void AddXP(int64_t amount, bool shouldSave);
  // The balance AddXP leaves from `balance` and `amount`.
  static int64_t BalanceAfter(int64_t balance, int64_t amount);
  // Income per second of the current state; 0 unless playing.
  int64_t EnergyEarnedPerSecond();
  // One move's contribution: level x multiplier in single precision, rounded half to even.
  static int64_t EarningsValue(int32_t skillLevel, float baseMultiplier);
  // Writes the formatted balance into xpLabel.
  void DefineNextLevelXP();
  // Sets the level bar from the unlock flags of the current level.
  void InitializeXPBar();
  // Refreshes the game for a newly reached level.
  void LevelUp();

  // ---- prices and requirements ----
  // Price of the move's next level with the prestige discount; 0 outside 1..17; never below 0.
  float GetMoveCost(int32_t moveNum);
  // The same for the move standing at `level`.
  float MoveCostAt(int32_t moveNum, int32_t level);
  // Amount by which the prestige count reduces a price of `val`.
  float PrestigeCost(float val);
  // Whether the move's unlock conditions hold now; paints the labels of the conditions met.
  bool Requirement(int32_t moveNum);
  // Writes the whole-number price into the move's cost label, and beside it how long until it
  // can be paid.
  void DisplayCost(int32_t moveNum);

  // ---- purchases ----
  // Buys one level of a move (or unlocks it) if allowed; always saves and repaints.
  void UpgradeMove(int32_t moveNum);
  // Repaints the hold-power button and every move button.
  void CheckCostButtons();
  // Shows a locked move's button as unlockable or not.
  void DisplaySkillUI(bool valid, int32_t upgradeButtonNumber);
  // Price of a skill's next level with the prestige discount; 0 outside 1..7.
  int64_t GetSkillCost(int32_t skillNum);
  // The same for the skill standing at `level`.
  int64_t SkillCostAt(int32_t skillNum, int32_t level);
  // Buys one level of a skill if allowed; always repaints its button and saves.
  void UpgradeSkill(int32_t skillNum);
  // What `presses` calls of UpgradeMove or UpgradeSkill in a row would buy now, by their rules,
  // stopping at the first one refused. Nothing changes but what Requirement paints, as a purchase
  // would paint it.
  PurchasePlan PlanMoveUpgrades(int32_t moveNum, int32_t presses);
  PurchasePlan PlanSkillUpgrades(int32_t skillNum, int32_t presses);

  // ---- boosts ----
  // Advances running boosts and ends those whose time is up.
  void BoostLogic();
  bool& BoostActive(int boost);  // boost 1..6
  float& BoostTimer(int boost);
  // Starts boost `boost` if the gems suffice and no challenge forbids boosts (the purchase of
  // the boost buttons).
  void BuyBoost(int boost);
  // Whether boosts may be bought now: not while a challenge forbids them.
  static bool BoostsOnSale();
  // Ends every running boost (a challenge without boosts starts).
  void EndBoosts();

 private:
  float energyTimer = 0;  // accumulator of the one-second income tick
};
