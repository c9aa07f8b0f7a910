/*
 * Turns game events into sentences and hands them to the application one at a time. Purchases
 * gather in burst_ until EndBurst sums them up, other events go through Say, and both end in
 * waiting_, which Update empties at the pace of kGap. Watch finds most events by comparing the
 * state of the managers with what it saw the frame before, while Purchased and Unlocked are called
 * from outside. Say closes an open burst first, so sentences keep the order of the events.
 */
#include "interface/announcer.h"

#include <initializer_list>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/save_notice.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/power_manager.h"
#include "platform/ui.h"
#include "record/catalogue.h"
#include "record/save_manager.h"

Announcer* Announcer::instance = nullptr;

namespace {

// Every sentence the announcer says; each {} is filled in order.
enum class Line : uint8_t {
  // Fill uses these values as indexes into kLines, so both lists keep the same order, and count
  // stays last.
  boughtOne, boughtMany, level, unlocked, barFull, tournamentOpen, tournamentRunning, timeUp, boostOn, boostOff,
  burnout, burnoutOver, awayEarnings, savesWork, status, count
};
constexpr std::string_view kLines[] = {
    "Bought 1 level: {}",
    "Bought {} levels: {}",
    "{} level {}",
    "New move unlocked: {}",
    "The level bar is full",
    "Tournament! Tap to start, then keep tapping to win gems",
    "Tap fast for gems!",
    "Time's up: {} won",
    "{} boost on",
    "{} boost over",
    "Burned out: the meter cools down for {} seconds",
    "The meter works again",
    "{}. {}",
    "Progress is saved again",
    "{} energy, {} energy a second, {} gems",
};
// Catches a missing or surplus sentence, but not two that are swapped.
static_assert(std::size(kLines) == static_cast<size_t>(Line::count), "a sentence for every line");

// Copies the template and puts the next part in place of each {}: level with "Roll" and "40" gives
// "Roll level 40". Once the parts run out, a further {} is copied as it is. Inserted text is not
// searched for braces.
std::string Fill(Line line, std::initializer_list<std::string_view> parts) {
  const std::string_view t = kLines[static_cast<size_t>(line)];
  std::string out;
  auto part = parts.begin();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '{' && i + 1 < t.size() && t[i + 1] == '}' && part != parts.end()) {
      out += *part++;
      ++i;
    } else {
      out += t[i];
    }
  }
  return out;
}

std::string Amount(int64_t n) { return UIManager::instance ? UIManager::instance->ValueFormat(n) : std::to_string(n); }

double Now(const platform::Scene& s) { return s.time.realtimeSinceStartup; }

}  // namespace

void Announcer::Awake() { instance = this; }

void Announcer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Adds to the open run or starts one. Roll bought to 39 and then to 40, one level each, leaves a
// single entry at level 40 and a sum of 2 levels.
void Announcer::Purchased(std::string_view name, int32_t level, int32_t levels) {
  if (!instance || levels <= 0) return;
  Announcer& a = *instance;
  const double now = Now(a.scene());
  if (a.burst_.empty()) a.burstStart_ = now;
  a.burstLast_ = now;
  a.burstLevels_ += levels;
  for (Item& item : a.burst_)
    if (item.name == name) {
      item.level = level;
      return;
    }
  a.burst_.push_back({std::string(name), level});
}

void Announcer::Unlocked(std::string_view move) {
  if (instance) instance->Say(Fill(Line::unlocked, {move}));
}

std::string Announcer::Status() {
  const SaveGameData* d = SaveManager::data;
  XPManager* xp = XPManager::instance;
  if (!d || !xp) return "";
  return Fill(Line::status, {Amount(d->currentEnergy), Amount(xp->EnergyEarnedPerSecond()), Amount(d->currency)});
}

void Announcer::SayStatus() {
  if (platform::IApplication* app = scene().services.app) app->Announce(Status(), platform::Speech::status);
}

void Announcer::Say(std::string sentence) {
  if (!burst_.empty()) EndBurst();  // the purchases came first
  Queue(std::move(sentence));
}

// Only waiting sentences are compared, so one already said can be queued again. With six waiting,
// a seventh pushes out the first.
void Announcer::Queue(std::string sentence) {
  for (const std::string& w : waiting_)
    if (w == sentence) return;  // said once is enough
  if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
  waiting_.push_back(std::move(sentence));
}

// Sums up the run: three levels that bring Roll to 40 become "Bought 3 levels: Roll level 40". It
// calls Queue and not Say, which is the one that ends runs.
void Announcer::EndBurst() {
  std::string items;
  for (const Item& item : burst_)
    items += (items.empty() ? "" : ", ") + Fill(Line::level, {item.name, std::to_string(item.level)});
  const std::string sentence =
      burstLevels_ == 1 ? Fill(Line::boughtOne, {items}) : Fill(Line::boughtMany, {std::to_string(burstLevels_), items});
  burst_.clear();
  burstLevels_ = 0;
  Queue(sentence);
}

void Announcer::Update() {
  platform::Scene& s = scene();
  if (s.input.GetKeyDown("B")) SayStatus();
  Watch();
  const double now = Now(s);
  // The second limit is for steady buying: a purchase every 0.3 seconds never leaves the
  // half-second pause, so the run is closed after two seconds.
  if (!burst_.empty() && (now - burstLast_ >= kBurstPause || now - burstStart_ >= kBurstLongest)) EndBurst();
  // lastSaid_ starts far in the past, so the first sentence does not wait for the gap.
  if (waiting_.empty() || now - lastSaid_ < kGap) return;
  lastSaid_ = now;
  if (platform::IApplication* app = s.services.app) app->Announce(waiting_.front(), platform::Speech::announcement);
  // Removed even when there is no application to say it, so the queue still drains.
  waiting_.erase(waiting_.begin());
}

// The moments the screen changes that a player would see: each is said once as it happens.
void Announcer::Watch() {
  XPManager* xp = XPManager::instance;
  UIManager* ui = UIManager::instance;
  AnimationManager* director = AnimationManager::instance;
  PowerManager* power = PowerManager::instance;
  CurrencyManager* gems = CurrencyManager::instance;
  if (!xp || !ui || !director || !power || !gems) return;
  // True only in the frame a state turns on. It stores the new state on every call, so each call
  // below must be reached every frame.
  auto rose = [](bool& was, bool now) {
    const bool rising = now && !was;
    was = now;
    return rising;
  };

  if (rose(barFull_, xp->xpProgressBar && xp->xpProgressBar->value >= 1)) Say(Fill(Line::barFull, {}));
  if (rose(tournamentOpen_, ui->Active(panel::tournament))) Say(Fill(Line::tournamentOpen, {}));
  if (rose(tournamentRunning_, director->tournamentActive)) Say(Fill(Line::tournamentRunning, {}));
  // The taps stop counting as the countdown bar nears its end: the gems are known.
  if (rose(timeUp_, director->tournamentActive && gems->CountdownOver())) {
    const int32_t won = gems->currentCurrency;
    Say(Fill(Line::timeUp, {std::to_string(won) + (won == 1 ? " gem" : " gems")}));
  }
  for (int k = 1; k <= 6; ++k) {
    const bool on = xp->BoostActive(k);
    if (on != boosts_[k - 1]) Say(Fill(on ? Line::boostOn : Line::boostOff, {FindBoost(k)->name}));
    boosts_[k - 1] = on;
  }
  // Kept aside because rose overwrites cooldown_, and the end of a burnout can only be told from
  // the old value.
  const bool wasCooldown = cooldown_;
  if (rose(cooldown_, power->cooldown))
    Say(Fill(Line::burnout, {power->countdownText ? power->countdownText->text : std::string()}));
  else if (wasCooldown && !power->cooldown)
    Say(Fill(Line::burnoutOver, {}));
  // rose stands first in the condition so that awayOffer_ is updated even when one of the texts is
  // missing.
  if (rose(awayOffer_, ui->Active(panel::offlineEarnings)) && ui->awayText && ui->rewardText)
    Say(Fill(Line::awayEarnings, {ui->awayText->text, ui->rewardText->text}));

  // Without a save store the status counts as ok, so nothing is said about saving.
  platform::ISaveStore* saves = scene().services.saves;
  const platform::SaveStatus status = saves ? saves->Status() : platform::SaveStatus::ok;
  if (status != saves_) Say(status == platform::SaveStatus::ok ? Fill(Line::savesWork, {}) : SaveNotice::Message(status));
  saves_ = status;
}
