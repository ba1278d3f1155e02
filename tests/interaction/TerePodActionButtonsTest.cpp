// The HUD's pod buttons: tap versus long press, the shared menu ("INFO",
// "REMOVE", the 13 s close), the range sounds, the looks and the vehicle rule.
#include "interaction/TerePodActionButtons.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "player/hud/HudFixture.h"

namespace {

using namespace testing_hud;
using game::PodButton;
using game::TerePodActionButtons;
using platform::Color;

// Describes a HUD with four pod buttons and one shared menu as scene data, loads it, and then acts
// as both the finger and the pod user. P forms the "path#Type" references that tie the widget's
// fields to its components. The fixture presses touches by name, steps frames of 0.01 s and notes
// which button reported a tap or a long-press release, while tests set button states through the
// HUD and read the result from the widget. The HUD must be given its pod object before PodButtons
// is asked for the widget.
std::string P(const std::string& path, const char* type) { return "HUD/Pods/" + path + "#" + type; }

SceneObject PodWidget() {
  SceneObject pods("Pods");
  Json buttons = Json::array();
  // Object names count from 1 but the tests index from 0, so button(0) is "Pod1" and its label is
  // "HUD/Pods/Pod1/Label#Text".
  for (int i = 1; i <= 4; ++i) {
    std::string n = "Pod" + std::to_string(i);
    pods.Child(Button(n, true)
                   .Child(SceneObject("Label").With("Text"))
                   .Child(SceneObject("Assigned").With("Image"))
                   .Child(SceneObject("Ready").With("Image")));
    buttons.push_back({{"tButton", P(n, "TouchButton")},
                       {"tText", P(n + "/Label", "Text")},
                       {"assignedImage", P(n + "/Assigned", "Image")},
                       {"readyForTransportImage", P(n + "/Ready", "Image")}});
  }
  // The label texts matter: choosing an entry hands back "INFO" or "REMOVE" as the action.
  pods.Child(Button("PodMenu")
                 .With("ActionButtons", {{"buttons", Json::array({
                     Json{{"tButton", P("PodMenu/PodInfo", "TouchButton")}, {"tText", P("PodMenu/PodInfo/Label", "Text")}},
                     Json{{"tButton", P("PodMenu/PodRemove", "TouchButton")},
                          {"tText", P("PodMenu/PodRemove/Label", "Text")}}})}})
                 .Child(Button("PodInfo", true).Child(SceneObject("Label").With("Text", {{"text", "INFO"}})))
                 .Child(Button("PodRemove", true).Child(SceneObject("Label").With("Text", {{"text", "REMOVE"}}))));
  pods.Child(SceneObject("PodMenuText").With("Text"));
  // Comes after the loop because it needs the finished list of button references.
  pods.With("TerePodActionButtons", {{"buttons", buttons},
                                     {"subActionButtons", P("PodMenu", "ActionButtons")},
                                     {"subActionInfoText", P("PodMenuText", "Text")},
                                     {"onRangeSound", "RangeOn"},
                                     {"offRangeSound", "RangeOff"}});
  return pods;
}

class PodButtonsTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    engine = std::make_unique<platform::Engine>();
    // With a fixed 0.01 s frame, a count of frames is a time in hundredths of a second.
    engine->setFrameTime(0.01f);
    platform::AudioSystem::current().clips().Add("RangeOn", 0.2f);
    platform::AudioSystem::current().clips().Add("RangeOff", 0.2f);
    SceneObject hudScene = HudScene();
    hudScene.With("AudioSource").Child(PodWidget());
    platform::LoadResult r = testsupport::LoadObjects({SceneObject("Cam").With("Camera"), hudScene}, "pods");
    ASSERT_TRUE(r.ok) << r.error;
    hud = platform::GameObject::Find("HUD")->GetComponent<game::OSD_toggleButtons>();
    ASSERT_NE(hud, nullptr);
    hud->terePodButtons = platform::GameObject::Find("HUD/Pods");
    pods = hud->PodButtons();
    ASSERT_NE(pods, nullptr);
    // Lets the loaded components run one frame before the buttons are shown.
    frame();
    pods->ShowButtons(4);
  }
  void TearDown() override { engine.reset(); }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine->Frame();
      // The pod user reads every assigned button each frame: the tap, else the long-press release.
      for (int b = 0; b < 4; ++b) {
        // The long press is asked for only when there was no tap, so one release cannot count as
        // both. The results are OR-ed in because a report may last a single frame while hold steps
        // many.
        bool tap = hud->TerePodButtonJustReleased(b);
        bool longRelease = !tap && hud->TerePodButtonLongPressed(b);
        taps[b] |= tap;
        longReleases[b] |= longRelease;
      }
    }
  }
  // Holds pod button `index` for `frames` frames of 0.01 s, then releases it.
  void hold(int index, int frames, bool* openWhileHeld = nullptr) {
    // Old reports are cleared first, so the flags describe this hold alone.
    taps = {};
    longReleases = {};
    const std::string name = "Pod" + std::to_string(index + 1);
    platform::InputSystem::current().PressTouch(name);
    frame(frames);
    // Sampled before the release, which separates a menu opened by holding from one opened by
    // letting go.
    if (openWhileHeld) *openWhileHeld = pods->IsMenuOpen();
    platform::InputSystem::current().ReleaseTouch(name);
    frame();
  }
  void touch(const std::string& name) {
    platform::InputSystem::current().PressTouch(name);
    // The press needs a frame of its own to be seen; the caller has to step another one for the
    // release.
    frame();
    platform::InputSystem::current().ReleaseTouch(name);
  }
  int plays(const std::string& clip) const {
    int n = 0;
    for (const platform::PlayRecord& p : platform::AudioSystem::current().plays()) n += p.clip == clip;
    return n;
  }
  PodButton& button(int i) { return pods->buttons[static_cast<size_t>(i)]; }

  std::unique_ptr<platform::Engine> engine;
  game::OSD_toggleButtons* hud = nullptr;
  TerePodActionButtons* pods = nullptr;
  std::array<bool, 4> taps{}, longReleases{};
};

TEST_F(PodButtonsTest, APressUnderTheLongPressIsATapAndALongPressOpensTheMenuWhileHeld) {
  // The button needs an assignment for its menu to open, and the stored text is what the menu then
  // shows.
  hud->TerePodButtonSetAsAssigned(0, true);
  hud->TerePodStoreInfoText(0, "P-02\nRepairing Body");

  bool open = true;
  // 69 frames are 0.69 s, one frame short of the limit; 70 frames below reach 0.7 s exactly.
  hold(0, 69, &open);
  EXPECT_TRUE(taps[0]) << "0.69 s is a tap";
  EXPECT_FALSE(longReleases[0]);
  EXPECT_FALSE(open);

  hold(0, 70, &open);
  EXPECT_TRUE(open) << "0.7 s opens the menu before the release";
  EXPECT_FALSE(taps[0]);
  EXPECT_TRUE(longReleases[0]) << "0.7 s is a long press";
  EXPECT_TRUE(button(0).isSubActionEnabled);
  EXPECT_EQ(pods->subActionInfoText->text, "P-02\nRepairing Body");
  EXPECT_FALSE(taps[1] || longReleases[1]) << "other buttons stay quiet";

  // A press straight after a long one starts its clock from zero.
  hold(0, 80);
  hold(0, 10);
  EXPECT_TRUE(taps[0]);
  EXPECT_FALSE(longReleases[0]);

  // A long press on a free button closes the open menu and opens none.
  hold(1, 80);
  EXPECT_FALSE(pods->IsMenuOpen());
  EXPECT_FALSE(button(1).isSubActionEnabled);
}

TEST_F(PodButtonsTest, InfoKeepsTheMenuRemoveClosesItAndItClosesItselfAfter13Seconds) {
  hud->TerePodButtonSetAsAssigned(2, true);
  hud->TerePodShowSubActionsWithInfo(2, "info text");
  ASSERT_TRUE(pods->IsMenuOpen());
  EXPECT_EQ(pods->subActionInfoText->text, "info text");

  std::string action;
  // Presses and releases a menu entry, steps the frame in which the release registers, then asks
  // button 2 for the chosen action.
  auto choose = [&](const std::string& entry) {
    bool got = false;
    touch(entry);
    frame();
    got = hud->TerePodSubActionButtonRelase(2, action);
    return got;
  };
  ASSERT_TRUE(choose("PodInfo"));
  EXPECT_EQ(action, "INFO");
  EXPECT_FALSE(hud->TerePodSubActionButtonRelase(1, action)) << "only the open button's menu answers";
  // Half a second is well past the 0.2 s close delay of "REMOVE", so "INFO" cannot have started
  // it.
  frame(50);
  EXPECT_TRUE(pods->IsMenuOpen()) << "INFO keeps the menu";

  ASSERT_TRUE(choose("PodRemove"));
  EXPECT_EQ(action, "REMOVE");
  // 15 frames are 0.15 s, still inside the 0.2 s delay; 10 more make 0.25 s.
  frame(15);
  EXPECT_TRUE(pods->IsMenuOpen());
  frame(10);
  EXPECT_FALSE(pods->IsMenuOpen()) << "closed 0.2 s after the choice";
  EXPECT_EQ(pods->subActionInfoText->text, "");

  // The 13 s close runs on real time, whatever the world's time scale.
  platform::Time::setTimeScale(0.1f);
  hud->TerePodShowSubActionsWithInfo(2, "again");
  engine->RunSeconds(12.9f);
  EXPECT_TRUE(pods->IsMenuOpen());
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(pods->IsMenuOpen());
  EXPECT_FALSE(button(2).isSubActionEnabled);
  // The time scale is global, so it is put back for the tests that follow.
  platform::Time::setTimeScale(1);
}

TEST_F(PodButtonsTest, LeavingRangeOpensTheMenuOnceWithOneSoundAndComingBackClosesIt) {
  hud->TerePodButtonSetAsAssigned(1, true);
  // The same state is sent three frames in a row; only the change may open the menu and play a
  // sound. The second loop checks the same for the return.
  for (int i = 0; i < 3; ++i) {
    hud->TerePodShowSetOutOfRange(1, true);
    frame();
  }
  EXPECT_TRUE(pods->IsMenuOpen());
  EXPECT_EQ(pods->subActionInfoText->text, "OFFLINE: OUT OF RANGE");
  EXPECT_EQ(plays("RangeOff"), 1);
  EXPECT_EQ(plays("RangeOn"), 0);
  for (int i = 0; i < 3; ++i) {
    hud->TerePodShowSetOutOfRange(1, false);
    frame();
  }
  EXPECT_FALSE(pods->IsMenuOpen());
  EXPECT_EQ(plays("RangeOn"), 1);
  EXPECT_EQ(plays("RangeOff"), 1);
}

TEST_F(PodButtonsTest, AssignedReadyAndFreeLooks) {
  hud->TerePodButtonSetAsAssigned(0, true);
  EXPECT_EQ(button(0).tText->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(button(0).assignedImage->color, (Color{0, 1, 0, 1}));
  // Red marks an assigned pod that is not ready; readiness turns it cyan below.
  EXPECT_EQ(button(0).readyForTransportImage->color, (Color{1, 0, 0, 1}));
  hud->TerePodButtonSetReadyToTransport(0, true, false);
  EXPECT_EQ(button(0).readyForTransportImage->color, (Color{0, 1, 1, 1}));
  hud->TerePodButtonSetText(0, "40%", {1, 0, 0, 1});
  EXPECT_EQ(button(0).GetText(), "40%");
  EXPECT_EQ(button(0).tText->color, (Color{1, 0, 0, 1}));
  hud->TerePodStoreInfoText(0, "kept");

  // Freeing the button must undo everything set above: the red caption, the readiness and the
  // stored text, so the next pod assigned here inherits none of it.
  hud->TerePodButtonSetAsAssigned(0, false);
  EXPECT_EQ(button(0).tText->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(button(0).isReadyForTransport);
  EXPECT_EQ(button(0).readyForTransportImage->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(button(0).infoString, "");
  hud->TerePodShowSubActionsWithInfo(0, "free");
  EXPECT_FALSE(pods->IsMenuOpen()) << "a free button opens no menu";

  pods->HideButtons();
  EXPECT_FALSE(pods->IsVisible());
  EXPECT_FALSE(button(3).tButton->isVisible());
  // Showing two after hiding all brings back indices 0 and 1 and leaves the rest hidden.
  pods->ShowButtons(2);
  EXPECT_EQ(pods->GetButtonCount(), 2);
  EXPECT_TRUE(button(1).tButton->isVisible());
  EXPECT_FALSE(button(2).tButton->isVisible());
}

TEST_F(PodButtonsTest, InAVehicleNoMenuOpensAndAnOpenOneCloses) {
  hud->TerePodButtonSetAsAssigned(0, true);
  hud->TerePodShowSubActionsWithInfo(0, "open");
  ASSERT_TRUE(pods->IsMenuOpen());
  // Only the flag is set; the menu closes in the frame that follows.
  hud->isInVehicle = true;
  frame();
  EXPECT_FALSE(pods->IsMenuOpen());
  hud->TerePodShowSubActionsWithInfo(0, "again");
  // Starts as true so the check passes only if hold really wrote false. 90 frames are 0.9 s, long
  // enough to open the menu outside a vehicle.
  bool open = true;
  hold(0, 90, &open);
  EXPECT_FALSE(open);
  EXPECT_FALSE(pods->IsMenuOpen());
}

}  // namespace
