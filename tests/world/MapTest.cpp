// The maps: the clock and temperature readouts, the swap between minimap and
// full map, the full map's texture width, zoom, pan and reset glide, and the
// minimap helpers (follow, heading, robot markers, locked rotation).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "enemies/AI_MainControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "player/hud/OSD_toggleButtons.h"
#include "world/DayNightCycle.h"
#include "world/WorldFixture.h"
#include "world/map/FullMapManager.h"
#include "world/map/MapFollowers.h"
#include "world/map/MapReadouts.h"
#include "world/map/MiniMapManager.h"

namespace {

using namespace platform;
using namespace game;

// Checks the map code in two ways: the text, colour and size helpers are called directly with
// fixed values, and the rest is run in small scenes built from JSON. The scene tests share one
// pattern. They set an input axis, a button or a field, let the engine run some frames, then read
// the result back from cameras, texts and sprites. Input, screen size and the day cycle are
// global, so the fixture prepares them before the scene is loaded, and the tests put an axis back
// to zero before they try the next one.
TEST(MapReadoutsTest, ClockAndTemperatureTexts) {
  struct Clock {
    // Minutes are cut, not rounded: 23.99 h is 23 h and 59.4 min, which gives 23:59 and not 24:00.
    // A full 24 wraps round to 00:00.
    float hours;
    const char* text;
  } clocks[] = {{6, "06:00"}, {0, "00:00"}, {13.5f, "13:30"}, {23.99f, "23:59"}, {24, "00:00"}, {7.25f, "07:15"}};
  for (const Clock& c : clocks) EXPECT_EQ(map::ClockText(c.hours), c.text) << c.hours;

  // The rows sit on both sides of the colour limits: below 0 is freezing, 0 to 40 mild, 41 to 90
  // warm, 91 hot. The text is rounded but the colour comes from the raw value, so -0.3 reads "0C",
  // without a minus sign, and still has the freezing colour.
  struct Temp {
    float celsius;
    const char* text;
    Color colour;
  } temps[] = {{-1, "-1C", map::kFreezing}, {0, "0C", map::kMild},   {40, "40C", map::kMild},
               {41, "41C", map::kWarm},     {90, "90C", map::kWarm}, {91, "91C", map::kHot},
               {-0.3f, "0C", map::kFreezing}, {12.6f, "13C", map::kMild}};
  for (const Temp& t : temps) {
    EXPECT_EQ(map::TemperatureText(t.celsius), t.text) << t.celsius;
    EXPECT_EQ(map::TemperatureColor(t.celsius), t.colour) << t.celsius;
  }
}

TEST(FullMapViewPortTest, TheTextureIsAsWideAsTheScreenShape) {
  // The width is the texture height times the long screen side over the short one: 1080 * 1920 /
  // 1080 = 1920. Taking long over short is what makes the turned screen give the same width.
  EXPECT_EQ(FullMapManager::ViewPortWidth(1080, 1920, 1080), 1920);
  EXPECT_EQ(FullMapManager::ViewPortWidth(1080, 1080, 1920), 1920) << "portrait gives the same";
  EXPECT_EQ(FullMapManager::ViewPortWidth(1080, 2400, 1080), 2400);
  // Huge screen settings must not wrap round.
  EXPECT_EQ(FullMapManager::ViewPortWidth(1080, INT_MAX, 1080), INT_MAX);
  // 1080 * 2000000000 does not fit in 32 bits, though the quotient, 2160, does. The product
  // therefore needs a wider type before the division.
  EXPECT_EQ(FullMapManager::ViewPortWidth(1080, 2000000000, 1000000000), 2160);
  EXPECT_EQ(FullMapManager::ViewPortWidth(1080, 0, 1080), 1080) << "no screen: a square";
  // The pan factor grows in a straight line with the camera size, 0.025 for each unit: 1 at 50, 1
  // - 10 * 0.025 = 0.75 at 40, and 1 + 100 * 0.025 = 3.5 at 150. The sizes 40 and 150 are also the
  // zoom limits tested below.
  EXPECT_FLOAT_EQ(FullMapManager::PanFactor(40), 0.75f);
  EXPECT_FLOAT_EQ(FullMapManager::PanFactor(50), 1);
  EXPECT_FLOAT_EQ(FullMapManager::PanFactor(150), 3.5f);
}

// The full map panel starts inactive, as it does before the first swap. References are written as
// an object path, with "#Type" added where a component is meant, so renaming an object here means
// changing the paths that name it.
constexpr const char* kMapScene = R"({"objects": [
  {"name": "Full Map Camera", "position": [0, 300, 0], "components": [{"type": "Camera", "orthographic": true}]},
  {"name": "HUD", "components": [{"type": "OSD_toggleButtons"}], "children": [
    {"name": "MapButton", "components": [{"type": "TouchButton"}]},
    {"name": "MiniMapPanel", "components": [
      {"type": "MiniMapManager", "fullMapPanel": "HUD/FullMapPanel", "miniMapButton": "HUD/MapButton#TouchButton",
       "currentTimeText": "HUD/MiniMapPanel/Clock#Text", "temperatureText": "HUD/MiniMapPanel/Temp#Text"}],
     "children": [{"name": "Clock", "components": [{"type": "Text"}]}, {"name": "Temp", "components": [{"type": "Text"}]}]},
    {"name": "FullMapPanel", "active": false, "components": [
      {"type": "FullMapManager", "viewPortTexture1080": "FullMapView", "fullMapRawImage": "HUD/FullMapPanel/View#RawImage",
       "screenButtons": "HUD#OSD_toggleButtons", "currentTimeText": "HUD/FullMapPanel/Clock#Text"}],
     "children": [{"name": "View", "components": [{"type": "RawImage"}]}, {"name": "Clock", "components": [{"type": "Text"}]}]}]}
]})";

class MapTest : public testing_world::WorldTest {
 protected:
  // The order matters: the texture, the screen size and the day cycle have to exist before the
  // scene whose components use them. The closing frame lets the new components start before a test
  // touches them.
  void SetUp() override {
    WorldTest::SetUp();
    // Square on purpose, so that the 1920 width seen after opening the map can only come from the
    // full map's own sizing.
    RenderSystem::current().AddTexture("FullMapView", 1080, 1080);
    Screen::SetResolution(1920, 1080);
    ASSERT_NE(loadCycle(), nullptr);
    LoadResult r = LoadSceneText(kMapScene, "map");
    ASSERT_TRUE(r.ok) << r.error;
    engine->Frame();
    mini = GameObject::Find("HUD/MiniMapPanel")->GetComponent<MiniMapManager>();
  }
  Camera& mapCamera() { return *GameObject::Find("Full Map Camera")->GetComponent<Camera>(); }
  // Gives null while the panel is closed, so tests also use it to tell whether the full map is
  // open.
  FullMapManager* full() {
    GameObject* p = GameObject::Find("HUD/FullMapPanel");
    return p ? p->GetComponent<FullMapManager>() : nullptr;
  }
  InputSystem& input() { return InputSystem::current(); }
  // Looked up once and kept, because the minimap's own panel is switched off during the swap and
  // the tests still have to call its manager then.
  MiniMapManager* mini = nullptr;
};

TEST_F(MapTest, TheMinimapShowsTheClockAndTheTemperature) {
  DayNightCycle::instance->setEnabled(false);  // holds the clock and the temperature
  DayNightCycle::instance->timeOfDay = 6;
  DayNightCycle::instance->ambientTemperature = 91;
  // The readouts are written during a frame, so the values set above reach the texts only after
  // this one.
  engine->Frame();
  EXPECT_EQ(GameObject::Find("HUD/MiniMapPanel/Clock")->GetComponent<Text>()->text, "06:00");
  auto* temp = GameObject::Find("HUD/MiniMapPanel/Temp")->GetComponent<Text>();
  EXPECT_EQ(temp->text, "91C");
  EXPECT_EQ(temp->color, map::kHot);
}

TEST_F(MapTest, TheSwapAndTheButtonComingBack) {
  TouchButton* button = GameObject::Find("HUD/MapButton")->GetComponent<TouchButton>();
  // The second argument is the wait in seconds before the map button returns, which matters on
  // closing. The swap itself happens within the call: the checks up to the scale run without a
  // frame in between.
  mini->ShowFullMap(true, 0);
  EXPECT_TRUE(mini->isFullMapOn);
  EXPECT_FALSE(mini->gameObject().activeSelf());
  ASSERT_NE(full(), nullptr);
  EXPECT_FALSE(button->isVisible());
  // The panel opens from half width and no height and has grown to full size within 0.35 s.
  EXPECT_EQ(full()->transform().localScale(), Vector3(0.5f, 0, 1));
  engine->RunSeconds(0.35f);
  EXPECT_EQ(full()->transform().localScale(), Vector3::one());
  // The view port: a 1080-high texture as wide as the 16:9 screen, shown and rendered into.
  Texture* tex = RenderSystem::current().FindTexture("FullMapView");
  EXPECT_EQ(tex->width, 1920);
  EXPECT_EQ(mapCamera().targetTexture(), tex);
  EXPECT_EQ(GameObject::Find("HUD/FullMapPanel/View")->GetComponent<RawImage>()->texture(), tex);
  EXPECT_FLOAT_EQ(mapCamera().orthographicSize, 73);

  // With a wait of 0.8 s the button is still hidden after 0.7 s and back after 0.7 + 0.2 = 0.9 s.
  mini->ShowFullMap(false, 0.8f);
  EXPECT_FALSE(mini->isFullMapOn);
  EXPECT_EQ(full(), nullptr);
  engine->RunSeconds(0.7f);
  EXPECT_FALSE(button->isVisible());
  engine->RunSeconds(0.2f);
  EXPECT_TRUE(button->isVisible());
}

TEST_F(MapTest, ZoomAndPanStayWithinTheirLimits) {
  mini->ShowFullMap(true, 0);
  Camera& cam = mapCamera();
  input().SetAxis("MapPinchZoom", 1);
  // Going from 73 to 40 takes 33 units; the frames beyond that push against the lower limit, which
  // has to hold exactly.
  for (int i = 0; i < 10; ++i) engine->Frame();
  EXPECT_FLOAT_EQ(cam.orthographicSize, 40);
  input().SetAxis("MapPinchZoom", 0);
  input().SetAxis("Vertical", -1);  // the stick zooms when there is no pinch
  for (int i = 0; i < 30; ++i) engine->Frame();
  EXPECT_FLOAT_EQ(cam.orthographicSize, 150);
  input().SetAxis("Vertical", 0);

  // Starting from zero makes the position after one frame equal to a single pan step. The size is
  // still 150, so the step is 3.5, and it goes against the axis.
  cam.transform().setLocalPosition(Vector3::zero());
  input().SetAxis("Mouse X", 1);
  engine->Frame();
  EXPECT_NEAR(cam.transform().localPosition().x, -3.5f, 1e-4f);
  input().SetAxis("Mouse X", 0);
  input().ConnectGamepad("pad", "Xbox");
  // The HUD notices the gamepad during a frame. Without this one the pan below would still use the
  // mouse rule.
  engine->Frame();
  ASSERT_TRUE(GameObject::Find("HUD")->GetComponent<OSD_toggleButtons>()->hasGamePad);
  cam.transform().setLocalPosition(Vector3::zero());
  input().SetAxis("Mouse Y", 1);
  engine->Frame();
  EXPECT_NEAR(cam.transform().localPosition().y, 3 * 3.5f, 1e-4f) << "a gamepad pans reversed and three times faster";
  input().SetAxis("Mouse Y", 0);
}

TEST_F(MapTest, HoldingResetGlidesHomeOnceAndP1OnlyLogs) {
  mini->ShowFullMap(true, 0);
  Camera& cam = mapCamera();
  cam.orthographicSize = 120;
  cam.transform().setLocalPosition({30, -20, 0});
  input().PressButton("P2");
  engine->Frame();
  // Counted after the frame that starts the glide. A glide started anew on the held frames would
  // raise the number.
  const int tweens = Tween::Count();
  for (int i = 0; i < 10; ++i) engine->Frame();
  EXPECT_EQ(Tween::Count(), tweens) << "holding the button keeps one glide";
  input().ReleaseButton("P2");
  engine->RunSeconds(1.1f);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 73);
  EXPECT_EQ(cam.transform().localPosition(), Vector3::zero());

  // Emptied first, so that the message found below comes from this press.
  Log::Clear();
  input().PressButton("P1");
  engine->Frame();
  engine->Frame();
  input().ReleaseButton("P1");
  EXPECT_TRUE(Log::Contains("Add Map PIN"));
}

// The robot's brain is disabled so that its state stays what the test sets. "Lone" has no position
// to follow, and "Locked" locks the x axis alone.
constexpr const char* kMarkerScene = R"({"objects": [
  {"name": "Robot", "components": [{"type": "AI_MainControl", "enabled": false}], "children": [
    {"name": "Marker", "components": [{"type": "SpriteRenderer"},
      {"type": "MapMarkerLookTop", "followPosition": "Robot/Head", "sprite": "Robot/Marker#SpriteRenderer"}]},
    {"name": "Head", "position": [1, 2, 3]}]},
  {"name": "Lone", "components": [{"type": "SpriteRenderer"},
      {"type": "MapMarkerLookTop", "sprite": "Lone#SpriteRenderer"}]},
  {"name": "Target", "position": [5, 0, 7]},
  {"name": "Follower", "position": [0, 50, 0], "components": [{"type": "MiniMapFollow", "objectTofollow": "Target"}]},
  {"name": "Locked", "components": [{"type": "LockLocalRotation", "lockRotation": [45, 0, 0], "lockX": true}]}
]})";

TEST_F(MapTest, MarkersShowWhileTheirRobotIsAlert) {
  LoadResult r = LoadSceneText(kMarkerScene, "markers");
  ASSERT_TRUE(r.ok) << r.error;
  engine->Frame();
  auto* brain = GameObject::Find("Robot")->GetComponent<AI_MainControl>();
  auto* sprite = GameObject::Find("Robot/Marker")->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(GameObject::Find("Lone")->GetComponent<SpriteRenderer>()->enabled()) << "no position to follow";
  EXPECT_TRUE(sprite->enabled()) << "the warm-up keeps the state it was made with";
  EXPECT_EQ(GameObject::Find("Robot/Marker")->transform().position(), Vector3(1, 2, 3));
  brain->aiState = AI_State::Patroling;
  // Runs past the warm-up, during which a change of state does not reach the sprite. From here on
  // one frame is enough.
  engine->RunSeconds(2.1f);
  EXPECT_FALSE(sprite->enabled());
  for (AI_State s : {AI_State::Alert, AI_State::InPursuit, AI_State::WarMode}) {
    brain->aiState = s;
    engine->Frame();
    EXPECT_TRUE(sprite->enabled()) << static_cast<int>(s);
  }
  brain->aiState = AI_State::Idle;
  engine->Frame();
  EXPECT_FALSE(sprite->enabled());

  // The follower takes x and z from its target and keeps its own height: (5, 0, 7) and height 50
  // give (5, 50, 7).
  EXPECT_EQ(GameObject::Find("Follower")->transform().position(), Vector3(5, 50, 7));
  Transform& locked = GameObject::Find("Locked")->transform();
  // Only x is locked, so 10 goes back to 45 while the 30 on y stays.
  locked.setLocalEulerAngles({10, 30, 0});
  engine->Frame();
  EXPECT_NEAR(locked.localEulerAngles().x, 45, 1e-2f);
  EXPECT_NEAR(locked.localEulerAngles().y, 30, 1e-2f);
}

}  // namespace
