// Touch controls, gamepads with profiles, and the shipped input map.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputRig.h"
#include "platform/input/TouchButtonColors.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Graphics.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Scripted touches, pad controls and keys are staged on InputSystem, carried through by
// engine.Frame(), and then checked twice: on the control component itself and through the named
// Input queries that game code uses. The order matters, because a staged press shows up as an edge
// in the frame that follows and has turned into plain held state one frame later. The shipped map
// links control names such as "ShootButton1" to input names such as "Attack1". The closing tests
// leave the frame loop and check the input map: the names it knows, and the errors it gives for
// bad text.
class TouchTest : public testsupport::EngineTest {
 protected:
  static InputSystem& input() { return InputSystem::current(); }
  template <class T>
  T& make(const std::string& name) {
    return *engine.CreateObject(name).AddComponent<T>();
  }
  // GoogleTest builds a new fixture object for each TEST_F, so each of these tests runs on an
  // Engine of its own.
  Engine engine;
};

TEST_F(TouchTest, ButtonReportsPressEdgesAndFeedsItsMappedName) {
  auto& shoot = make<TouchButton>("ShootButton1");  // mapped to "Attack1" in the shipped map
  input().PressTouch("ShootButton1");
  engine.Frame();
  EXPECT_TRUE(shoot.pressed());
  EXPECT_TRUE(shoot.justPressed());
  EXPECT_TRUE(Input::GetButtonDown("Attack1"));
  // No new input is staged before this frame, so the touch is still held but its press edge is
  // over.
  engine.Frame();
  EXPECT_TRUE(shoot.pressed());
  EXPECT_FALSE(shoot.justPressed());
  input().ReleaseTouch("ShootButton1");
  engine.Frame();
  EXPECT_TRUE(shoot.justReleased());
  EXPECT_TRUE(Input::GetButtonUp("Attack1"));
}

TEST_F(TouchTest, HiddenDisplayOnlyAndInactiveControlsTakeNoPress) {
  auto& b = make<TouchButton>("B");
  // The object is called "B", so the touch below can only reach the button through this control
  // name.
  b.controlName = "P1Button";
  b.Hide(false);
  EXPECT_FALSE(b.isVisible());
  EXPECT_FALSE(b.lastChangeAnimated());
  input().PressTouch("P1Button");
  engine.Frame();
  EXPECT_FALSE(b.pressed());
  EXPECT_FALSE(Input::GetButton("P1"));
  // The touch staged while the button was hidden has not been released. Showing the button lets
  // that held touch in, and it counts as a fresh press in the next frame.
  b.Show();
  engine.Frame();
  EXPECT_TRUE(b.justPressed());
  // Turning display-only under a held touch ends the press, with a normal release edge in the next
  // frame.
  b.displayOnly = true;
  engine.Frame();
  EXPECT_TRUE(b.justReleased());
  b.displayOnly = false;
  b.gameObject().SetActive(false);
  engine.Frame();
  EXPECT_FALSE(b.pressed());
  // Show() was the last visibility change, so this toggle hides the button. It works although the
  // object is inactive.
  b.ToggleVisible();
  EXPECT_FALSE(b.isVisible());
}

// The toggle rule: only a touch (or a Retoggle made for the player) reports a
// toggle and presses the names mapped onto the button; code sets are silent.
TEST_F(TouchTest, ToggleStatePathsAndWhatEachReports) {
  // One row per way of changing the toggle. The state field is what toggleState() must read
  // afterwards, and nameDown stands for the whole tap on "Weapon3": down in the first frame, up in
  // the second.
  struct Case {
    const char* path;
    bool startOn, hidden;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer. A row that needs more context has to get it through the two parameters.
    void (*act)(TouchButton&, InputSystem&);
    bool state, justToggled, justUntoggled, nameDown;
  };
  const Case cases[] = {
      {"code sets on", false, false, [](TouchButton& b, InputSystem&) { b.setToggleState(true); },
       true, false, false, false},
      {"code sets off", true, false, [](TouchButton& b, InputSystem&) { b.setToggleState(false); },
       false, false, false, false},
      {"code flips", false, false, [](TouchButton& b, InputSystem&) { b.Toggle(); }, true, false, false, false},
      {"re-toggle of the selected slot: off, then on", true, false,
       [](TouchButton& b, InputSystem&) {
         // Off and on again within one frame ends where it began, and neither step may show up as
         // an edge.
         b.setToggleState(false);
         b.setToggleState(true);
       },
       true, false, false, false},
      {"touch toggles on", false, false,
       [](TouchButton&, InputSystem& in) {
         // Press and release are both staged before a single frame runs, and the tap must still be
         // noticed.
         in.PressTouch("WeaponButton3");
         in.ReleaseTouch("WeaponButton3");
       },
       true, true, false, true},
      {"second touch toggles off", true, false,
       [](TouchButton&, InputSystem& in) {
         in.PressTouch("WeaponButton3");
         in.ReleaseTouch("WeaponButton3");
       },
       false, false, true, true},
      {"d-pad re-selects: Retoggle", true, false, [](TouchButton& b, InputSystem&) { b.Retoggle(); },
       true, true, false, true},
      {"d-pad selects a hidden slot", false, true, [](TouchButton& b, InputSystem&) { b.Retoggle(); },
       true, true, false, true},
  };
  auto& slot = make<TouchButton>("WeaponButton3");  // mapped to "Weapon3" in the shipped map
  slot.toggle = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // All rows share one button, so each row sets both toggle state and visibility instead of
    // relying on what the previous row left.
    slot.setToggleState(c.startOn);
    if (c.hidden) slot.Hide(false);
    else slot.Show(false);
    // Setting the start state is itself a code change. These frames let it settle, along with any
    // edge from the previous row, before the action under test.
    engine.RunFrames(2);
    // The row's text decides this: "touch toggles on" and "second touch toggles off" match,
    // "re-toggle of the selected slot" does not. A new touch row must contain the word "touch", or
    // it is held to the immediate read-back below.
    const bool touched = std::string(c.path).find("touch") != std::string::npos;
    c.act(slot, input());
    if (!touched) {
      EXPECT_EQ(slot.toggleState(), c.state) << "code changes read back at once";
    }
    engine.Frame();
    EXPECT_EQ(slot.toggleState(), c.state);
    EXPECT_EQ(slot.justToggled(), c.justToggled);
    EXPECT_EQ(slot.justUntoggled(), c.justUntoggled);
    EXPECT_EQ(Input::GetButtonDown("Weapon3"), c.nameDown);
    // One more frame with nothing staged: the toggle edges must be gone, and the name must come up
    // exactly in the rows where it went down.
    engine.Frame();
    EXPECT_FALSE(slot.justToggled());
    EXPECT_FALSE(slot.justUntoggled());
    EXPECT_EQ(Input::GetButtonUp("Weapon3"), c.nameDown) << "a tap: released the frame after";
  }
}

// A radio group that selects by code whatever the player toggles on (the
// special-move buttons, the weapon slots) sees each touch or Retoggle once: its
// own code selection never comes back to it as a toggle.
class RadioGroup : public Component {
  HC_COMPONENT(RadioGroup, Component)
  std::vector<TouchButton*> buttons;
  // Holds only the indices heard through justToggled(). select() does not add to it, so an echo of
  // the group's own selection would show as an extra entry.
  std::vector<int> selections;
  void select(int index) {
    // The chosen button is switched off here as well and back on below. This relies on
    // setToggleState() being silent; otherwise each selection would look like a new toggle.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setToggleState(false);
    buttons[static_cast<size_t>(index)]->setToggleState(true);
  }
  // Takes the first button that reports a toggle, logs it and selects it, then leaves the loop
  // because select() has just rewritten the state of the whole group.
  void LateUpdate() override {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->justToggled()) {
        selections.push_back(static_cast<int>(i));
        select(static_cast<int>(i));
        break;
      }
  }
};
HC_REGISTER_COMPONENT(RadioGroup)

TEST_F(TouchTest, RadioGroupSelectionsDoNotEchoAsToggles) {
  auto& group = *engine.CreateObject("Group").AddComponent<RadioGroup>();
  for (const char* name : {"SP0", "SP1", "SP2"}) {
    auto& b = make<TouchButton>(name);
    b.toggle = true;
    group.buttons.push_back(&b);
  }
  group.select(0);
  // Several frames run after each step, so that a late echo would have time to reach LateUpdate
  // and be logged.
  engine.RunFrames(3);
  input().PressTouch("SP2");
  input().ReleaseTouch("SP2");
  engine.RunFrames(3);
  group.buttons[0]->Retoggle();
  engine.RunFrames(3);
  group.select(1);  // by code: not a selection the group hears about
  engine.RunFrames(3);
  // The touch on SP2 logs 2 and the Retoggle of SP0 logs 0. The two direct select() calls, at the
  // start and at the end, log nothing.
  EXPECT_EQ(group.selections, (std::vector<int>{2, 0}));
  EXPECT_TRUE(group.buttons[1]->toggleState());
  EXPECT_FALSE(group.buttons[0]->toggleState());
}

TEST_F(TouchTest, ColourAnimatorFollowsPressedToggledAndNeutral) {
  auto& slot = make<TouchButton>("WeaponButton2");
  slot.toggle = true;
  GameObject& go = slot.gameObject();
  // The object stays inactive while the image and animator are added and the colours set, so its
  // first active frame sees the complete set-up.
  go.SetActive(false);
  auto* image = go.AddComponent<Image>();
  auto* colors = go.AddComponent<TouchButtonColors>();
  colors->neutralColor = {1, 1, 1, 1};
  colors->pressedColor = {0, 0, 1, 1};
  colors->toggledColor = {0, 1, 0, 1};
  go.SetActive(true);
  engine.Frame();
  EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
  input().PressTouch("WeaponButton2");
  engine.Frame();
  EXPECT_EQ(image->color, (Color{0, 0, 1, 1}));  // pressed wins over toggled
  input().ReleaseTouch("WeaponButton2");
  engine.Frame();
  // The tap left the button toggled on, so once the press ends the toggled colour shows instead of
  // the neutral one.
  EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
  slot.setToggleState(false);
  colors->SetNeutralColor({0.5f, 0.5f, 0.5f, 1});  // the arm is missing
  engine.Frame();
  EXPECT_EQ(image->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(TouchTest, InputRigSwitchesOffWithItsObjectOnlyWhenAsked) {
  auto& rig = make<InputRig>("Rig");
  EXPECT_TRUE(rig.isOn());
  rig.gameObject().SetActive(false);
  // By default the rig ignores its object's state and stays on.
  EXPECT_TRUE(rig.isOn());
  // The option takes effect at once on an object that is already inactive; no frame runs in this
  // test.
  rig.SetSwitchOffWhenInactive(true);
  EXPECT_FALSE(rig.isOn());
  rig.gameObject().SetActive(true);
  EXPECT_TRUE(rig.isOn());
}

TEST_F(TouchTest, PadAndWheelFeedTheirAxesWhilePressed) {
  auto& pad = make<TouchPad>("CameraPad");
  auto& wheel = make<TouchSteeringWheel>("SteeringWheel");
  // Values are staged before any press, to show that a value alone moves no axis.
  input().SetTouchValue("CameraPad", {3, -2});
  input().SetTouchValue("SteeringWheel", {5, 0});
  engine.Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);  // not touched yet
  input().PressTouch("CameraPad");
  input().PressTouch("SteeringWheel");
  engine.Frame();
  EXPECT_EQ(pad.value(), Vector2(3, -2));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);  // unbounded
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2);
  // The wheel was given 5 but reads 1, so its value is limited, unlike the pad's 3 and -2.
  EXPECT_FLOAT_EQ(wheel.value(), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  input().ReleaseTouch("CameraPad");
  engine.Frame();
  EXPECT_TRUE(pad.justReleased());
  // The staged pad value was not reset; the release alone brings the axis back to zero.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(TouchTest, GamepadFeedsNamesOnlyWithAProfile) {
  EXPECT_EQ(input().activeGamepadCount(), 0);
  Gamepad& pad = input().ConnectGamepad("Pad 1", "Generic Gamepad");
  EXPECT_EQ(input().activeGamepadCount(), 1);
  EXPECT_EQ(input().connectedGamepad(0)->profileName(), "Generic Gamepad");
  // These controls stay held through the whole test, so later changes come from the profile and
  // the disconnect, not from new presses.
  input().PressPadControl(0, "ButtonSouth");
  input().SetPadAxis(0, "LeftStickX", -0.75f);
  engine.Frame();
  EXPECT_FALSE(Input::GetButton("P3"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);

  const GamepadProfile* standard = input().FindBuiltinProfile("STANDARD PAD");
  // A fatal check, because the pointer is dereferenced just below.
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(input().FindBuiltinProfile("FANCY PAD"), nullptr);
  pad.SetProfile(*standard);
  EXPECT_EQ(pad.profile()->name, "STANDARD PAD");
  // The button was already down before the profile arrived, yet the mapped name reports a press
  // edge in the first frame that has a mapping.
  engine.Frame();
  EXPECT_TRUE(Input::GetButtonDown("P3"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.75f);

  // Unplugging with the button still held must release the mapped name, otherwise "P3" would stay
  // down with no pad left to lift it.
  input().DisconnectGamepad(0);
  engine.Frame();
  EXPECT_EQ(input().activeGamepadCount(), 0);
  EXPECT_EQ(input().connectedGamepad(0), nullptr);
  EXPECT_TRUE(Input::GetButtonUp("P3"));
}

TEST_F(TouchTest, KeysFeedButtonsAndUnknownNamesWarnOnce) {
  input().PressKey(KeyCode::LeftShift);
  input().PressKey(KeyCode::A);
  input().PressKey(KeyCode::D);
  engine.Frame();
  EXPECT_TRUE(Input::GetButtonDown("K_Lshift"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);  // both directions held
  // Empties the log so that the count below covers just the two "Jump" queries, which together
  // must give a single warning.
  Log::Clear();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
  EXPECT_TRUE(Log::Contains("no button named \"Jump\""));
  input().ReleaseAll();
  engine.Frame();
  EXPECT_TRUE(Input::GetButtonUp("K_Lshift"));
}

TEST(InputMapTest, ShippedMapKnowsEveryGameInputName) {
  // This test has no fixture, so it creates its own Engine before asking for the current
  // InputSystem.
  Engine engine;
  Log::Clear();
  const InputMap& map = InputSystem::current().map();
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  for (const char* b : {"Aim", "Scope", "Crouch", "Info", "MiniMap", "P1", "P2", "P3", "Attack1", "CameraReset",
                        "FineAim", "Selection_L", "Selection_R", "Dpad_Up", "Dpad_Down", "Dpad_Left", "Dpad_Right",
                        "K_Lshift", "K_spacebar", "Weapon1", "CarHandBrake", "OPT_Settings", "PauseGame"})
    EXPECT_TRUE(map.knowsButton(b)) << b;
  for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "MapPinchZoom"})
    EXPECT_TRUE(map.knowsAxis(a)) << a;
}

TEST(InputMapTest, BadMapsGiveClearErrorsAndKeepTheOldMap) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[]", "map.json: not a JSON object"},
      {R"({"button": {}})", "map.json: map: unknown key \"button\""},
      {R"({"buttons": {"Aim": {"keys": ["Mouse7"]}}})", "map.json: button \"Aim\" keys: unknown key \"Mouse7\""},
      {R"({"buttons": {"Aim": {"keys": [1]}}})", "map.json: button \"Aim\" keys must be a name or a list of names"},
      {R"({"axes": {"H": {"unbounded": 1}}})", "map.json: axis \"H\" unbounded must be true or false"},
      {R"({"gamepadProfiles": [{"buttons": {}}]})", "map.json: gamepad profile 0 needs a \"name\""},
      {R"({"gamepadProfiles": [{"name": "P", "axes": {"LeftStickX": 1}}]})",
       "map.json: gamepad profile 0 axes.LeftStickX must be an input name"},
  };
  for (const Case& c : cases) {
    // A fresh map for each row, so one bad text cannot affect the next.
    InputMap m;
    // Loads a good map first. If this failed, the final check for "Aim" would say nothing about
    // keeping the old map, so the test stops here.
    ASSERT_TRUE(m.LoadText(R"({"buttons": {"Aim": {"keys": "K"}}})", "ok.json"));
    // The second argument is the name that opens each error message, which is why the expected
    // texts begin with "map.json".
    EXPECT_EQ(m.LoadText(c.text, "map.json").error, c.error);
    EXPECT_TRUE(m.knowsButton("Aim"));
  }
}

}  // namespace
