// The bundled player on a saved nanobot body, played from the shipped input
// script (assets/input/abilityrow.json): the HUD's ability row shows what the
// body grants ("TIDI-XRAY"); Time Dilation from its button slows the world to
// a quarter and back, the button running, cooling down for the used share and
// ready again; Xray Vision switches the camera hub's x-ray view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "body/AbilityButtons.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "world/camera/CameraPPManager.h"

namespace {

using namespace platform;
using game::AbilityButtons;

const std::string kScript = std::string(HC_SOURCE_ASSETS) + "/input/abilityrow.json";

class AbilityRowScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  AbilityRowScenarioTest() : GameSceneTest("hc-abilityrow-scenario") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    testing_scenarios::WriteNanobotPlayerSave();  // a saved game on a nanobot body
  }
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(2.5f);  // past the body's limb set-up
    player = GameObject::Find("MainPlayer");
    ASSERT_NE(player, nullptr);
    powerUps = player->GetComponent<game::PlayerPowerUps>();
    ASSERT_NE(powerUps, nullptr) << "the bundled player carries its ability runtime";
    GameObject* hudObject = game::OSD_toggleButtons::thisObject.get();
    ASSERT_NE(hudObject, nullptr);
    row = hudObject->GetComponent<game::OSD_toggleButtons>()->AbilityRow();
    ASSERT_NE(row, nullptr);
  }
  void runTo(float t) {
    while (Time::unscaledTime() - origin < t) engine->Frame();
  }
  Color colour(int i) const { return row->buttons[static_cast<size_t>(i)].activeImage->color; }

  GameObject* player = nullptr;
  game::PlayerPowerUps* powerUps = nullptr;
  AbilityButtons* row = nullptr;
  float origin = 0;
};

TEST_F(AbilityRowScenarioTest, TimeDilationAndXrayFromTheRowOfTheNanobotBody) {
  start();
  EXPECT_TRUE(powerUps->hasAbility);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(StartInputScript(kScript).ok);
  origin = Time::unscaledTime();

  // F12 twice: the console closes the readouts, which cover the row.
  runTo(0.9f);
  EXPECT_EQ(row->buttonNamesBuffer, "TIDI-XRAY") << "the nanobot set slows time, its head sees through walls";
  EXPECT_TRUE(row->isVisible);
  ASSERT_GE(row->buttons.size(), 3u);
  EXPECT_EQ(row->buttons[0].GetText(), "TIDI");
  EXPECT_EQ(row->buttons[1].GetText(), "XRAY");
  EXPECT_FALSE(row->buttons[2].tButton->gameObject().activeSelf()) << "only the granted abilities";
  EXPECT_FLOAT_EQ(row->buttons[0].activeDurationSec, 40);
  EXPECT_FLOAT_EQ(row->buttons[0].cooldownSec, 50);
  EXPECT_FLOAT_EQ(row->buttons[1].activeDurationSec, 120);
  EXPECT_FLOAT_EQ(row->buttons[1].cooldownSec, 30);
  EXPECT_EQ(colour(0), AbilityButtons::kReady);

  // The tap at 1 s: the world at a quarter, the player at full speed.
  runTo(1.3f);
  EXPECT_TRUE(powerUps->isTimeDilationOn);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(player->GetComponent<Animator>()->speed, 4) << "the player animates at full speed";
  EXPECT_FLOAT_EQ(player->GetComponent<game::ZK_PlayerControls>()->movementTimeScale, 4);
  EXPECT_EQ(colour(0), AbilityButtons::kRunning);
  runTo(3.9f);
  EXPECT_TRUE(powerUps->isTimeDilationOn) << "a 40 s run";

  // The second tap at 4 s ends it; 3 s of a 40 s run cool down for the same
  // share of 50 s.
  runTo(4.3f);
  EXPECT_FALSE(powerUps->isTimeDilationOn);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(player->GetComponent<Animator>()->speed, 1);
  EXPECT_EQ(colour(0), AbilityButtons::kCooling);

  // Xray Vision (taps at 5 and 6 s): the x-ray camera and its overlay,
  // rendering into the view's landscape texture.
  auto* hub = player->GetComponent<game::CameraPPManager>();
  ASSERT_NE(hub, nullptr);
  Camera* xray = hub->xRayCamera.get();
  GameObject* overlay = hub->xRayCameraUI.get();
  ASSERT_TRUE(xray && overlay);
  runTo(5.3f);
  EXPECT_TRUE(powerUps->isXrayEnabled);
  EXPECT_TRUE(xray->enabled());
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(colour(1), AbilityButtons::kRunning);
  Texture* view = RenderSystem::current().FindTexture("XrayViewTexture");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(xray->targetTexture(), view);
  EXPECT_EQ(view->width, view->height * std::max(Screen::width(), Screen::height()) /
                             std::min(Screen::width(), Screen::height()));
  runTo(6.3f);
  EXPECT_FALSE(powerUps->isXrayEnabled);
  EXPECT_FALSE(xray->enabled());
  EXPECT_FALSE(overlay->activeSelf());

  runTo(4.0f + 3.75f - 0.3f);
  EXPECT_EQ(colour(0), AbilityButtons::kCooling);
  runTo(4.1f + 3.75f + 0.3f);
  EXPECT_EQ(colour(0), AbilityButtons::kReady);

}

}  // namespace
