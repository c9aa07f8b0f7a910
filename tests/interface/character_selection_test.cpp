// Character selection: the pick, the previews and the two-step confirmation.
#include <gtest/gtest.h>

#include "performance/game_scene_manager.h"
#include "record/save_manager.h"
#include "support/game_fixture.h"

namespace {

// Plays the selection through from a fresh start, where player 0 means that nobody is chosen.
// SelectCharacter runs as a coroutine: it hides the other model at once, and sets the player
// number, 1 for the male and 2 for the female, only once the chosen model has moved into place.
// The first confirmation then stores the skin and opens the outfit picker; the second stores the
// outfit and starts the game. Time has to be run between these steps.
class CharacterSelectionTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
  }
  // Material 0 of this renderer carries the skin, as its _Metallic value, and material 1 the
  // outfit colour.
  platform::Renderer& Model(const char* name) {
    return *scene().Find(name)->GetComponentInChildren<platform::Renderer>();
  }
};

TEST_F(CharacterSelectionTest, ANewPlayerStartsOnTheSelectionAndSavesNothing) {
  EXPECT_EQ(data().player, 0);
  EXPECT_TRUE(ui().Active(panel::characterSelection));
  EXPECT_FALSE(ui().Active(panel::topBar));
  Run(2);
  // Quitting while player is still 0 must not leave a save file behind.
  host().Quit();
  EXPECT_FALSE(host().saves().Exists("Data"));
}

TEST_F(CharacterSelectionTest, PickingTheFemaleModelHidesTheOtherAndAsksForTheSkin) {
  platform::GameObject* female = scene().Find("Female_HP");
  platform::GameObject* male = scene().Find("Male_HP");
  female->GetComponent<platform::Collider>()->SetEnabled(false);
  ui().StartCoroutine(ui().SelectCharacter(&female->transform));
  Frame();
  EXPECT_FALSE(male->activeSelf());
  // One frame in, the other model is gone but the choice is not yet recorded.
  EXPECT_EQ(data().player, 0);
  Run(0.55);
  EXPECT_EQ(data().player, 2);
  EXPECT_NEAR(female->transform.localPosition.x, 0.f, 1e-3f);
  EXPECT_TRUE(ui().characterSelectAssets[char_select_asset::skinSlider]->activeSelf());
  EXPECT_EQ(ui().characterSelectAssets[char_select_asset::title]->GetComponentInChildren<platform::Text>()->text, 
            "Select Skin Color");

  // Skin values are clamped to the range 0 to 0.7, so 0.9 becomes 0.7 and -0.2 becomes 0.
  ui().SetSkinColor(0.9f);
  EXPECT_FLOAT_EQ(Model("Female_HP").materials[0].GetFloat("_Metallic"), 0.7f);
  ui().SetSkinColor(-0.2f);
  EXPECT_FLOAT_EQ(Model("Female_HP").materials[0].GetFloat("_Metallic"), 0.f);
  ui().SetSkinColor(0.3f);
  ui().SetOutfitColor({1, 0, 0.5f, 1});
  EXPECT_EQ(Model("Female_HP").materials[1].color, platform::Color(1, 0, 0.5f, 1));
  // Changing the outfit leaves the skin at the 0.3 set before it.
  EXPECT_FLOAT_EQ(Model("Female_HP").materials[0].GetFloat("_Metallic"), 0.3f);
}

TEST_F(CharacterSelectionTest, TwoConfirmationsStoreTheLookSaveAndStartTheGame) {
  platform::GameObject* male = scene().Find("Male_HP");
  male->GetComponent<platform::Collider>()->SetEnabled(false);
  ui().StartCoroutine(ui().SelectCharacter(&male->transform));
  // Waits out the move, so that the skin slider is in use before it is set.
  Run(0.6);
  ui().characterSelectAssets[char_select_asset::skinSlider]->GetComponentInChildren<platform::Slider>()->SetValue(0.9f);
  Click("Button_ConfirmSelection");
  EXPECT_FLOAT_EQ(data().skinColor, 0.7f);
  EXPECT_FALSE(ui().characterSelectAssets[char_select_asset::skinSlider]->activeSelf());
  EXPECT_TRUE(ui().characterSelectAssets[char_select_asset::outfitPicker]->activeSelf());
  EXPECT_EQ(ui().characterSelectAssets[char_select_asset::title]->GetComponentInChildren<platform::Text>()->text, 
            "Select Outfit Color");
  ui().characterSelectAssets[char_select_asset::outfitPicker]->GetComponentInChildren<platform::ColorPicker>()->SetColor(
      {0.2f, 0.4f, 0.9f, 1});
  Click("Button_ConfirmSelection");
  EXPECT_EQ(data().outfitColor, platform::Color(0.2f, 0.4f, 0.9f, 1));
  EXPECT_FALSE(ui().Active(panel::characterSelection));
  EXPECT_TRUE(ui().Active(panel::topBar));
  EXPECT_TRUE(ui().Active(panel::upgrades));
  EXPECT_TRUE(ui().canCountDown);
  EXPECT_EQ(ui().rewardTimer, 60.f);
  EXPECT_EQ(GameSceneManager::instance->gameState, GameState::idle);
  EXPECT_TRUE(ui().tutorialAssets[tutorial_asset::firstUpgrade]->activeSelf());
  // Flushing first makes sure that a pending save has reached storage before the file is looked
  // for.
  host().saves().Flush();
  EXPECT_TRUE(host().saves().Exists("Data"));
  // A second start reads the stored choice and goes past the selection.
  Start();
  EXPECT_EQ(data().player, 1);
  EXPECT_FLOAT_EQ(data().skinColor, 0.7f);
  EXPECT_FALSE(ui().Active(panel::characterSelection));
}

}  // namespace
