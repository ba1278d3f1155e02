// The bundled game scene's HUD played from the shipped input script
// (assets/input/hud.json): aim by "Aim" and by Tab, sprint on P2, P1 and P3
// taps, the action labels, the full map with its late unpause, a gamepad
// connecting and stepping the weapon slots, and the soft controls coming back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Program.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "support/Json.h"

namespace {

using namespace platform;
using game::OSD_toggleButtons;
namespace fs = std::filesystem;

// Plays a scripted input run against the bundled HUD and checks the result by time window. Each
// Snapshot copies one frame's HUD state by value, so the checks can run after the whole script has
// played. The play method records one per engine frame, During demands a condition of every frame
// in a window, and Frames counts the frames that meet one. The second test skips snapshots, runs
// the whole program and reads the state it dumps at the end.
struct Snapshot {
  float t;
  bool aiming, sprinting, p1, p3, paused, mapOn, gamePad, softControls;
  std::string labels;
  bool aimShown, p1Shown, shootShown;
  float aimY, scopeY;
  bool slotTapped[4];
};

class HudScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  HudScenarioTest() : GameSceneTest("hc-hud-scenario") {}

  // Plays the script to `until` seconds, recording every frame; `at` runs the
  // given calls (weapon handling's part, which the scene does not carry yet)
  // once their time has come.
  std::vector<Snapshot> play(OSD_toggleButtons& hud, float until,
                             std::vector<std::pair<float, std::function<void()>>> at) {
    std::vector<Snapshot> out;
    // Times count from this point on the unscaled clock, which a changed time scale does not slow.
    // The script must be started just before, with no frame in between, so that its seconds and
    // the windows line up.
    const float origin = Time::unscaledTime();
    // Index of the next call to run. The list must be sorted by time, since a late entry at the
    // front holds back those behind it.
    size_t next = 0;
    // A button that is missing counts as not shown.
    auto btn = [](const Ref<TouchButton>& b) { return b && b->isVisible(); };
    while (Time::unscaledTime() - origin < until) {
      // Time before the frame: calls that are due run first, so their effect is already in this
      // frame's snapshot.
      float t = Time::unscaledTime() - origin;
      while (next < at.size() && at[next].first <= t) at[next++].second();
      engine->Frame();
      Snapshot s{};
      // Read again, because the frame has moved the clock on; the stamp belongs to the state
      // recorded beside it.
      s.t = Time::unscaledTime() - origin;
      s.aiming = hud.isAiming;
      s.sprinting = hud.isSprinting;
      s.p1 = hud.P1_Pressed;
      s.p3 = hud.P3_Pressed;
      s.paused = hud.pauseUserInput;
      s.mapOn = hud.IsFullMapOn();
      s.gamePad = hud.hasGamePad;
      s.softControls = hud.hasSoftControls;
      // Joined so that one comparison checks all three labels, as in "ACT/RUN/JMP".
      s.labels = hud.p1Text->text + "/" + hud.p2Text->text + "/" + hud.p3Text->text;
      s.aimShown = btn(hud.aimTButton);
      s.p1Shown = btn(hud.p1TButton);
      s.shootShown = btn(hud.shootTButton1);
      s.aimY = hud.aimTButton->transform().localPosition().y;
      s.scopeY = hud.scopeTButton->transform().localPosition().y;
      // Sampled every frame, as a toggle that lasts one frame would be lost between sparser
      // samples.
      for (int i = 0; i < 4; ++i) s.slotTapped[i] = hud.weaponButtons[static_cast<size_t>(i)].button->justToggled();
      out.push_back(s);
    }
    return out;
  }
  // Every frame in [from, to) passes the check.
  static void During(const std::vector<Snapshot>& run, float from, float to, const char* what,
                     const std::function<bool(const Snapshot&)>& check) {
    int frames = 0;
    for (const Snapshot& s : run) {
      // Half-open, so the neighbouring windows 5.9 to 6.4 and 6.4 to 6.9 never share a frame.
      if (s.t < from || s.t >= to) continue;
      ++frames;
      EXPECT_TRUE(check(s)) << what << " at " << s.t << " s";
    }
    // A window without frames would otherwise pass with nothing checked.
    EXPECT_GT(frames, 0) << what;
  }
  static int Frames(const std::vector<Snapshot>& run, float from, float to,
                    const std::function<bool(const Snapshot&)>& check) {
    int n = 0;
    // The condition adds 1 or 0 to the count.
    for (const Snapshot& s : run) n += s.t >= from && s.t < to && check(s);
    return n;
  }
};

// The windows leave gaps around each change, so a frame or two of delay does not fail the run:
// sprinting is checked up to 5.45 s and its end only from 5.6 s.
TEST_F(HudScenarioTest, ScriptedControlsThroughTheBundledHud) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(1.5f);
  auto* hud = FindObjectOfType<OSD_toggleButtons>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->cameraCrosshairPoint) << "the main camera's crosshair sprite";
  LoadStatus st = StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/hud.json");
  ASSERT_TRUE(st.ok) << st.error;
  // A rifle in the last slot, then armed before the second aim, and fists
  // again before the d-pad steps.
  auto run = play(*hud, 17, {{0, [&] { hud->ShowWeaponImage(3, false); }},
                             {6.8f, [&] { hud->ToggleWeaponButtons(3, false); }},
                             {12.5f, [&] { hud->ToggleWeaponButtons(0, false); }}});

  During(run, 3.2f, 3.9f, "aiming on \"Aim\", labels for a blade or fists", [](const Snapshot& s) {
    return s.aiming && s.labels == "SP/GRD/EVD" && s.shootShown;
  });
  During(run, 4.2f, 4.9f, "Tab drops aim", [](const Snapshot& s) {
    return !s.aiming && s.labels == "ACT/RUN/JMP" && !s.shootShown;
  });
  During(run, 5.1f, 5.45f, "P2 held sprints", [](const Snapshot& s) { return s.sprinting; });
  During(run, 5.6f, 5.9f, "and stops", [](const Snapshot& s) { return !s.sprinting; });
  // Exactly one: 0 would mean a lost tap, 2 a flag that stays set into the next frame.
  EXPECT_EQ(Frames(run, 5.9f, 6.4f, [](const Snapshot& s) { return s.p1; }), 1) << "a P1 tap, one frame";
  EXPECT_EQ(Frames(run, 6.4f, 6.9f, [](const Snapshot& s) { return s.p3; }), 1) << "a P3 tap, one frame";
  // The slot was armed at 6.8 s, so the middle label is now RLD where the first aim showed GRD.
  During(run, 7.2f, 7.9f, "aiming with a rifle", [](const Snapshot& s) {
    return s.aiming && s.labels == "SP/RLD/EVD";
  });
  During(run, 9.1f, 9.9f, "the full map is up and input paused", [](const Snapshot& s) {
    return s.mapOn && s.paused && !s.aimShown;
  });
  // Closing the map and giving input back are separate steps; this window lies between them.
  During(run, 10.1f, 10.6f, "closed, still paused", [](const Snapshot& s) {
    return !s.mapOn && s.paused && s.aimShown;
  });
  During(run, 10.8f, 11.9f, "input back 0.7 s later", [](const Snapshot& s) { return !s.paused; });

  EXPECT_TRUE(Log::Contains(">>> Profile = STANDARD PAD"));
  During(run, 12.1f, 14.9f, "a gamepad replaces the soft controls", [](const Snapshot& s) {
    return s.gamePad && !s.softControls && !s.p1Shown && s.scopeY == s.aimY - 50;
  });
  // Fists were selected again at 12.5 s, so the step starts from slot 0 and lands on slot 3.
  EXPECT_EQ(Frames(run, 13, 13.4f, [](const Snapshot& s) { return s.slotTapped[3]; }), 1)
      << "d-pad right from fists skips the empty blade and pistol slots";
  // Covers the whole run, so neither middle slot may toggle even briefly.
  EXPECT_EQ(Frames(run, 0, 17, [](const Snapshot& s) { return s.slotTapped[1] || s.slotTapped[2]; }), 0);
  During(run, 15.1f, 16, "pulled out: the soft controls come back", [](const Snapshot& s) {
    return !s.gamePad && s.softControls && s.p1Shown && s.scopeY != s.aimY - 50;
  });
  During(run, 16.1f, 16.25f, "the P2 touch button sprints too", [](const Snapshot& s) { return s.sprinting; });
}

// The same script through the program: the dump holds the HUD's flags, the
// controls' visibility and the toggle states as the run left them.
TEST_F(HudScenarioTest, TheProgramRunsTheScriptAndDumpsTheHud) {
  fs::path dump = dir / "dump.json";
  std::ostringstream out, err;
  // By the first test's windows, 14.5 s falls while the gamepad is connected, before it is pulled
  // out at about 15 s.
  int code = app::RunProgram({"--seconds", "14.5", "--seed", "1", "--data-dir", (dir / "data").string(),
                              "--cloud-dir", (dir / "cloud").string(), "--input",
                              std::string(HC_SOURCE_ASSETS) + "/input/hud.json", "--dump", dump.string()},
                             out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_NE(out.str().find(">>> Profile = STANDARD PAD"), std::string::npos);
  const testsupport::Json j = testsupport::ReadJsonFile(dump.string());
  auto component = [&](const std::string& path, const std::string& type) {
    return testsupport::DumpComponent(j, path, type);
  };
  testsupport::Json osd = component("HUD", "OSD_toggleButtons");
  ASSERT_FALSE(osd.is_null()) << j.dump().substr(0, 2000);
  EXPECT_EQ(osd["fields"]["hasGamePad"], true);
  EXPECT_EQ(osd["fields"]["hasSoftControls"], false);
  EXPECT_EQ(osd["fields"]["isAiming"], false);
  EXPECT_EQ(osd["fields"]["pauseUserInput"], false);
  testsupport::Json p1 = component("HUD/Rig/Canvas/P1Button", "TouchButton");
  EXPECT_EQ(p1["fields"]["visible"], false) << p1.dump();
  // The calls that show and select the rifle belong to the first test alone; here the first slot
  // ends up toggled on.
  testsupport::Json fists = component("HUD/Rig/Canvas/WeaponButton1", "TouchButton");
  EXPECT_EQ(fists["state"]["toggleState"], true) << fists.dump();
}

}  // namespace
