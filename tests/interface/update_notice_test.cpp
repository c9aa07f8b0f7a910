// The notice that a new version is ready: hidden until the backend has one waiting, then its
// button asks for it.
#include "interface/update_notice.h"

#include <gtest/gtest.h>

#include "platform/reference_resolution.h"
#include "support/game_fixture.h"

namespace {

class UpdateNoticeTest : public ChosenGymnastFixture {
 protected:
  bool Shown() { return scene().Find("UpdateNotice_Card")->activeInHierarchy(); }
};

TEST_F(UpdateNoticeTest, ShowsOnceANewVersionWaitsAndItsButtonAsksForIt) {
  Run(0.5);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(platform::Scene::IsClickable(scene().Find("Button_Update")));

  host().app().newVersionReady = true;
  Frame();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(scene().Find("UpdateNotice_Label")->GetComponent<platform::Text>()->text, "A new version is ready");
  EXPECT_FALSE(host().app().newVersionRequested);
  Click("Button_Update");
  EXPECT_TRUE(host().app().newVersionRequested);
}

TEST_F(UpdateNoticeTest, ItsButtonTakesTheTouchOverAnOpenPanel) {
  Click("Button_Settings");  // the gear's card covers the screen
  host().app().newVersionReady = true;
  Frame();
  platform::GameObject* button = scene().Find("Button_Update");
  const platform::Vec2 bottomLeft = platform::Vec2(platform::kReferenceWidth, platform::kReferenceHeight) * 0.5f;
  EXPECT_EQ(scene().HitTestUI(platform::Scene::CanvasPosition(button) + bottomLeft), button);
}

}  // namespace
