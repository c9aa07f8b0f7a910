#pragma once
// A whole game in the headless host on a fresh data folder, with the moves a player makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/host.h"
#include "interface/ui_manager.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/save_manager.h"
#include "services/local_services.h"

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    char pattern[] = "/tmp/tumble-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    options_.dataDir = dir_;
    options_.seed = 7;
    options_.culture = "en-US";
    options_.clockTicks = 638'396'640'000'000'000;  // 2024-01-01 00:00:00
    options_.utcOffsetTicks = 0;
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Starts (or restarts) the game on the same data folder and runs its first frame. A running game
  // is quit first and the device clock carries on from where it was.
  void Start() {
    if (host_ && !host_->quit()) {
      host_->Quit();
      options_.clockTicks = host_->scene().services.clock->NowLocalTicks();
    }
    host_.reset();
    host_ = std::make_unique<GameHost>(options_);
    host_->Frame(kFrame);
  }

  GameHost& host() { return *host_; }
  platform::Scene& scene() { return host_->scene(); }
  SaveGameData& data() { return *SaveManager::data; }
  UIManager& ui() { return *UIManager::instance; }

  void Frame(float dt = kFrame) { host_->Frame(dt); }
  // Runs frames of 1/60 s until `seconds` of real time pass.
  void Run(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) host_->Frame(kFrame);
  }
  // A click delivered as the UI toolkit would; fails the test when the object can't be clicked.
  void Click(const std::string& name) {
    platform::GameObject* o = scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(platform::Scene::IsClickable(o)) << name << " is not clickable";
    platform::Scene::Click(o);
    Frame();
  }
  // A click on an object whether or not its hit shape is on (for the dispatcher's own filters).
  void ClickAnyway(const std::string& name) {
    platform::GameObject* o = scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    platform::Scene::Click(o);
  }
  // The finger goes down (and stays down) in this frame.
  void Press() {
    scene().input.pointerDown = scene().input.pointerHeld = true;
    scene().input.touchesBegan = 1;
    Frame();
  }
  void Hold(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      scene().input.pointerHeld = true;
      Frame();
    }
  }
  void Release() {
    scene().input.pointerHeld = false;
    scene().input.pointerUp = true;
    Frame();
  }
  void Tap() {
    Press();
    Release();
  }
  // Picks the male gymnast, keeps the default skin and outfit, and confirms both steps.
  void ChooseGymnast() {
    platform::GameObject* model = scene().Find("Male_HP");
    ASSERT_NE(model, nullptr);
    model->GetComponent<platform::Collider>()->SetEnabled(false);
    ui().StartCoroutine(ui().SelectCharacter(&model->transform));
    Run(0.6);
    Click("Button_ConfirmSelection");
    Click("Button_ConfirmSelection");
  }
  // A chosen gymnast on the main screen, playing after the first touch.
  void StartPlaying() {
    ChooseGymnast();
    Tap();
  }

  HostOptions options_;

 private:
  std::string dir_;
  std::unique_ptr<GameHost> host_;
};

// A new game in which the male gymnast has been chosen; the one-off gem gift is disarmed so that
// long runs are not paused by it.
class ChosenGymnastFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
    ChooseGymnast();
    ui().canCountDown = false;
  }
};

