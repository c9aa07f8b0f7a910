#pragma once
// The hold-power meter: bands, playback speed, burnout; and its needle.
#include "platform/components.h"
#include "platform/ui.h"

class PowerNeedle;

class PowerManager : public platform::Component {
 public:
  static PowerManager* instance;

  // Lists the fields tools read and set by name (performance_fields.cpp).
  static void Describe(platform::FieldVisitor<PowerManager>& v);

  bool cooldown = false;
  PowerNeedle* needle = nullptr;
  platform::GameObject* powerMeter = nullptr;
  bool canAnimationsFail = false;
  float cooldownTimer = 0;
  platform::GameObject* countdownDisplay = nullptr;
  platform::Text* countdownText = nullptr;

  // Seconds the needle must stay in the top band before the meter burns out.
  float burnoutHoldSeconds = 4;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Shows and resets the meter, or hides it.
  void EnablePowerMeter(bool activate);
  // Ends a cooldown.
  void ResetBurnout();
  // Burns the meter out: grey, failures armed, a 60-second cooldown shown.
  void ActivateCooldown();
  // Band value 0, 5, 10, 15, 20 or 25 of the needle's height.
  int GetMeterColorValue() const;
  // Playback speed of a band while holding.
  static float SpeedOfBand(int band);
  // Whether holding adds its bonus to the income now.
  bool CanAddHoldPower() const;
  // Whether the player holds the meter up now: a finger down, or with tap to toggle, since a tap
  // on the open view while playing (the next such tap, a burnout or the meter's end let go).
  bool Holding() const;

 private:
  void CountDownCooldown();
  // Tap to toggle: a tap on the open view starts or ends the hold.
  void TakeToggleTap();
  bool toggledOn = false;
  float topBandTime = 0;  // seconds the needle has spent in the top band while held
  platform::Color meterColor{1, 1, 1, 1}, needleColor{1, 1, 1, 1};  // restored after a cooldown
  bool greyed = false;  // the sprites show the burnt-out grey
};

class PowerNeedle : public platform::Component {
 public:
  platform::Transform* needleTransform = nullptr;  // its own transform
  void Awake() override;
  void Update() override;
};
