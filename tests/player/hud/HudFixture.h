// A small HUD in code: the manager on the root, the canvas with its mask under
// the input rig, the touch buttons the input map knows (aim, scope and crouch
// deliberately unmapped), four weapon slots, the crosshair set, the scope
// panel and the minimap panel, and a main camera with its crosshair sprite.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControls.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/GamePadMarkers.h"
#include "player/hud/MainCrosshair.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "support/GameTest.h"
#include "support/TestScene.h"

namespace testing_hud {

using testsupport::Json;
using testsupport::SceneObject;

// The toggle value goes straight into the TouchButton's settings. The tests read toggleState() on
// the aim button and the weapon slots, and these are made with true.
inline SceneObject Button(const std::string& name, bool toggle = false) {
  return SceneObject(name).With("RectTransform").With("Image").With("TouchButton", {{"toggle", toggle}});
}

// Takes a zero-based slot index but names the object from one, so Slot(3) is WeaponButton4 with
// Icon, HeavyIcon, Carry and Ammo, while Slot(0) is WeaponButton1 with Icon alone. The conditions
// on i must stay the same as in SlotRef, which points at these children by path.
inline SceneObject Slot(int i) {
  std::string n = "WeaponButton" + std::to_string(i + 1);
  SceneObject b = Button(n, true);
  b.With("TouchButtonColors");
  b.Child(SceneObject("Icon").With("Image"));
  // Only this slot has two icons: ToggleWeaponButtons(3, true) is expected to show the heavy one
  // in place of the plain one, and false the reverse.
  if (i == 3) b.Child(SceneObject("HeavyIcon").With("Image"));
  if (i > 0) b.Child(SceneObject("Carry").With("Image"));
  if (i >= 2) b.Child(SceneObject("Ammo").With("Text"));
  return b;
}

// Builds the manager's entry for the slot that Slot(i) makes. A component reference is the
// object's path, a '#' and the component type, so SlotRef(2) has
// "HUD/Rig/Canvas/WeaponButton3/Ammo#Text" as its ammoText. The buttonName is an input name, not a
// path: pressing "Weapon2" is what GetWeaponButtonClick(1) reports.
inline Json SlotRef(int i) {
  std::string p = "HUD/Rig/Canvas/WeaponButton" + std::to_string(i + 1);
  Json s = {{"button", p + "#TouchButton"},
            {"weaponImage1", p + "/Icon#Image"},
            {"spriteAnimator", p + "#TouchButtonColors"},
            {"buttonName", "Weapon" + std::to_string(i + 1)}};
  // Keys for parts a slot lacks are left out, so no reference names a child that Slot did not
  // create.
  if (i == 3) s["weaponImage2"] = p + "/HeavyIcon#Image";
  if (i > 0) s["subCarryImage"] = p + "/Carry#Image";
  if (i >= 2) s["ammoText"] = p + "/Ammo#Text";
  return s;
}

// Turns a name below the canvas into a component reference: C("P1Button/Label", "Text") gives
// "HUD/Rig/Canvas/P1Button/Label#Text". References to whole objects, such as scopePanel, have no
// '#' part and are written out in full further down.
inline std::string C(const std::string& name, const char* type = "TouchButton") {
  return "HUD/Rig/Canvas/" + name + "#" + type;
}

// Builds the canvas children first, then the manager's references to them as path strings. Nothing
// here ties the two together but the spelling, so renaming an object or changing the
// HUD/Rig/Canvas nesting means changing the references, C, SlotRef and the tests' own lookups too.
inline SceneObject HudScene() {
  SceneObject canvas("Canvas");
  canvas.With("Canvas").With("RectTransform").With("Mask");
  for (const char* n : {"WeaponCover", "InfoButton", "ShootButton1", "ShootButton2", "PauseButton",
                        "MarkerLeft", "MarkerRight", "CarExitButton", "CarAccelerate", "CarBrake",
                        "CarHandBrakeButton", "CarSteerLeft", "CarSteerRight"})
    canvas.Child(Button(n));
  for (const char* n : {"AimButton", "ScopeButton", "CrouchButton"}) canvas.Child(Button(n, true));
  // The Label children become p1Text to p3Text, where the tests read the action names of the
  // current mode.
  for (const char* n : {"P1Button", "P2Button", "P3Button"})
    canvas.Child(Button(n).Child(SceneObject("Label").With("Text")));
  for (int i = 0; i < 4; ++i) canvas.Child(Slot(i));
  canvas.Child(SceneObject("SteeringWheel").With("TouchSteeringWheel"));
  canvas.Child(SceneObject("CameraPad").With("TouchPad"));
  canvas.Child(SceneObject("Crosshairs")
                   .With("MainCrosshair", {{"crossHairTButton", C("Crosshairs/Gun")},
                                           {"crossHairMeleeTButton", C("Crosshairs/Melee")},
                                           {"crossHairVehicleTButton", C("Crosshairs/Vehicle")},
                                           {"gunCrossHairImage", C("Crosshairs/Gun", "Image")},
                                           {"scopeExtraCrosshair", C("Crosshairs/ScopeExtra", "Image")},
                                           {"crossHairAnimRect", C("Crosshairs/Anim", "RectTransform")}})
                   .Child(Button("Gun", true))
                   .Child(Button("Melee"))
                   .Child(Button("Vehicle", true))
                   .Child(SceneObject("ScopeExtra").With("Image"))
                   .Child(SceneObject("Anim").With("RectTransform", {{"sizeDelta", {100, 100}}})));
  // Starts opaque white, the colour the scope panel test expects again once a fade has been
  // cancelled.
  canvas.Child(SceneObject("ScopePanel").With("Image", {{"color", {1, 1, 1, 1}}}));
  canvas.Child(SceneObject("MiniMapPanel"));
  canvas.Child(SceneObject("AnalogStick"));
  canvas.Child(SceneObject("DigitalStick"));
  canvas.Child(SceneObject("VehicleHUD"));
  canvas.Child(SceneObject("FPS"));
  // Three entries, matching the three labels the d-pad test shows, so a step left from the first
  // button lands on index 2.
  canvas.Child(SceneObject("ObjectInfo").With("ActionButtons", {{"buttons", Json::array({
      Json{{"tButton", C("ObjectInfo/A0")}, {"tText", C("ObjectInfo/A0/Label", "Text")}},
      Json{{"tButton", C("ObjectInfo/A1")}, {"tText", C("ObjectInfo/A1/Label", "Text")}},
      Json{{"tButton", C("ObjectInfo/A2")}, {"tText", C("ObjectInfo/A2/Label", "Text")}}})}})
                   .Child(Button("A0", true).Child(SceneObject("Label").With("Text")))
                   .Child(Button("A1", true).Child(SceneObject("Label").With("Text")))
                   .Child(Button("A2", true).Child(SceneObject("Label").With("Text"))));

  // Array position is the slot index used throughout the tests (weaponButtons[i], weaponType), so
  // the order must stay 0 to 3.
  Json slots = Json::array();
  for (int i = 0; i < 4; ++i) slots.push_back(SlotRef(i));
  Json osd = {{"aimTButton", C("AimButton")},         {"scopeTButton", C("ScopeButton")},
              {"crouchTButton", C("CrouchButton")},   {"infoTButton", C("InfoButton")},
              {"weaponCoverTButton", C("WeaponCover")}, {"shootTButton1", C("ShootButton1")},
              {"shootTButton2", C("ShootButton2")},   {"p1TButton", C("P1Button")},
              {"p2TButton", C("P2Button")},           {"p3TButton", C("P3Button")},
              {"pauseTButton", C("PauseButton")},     {"objectMarkerLeftTButton", C("MarkerLeft")},
              {"objectMarkerRightTButton", C("MarkerRight")}, {"car_exitTButton", C("CarExitButton")},
              {"car_accelerateTButton", C("CarAccelerate")}, {"car_brakeTButton", C("CarBrake")},
              {"car_handBrakeTButton", C("CarHandBrakeButton")}, {"car_SteerLeftTButton", C("CarSteerLeft")},
              {"car_SteerRightTButton", C("CarSteerRight")}, {"car_steeringWheel", C("SteeringWheel", "TouchSteeringWheel")},
              {"cameraTrackPad", C("CameraPad", "TouchPad")},
              {"p1Text", C("P1Button/Label", "Text")}, {"p2Text", C("P2Button/Label", "Text")},
              {"p3Text", C("P3Button/Label", "Text")}, {"weaponButtons", slots},
              {"analogStickRegion", "HUD/Rig/Canvas/AnalogStick"}, {"digitalStickRegion", "HUD/Rig/Canvas/DigitalStick"},
              {"scopePanel", "HUD/Rig/Canvas/ScopePanel"}, {"miniMapPanel", "HUD/Rig/Canvas/MiniMapPanel"},
              {"hudPanel", "HUD/Rig/Canvas/FPS"}, {"vehicleHUD", "HUD/Rig/Canvas/VehicleHUD"},
              {"objectInfoDisplay", "HUD/Rig/Canvas/ObjectInfo"},
              {"parentCanvas", "HUD/Rig/Canvas#Canvas"}, {"mainCrosshair", C("Crosshairs", "MainCrosshair")},
              {"mainCamera", "Cam#Camera"}};
  return SceneObject("HUD").With("OSD_toggleButtons", osd).With("GamePadMarkers").Child(
      SceneObject("Rig").With("InputRig").Child(canvas));
}

// Each test gets its own engine and a freshly loaded scene, so no test depends on what another did
// to the HUD.
class HudTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    engine = std::make_unique<platform::Engine>();
    platform::LoadResult r = testsupport::LoadObjects(
        {SceneObject("Cam").At(0, 0, -10).With("Camera").Child(SceneObject("Cross").At(0, 0, 5).With("SpriteRenderer")),
         HudScene()},
        "hud");
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so tests can use hud
    // without checking it.
    ASSERT_TRUE(r.ok) << r.error;
    hud = platform::GameObject::Find("HUD")->GetComponent<game::OSD_toggleButtons>();
    ASSERT_NE(hud, nullptr);
    // Test bodies start with one frame already run.
    frame();
  }
  void TearDown() override { engine.reset(); }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  static platform::InputSystem& input() { return platform::InputSystem::current(); }
  // Accepts a path below the canvas as well as a plain name. The result is dereferenced unchecked,
  // so the object must exist and carry a TouchButton. Hidden buttons can be looked up too, which
  // is how tests see isVisible() turn false.
  platform::TouchButton& button(const std::string& name) const {
    return *platform::GameObject::Find("HUD/Rig/Canvas/" + name)->GetComponent<platform::TouchButton>();
  }
  // A named button pressed for exactly one frame, at the next frame.
  void tap(const std::string& name) {
    input().PressButton(name);
    input().ReleaseButton(name);
  }
  // A named button down on this frame and up on the next, both run.
  void press(const std::string& name) {
    input().PressButton(name);
    frame();
    input().ReleaseButton(name);
    frame();
  }
  // Works by toggling, so call it on foot with aim off; a second tap would switch aim off again.
  // The two frames take in the press, which flips the button, and the release. The assertion
  // leaves only this helper, not the calling test.
  void aimOn() {
    tap("Aim");
    frame(2);
    ASSERT_TRUE(hud->isAiming);
  }

  std::unique_ptr<platform::Engine> engine;
  // Not owned: the component belongs to the loaded scene, so the pointer is good only until
  // TearDown.
  game::OSD_toggleButtons* hud = nullptr;
};

}  // namespace testing_hud
