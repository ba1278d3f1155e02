// The vehicle readout's texts and bar, and the map marker of a used vehicle.
#include <gtest/gtest.h>

#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "state/GameDataScript.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleSaveState.h"
#include "vehicles/Vehicle_HUD.h"

namespace vehicles_test {
namespace {

using game::Vehicle_HUD;
using game::VehicleMapMarkerEnabler;

// Checks the vehicle readout in two layers, then the map marker. The text functions are tested on
// plain numbers without a scene; the component test wires real labels and a mask to a Vehicle_HUD
// and looks at what its setters write. The marker test gives one car a stored pose and the other
// none, and compares both just before and just after six seconds.
TEST(Vehicle_HUDText, SpeedAndBoostTexts) {
  EXPECT_EQ(Vehicle_HUD::SpeedText(7.6f), "[008]");
  EXPECT_EQ(Vehicle_HUD::SpeedText(0), "[000]");
  // Three digits are a minimum width, so a four-digit speed is shown in full.
  EXPECT_EQ(Vehicle_HUD::SpeedText(1000), "[1000]");
  EXPECT_EQ(Vehicle_HUD::BoostText(5, 10), "[|||||-----]");
  EXPECT_EQ(Vehicle_HUD::BoostText(0, 3), "[---]");
  // Counts outside the bar draw it full or empty instead of failing.
  EXPECT_EQ(Vehicle_HUD::BoostText(12, 10), "[||||||||||]");
  EXPECT_EQ(Vehicle_HUD::BoostText(-2, 4), "[----]");
  EXPECT_EQ(Vehicle_HUD::BoostText(1, -1), "[]");
}

class Vehicle_HUDTest : public VehicleTest {};

TEST_F(Vehicle_HUDTest, TheReadoutWritesItsLabelsAndMask) {
  GameObject& hud = engine.CreateObject("VehicleHUD");
  auto* h = hud.AddComponent<Vehicle_HUD>();
  h->speedText = engine.CreateObject("Speed", &hud.transform()).AddComponent<Text>();
  h->powerText = engine.CreateObject("Power", &hud.transform()).AddComponent<Text>();
  h->maskTransform = engine.CreateObject("Mask", &hud.transform()).AddComponent<RectTransform>();
  engine.Frame();
  // The mask's right edge runs from -245 at zero to 0 at full. After the first frame it stands at
  // -122.5, halfway.
  EXPECT_FLOAT_EQ(h->maskTransform->offsetMax().x, -122.5f);
  h->SetRPMvalue(0);
  EXPECT_FLOAT_EQ(h->maskTransform->offsetMax().x, -245);
  h->SetRPMvalue(1);
  EXPECT_FLOAT_EQ(h->maskTransform->offsetMax().x, 0);
  h->SetBoostPercentage(0.55f);
  // Of ten segments, 0.55 fills five: the part segment is dropped, not rounded up.
  EXPECT_EQ(h->powerText->text, "[|||||-----]");
  h->SetSpeedText(7.6f);
  EXPECT_EQ(h->speedText->text, "[008]");
}

TEST_F(Vehicle_HUDTest, TheMarkerShowsSixSecondsInOnlyForAVehicleWithASavedPose) {
  for (bool saved : {false, true}) {
    GameObject& car = Vehicle(saved ? "VEH_Used" : "VEH_New");
    auto* s = car.AddComponent<game::VehicleSaveState>();
    s->vehicleUID = car.name();
    // The pose is stored before time runs, so it is there when the save component and the marker
    // look for it.
    if (saved) game::GameDataScript::SaveObjTransform(car.name(), Vector3(1, 1, 1), Quaternion::identity());
    GameObject& marker = engine.CreateObject("Marker", &car.transform());
    marker.SetActive(false);
    car.AddComponent<VehicleMapMarkerEnabler>()->mapMarker = &marker;
    // 5.9 s and then 6.1 s enclose the six-second delay. The first check must find the marker
    // hidden for either car.
    engine.RunSeconds(5.9f);
    EXPECT_FALSE(marker.activeSelf());
    engine.RunSeconds(0.2f);
    EXPECT_EQ(marker.activeSelf(), saved) << car.name();
  }
}

}  // namespace
}  // namespace vehicles_test
