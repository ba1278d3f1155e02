// Scripted input timelines: frame-exact edges, intervals, typed text, errors.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTimeline.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Reads input where game code does, in Update.
class InputProbe : public Component {
  HC_COMPONENT(InputProbe, Component)
  void Update() override {
    // An edge visible on two frames would be stored twice, so the lists prove both the frame and
    // that it came once.
    if (Input::GetButtonDown("Attack1")) downFrames.push_back(Time::frameCount());
    if (Input::GetButtonUp("Attack1")) upFrames.push_back(Time::frameCount());
  }
  std::vector<int> downFrames, upFrames;
};
HC_REGISTER_COMPONENT(InputProbe)

// Hears focus changes the way game code does.
class FocusProbe : public Component {
  HC_COMPONENT(FocusProbe, Component)
  void OnApplicationFocus(bool focused) override { heard.push_back({Time::frameCount(), focused}); }
  // Frame number and new focus state, in the order heard.
  std::vector<std::pair<int, bool>> heard;
};
HC_REGISTER_COMPONENT(FocusProbe)

InputMap testMap() {
  // Attack1 can be driven by name or through J. Dpad_Up has no keys at all, so only a script
  // naming the button can press it.
  InputMap m;
  EXPECT_EQ(m.LoadText(R"({"buttons": {"Attack1": {"keys": ["J"]}, "Dpad_Up": {}},
                          "axes": {"Horizontal": {"negative": ["A"], "positive": ["D"]}}})",
                       "map.json")
                .error,
            "");
  return m;
}

class InputTimelineTest : public testsupport::EngineTest {
 protected:
  // The map has to be in place before any start(), because setTimeline checks the script's names
  // against it. The engine member already exists when this body runs, so current() finds its input
  // system.
  InputTimelineTest() { input().setMap(testMap()); }
  static InputSystem& input() { return InputSystem::current(); }
  // Loads a script and hands it over to the input system. Script times count from this call. A
  // failed assertion here ends only this helper, not the test that called it.
  void start(const std::string& script) {
    auto tl = std::make_unique<InputTimeline>();
    ASSERT_TRUE(tl->LoadText(script, "script.json"));
    ASSERT_TRUE(input().setTimeline(std::move(tl)));
  }
  // Per frame and name: 'd' went down, 'h' held, 'u' went up, '.' nothing.
  std::vector<std::string> buttonTraces(const std::vector<std::string>& names, int frames) {
    // One string per name; the character at index f belongs to the frame f + 1 after the call.
    std::vector<std::string> out(names.size());
    for (int f = 0; f < frames; ++f) {
      engine.Frame();
      for (size_t i = 0; i < names.size(); ++i) {
        const bool down = Input::GetButtonDown(names[i]), held = Input::GetButton(names[i]);
        // A button that went down this frame must also read as held.
        EXPECT_FALSE(down && !held);
        // Edges are tested before the held state, because a button going down is held as well and
        // would otherwise show as 'h'.
        out[i] += down ? 'd' : Input::GetButtonUp(names[i]) ? 'u' : held ? 'h' : '.';
      }
    }
    return out;
  }
  Engine engine;  // 1/60 s frames: frame k ends at k/60 s
};

TEST_F(InputTimelineTest, PressReleaseAndHoldGiveEdgesOnTheRightFrames) {
  // Frames 1..12 at 60 fps; 0.05 s is frame 3, 0.1 s frame 6, 0.15 s frame 9.
  start(R"({"events": [{"t": 0.05, "press": "Attack1"}, {"t": 0.1, "release": "Attack1"},
                       {"t": 0.1, "hold": "Dpad_Up", "for": 0.05}]})");
  // An event fires on the frame that ends at its time, not on the one after. The hold goes down at
  // 0.1 s on frame 6 and up at 0.1 + 0.05 = 0.15 s on frame 9.
  EXPECT_EQ(buttonTraces({"Attack1", "Dpad_Up"}, 12), (std::vector<std::string>{"..dhhu......", ".....dhhu..."}));
}

TEST_F(InputTimelineTest, UpdateSeesEachEdgeOnExactlyOneFrame) {
  auto* probe = engine.CreateObject("Probe").AddComponent<InputProbe>();
  // The hold covers frames 3 to 5 and is released on 6; the key tap at 0.2 s falls on frame 12 and
  // is up again on 13.
  start(R"({"events": [{"t": 0.05, "hold": "Attack1", "for": 0.05}, {"t": 0.2, "key": "J"}]})");
  engine.RunFrames(20);
  EXPECT_EQ(probe->downFrames, (std::vector<int>{3, 12}));  // the J key feeds Attack1 too
  EXPECT_EQ(probe->upFrames, (std::vector<int>{6, 13}));
}

TEST_F(InputTimelineTest, TimesCountFromTheFrameTheTimelineStarts) {
  // Half a second passes first. If times counted from the start of the engine, both events would
  // already be overdue and the trace would lose its shape.
  engine.RunFrames(30);
  start(R"({"events": [{"t": 0, "press": "Attack1"}, {"t": 0.05, "release": "Attack1"}]})");
  EXPECT_EQ(buttonTraces({"Attack1"}, 5)[0], "dhu..");  // frames at 1/60, 2/60 and 3/60 s after the start
}

TEST_F(InputTimelineTest, KeyTapAndSameFramePressReleaseLastOneFrame) {
  // Press and release share one time. The release has to wait for the next frame, or a reader in
  // Update would miss the press.
  start(R"({"events": [{"t": 0.05, "key": "Tab"}, {"t": 0.05, "press": "Attack1"},
                       {"t": 0.05, "release": "Attack1"}]})");
  std::string tab;
  std::string attack;
  for (int i = 0; i < 5; ++i) {
    engine.Frame();
    tab += Input::GetKeyDown(KeyCode::Tab) ? 'd' : Input::GetKeyUp(KeyCode::Tab) ? 'u' : Input::GetKey(KeyCode::Tab) ? 'h' : '.';
    attack += Input::GetButtonDown("Attack1") ? 'd' : Input::GetButtonUp("Attack1") ? 'u' : '.';
  }
  EXPECT_EQ(tab, "..du.");
  EXPECT_EQ(attack, "..du.");
}

TEST_F(InputTimelineTest, AxisOverAnIntervalTypedTextAndMappedKeys) {
  // The axis value lasts for frames 3 to 5 and the D key for frames 3 to 8. Together they make
  // 1.5, which the axis limits to 1.
  start(R"({"events": [{"t": 0.05, "axis": "Horizontal", "value": 0.5, "for": 0.05},
                       {"t": 0.05, "hold": "key:D", "for": 0.1},
                       {"t": 0.1, "type": "version\n"}]})");  // no A or D among its key taps
  std::vector<float> h;
  std::vector<std::string> typed;
  for (int i = 0; i < 10; ++i) {
    engine.Frame();
    h.push_back(Input::GetAxis("Horizontal"));
    typed.push_back(Input::inputString());
  }
  // Script value plus the D key, clamped to 1; then the key alone; then nothing.
  EXPECT_EQ(h, (std::vector<float>{0, 0, 1, 1, 1, 1, 1, 1, 0, 0}));
  // Index 5 is frame 6, the one ending at 0.1 s. The whole text appears on that frame only, as the
  // empty neighbours show.
  EXPECT_EQ(typed[5], "version\n");
  EXPECT_EQ(typed[4], "");
  EXPECT_EQ(typed[6], "");
  // Ten frames are about 0.167 s, past the last interval, which ends at 0.05 + 0.1 = 0.15 s.
  EXPECT_TRUE(input().timeline()->finished());
}

// Typed text also reaches key-by-key readers: one tap per character on successive
// frames, shift held with capitals and shifted symbols, a repeated key up for a frame
// in between; keys mapped onto buttons see the taps too.
TEST_F(InputTimelineTest, TypedTextTapsItsKeysInOrder) {
  // Nine characters that take ten frames, since the double l needs an empty frame between its
  // taps.
  start(R"({"events": [{"t": 0, "type": "Hi!ll=j\b\n"}]})");
  std::vector<std::string> frames;
  std::string attack;
  for (int f = 0; f < 12; ++f) {
    engine.Frame();
    std::string down;
    // Gathers the names of the keys that went down this frame. Left shift is left out here and
    // added below as a suffix while it is held, so the trace shows which taps it covers.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
      if (static_cast<KeyCode>(k) != KeyCode::LeftShift && Input::GetKeyDown(static_cast<KeyCode>(k)))
        down += KeyCodeName(static_cast<KeyCode>(k));
    if (Input::GetKey(KeyCode::LeftShift)) down += "+shift";
    frames.push_back(down);
    attack += Input::GetButtonDown("Attack1") ? 'd' : '.';
    // Checked on the first frame, when only the H has been tapped: readers of the text get it all
    // at once, while readers of keys get it one tap per frame.
    if (f == 0) {
      EXPECT_EQ(Input::inputString(), "Hi!ll=j\b\n");  // the typed-text buffer stays whole
    }
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"H+shift", "I", "Alpha1+shift", "L", "", "L", "Plus+shift", "J",
                                              "Backspace", "Return", "", ""}));
  // J is the seventh tap, but the gap after the first L moves it to index 7, the eighth frame.
  EXPECT_EQ(attack, ".......d....");
}

TEST_F(InputTimelineTest, CharactersWithoutAKeyAreOnlyTyped) {
  // The JSON escape becomes one accented character, which is two bytes in UTF-8.
  start(R"({"events": [{"t": 0, "type": "\u00e9a"}]})");
  engine.Frame();
  // The literal is split because a hex escape takes in all hex digits that follow, and the a would
  // be read as one of them.
  EXPECT_EQ(Input::inputString(), "\xc3\xa9" "a");
  // The a is tapped on the very first frame, so a character without a key uses up no frame.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));  // the accented letter has no key of its own
}

TEST_F(InputTimelineTest, FocusLostAndRegainedReachComponentsOnTheirFrames) {
  auto* probe = engine.CreateObject("Probe").AddComponent<FocusProbe>();
  // 0.06 s falls on frame 4, when focus is already lost, so that entry changes nothing.
  start(R"({"events": [{"t": 0.05, "focus": false}, {"t": 0.06, "focus": false}, {"t": 0.1, "focus": true}]})");
  engine.RunFrames(8);
  EXPECT_TRUE(Application::isFocused());
  // Frame k ends at k/60 s: the loss on frame 3, the regain on frame 6; the
  // repeated loss is not heard.
  ASSERT_EQ(probe->heard.size(), 2u);
  EXPECT_EQ(probe->heard[0], std::make_pair(3, false));
  EXPECT_EQ(probe->heard[1], std::make_pair(6, true));
}

TEST_F(InputTimelineTest, BadScriptsNameTheFileAndEntry) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each message must match in full: the file name given to LoadText, the index of the event
  // counted from zero, then the problem. Button A is in no map used here, yet event 0 of the
  // second case passes: loading checks the form of a script, not whether its names exist.
  const Case cases[] = {
      {R"({"event": []})", "s.json: expected an object with an \"events\" array"},
      {R"({"events": [{"t": 1, "press": "A"}, {"press": "A"}]})", "s.json: event 1: needs a numeric \"t\""},
      {R"({"events": [{"t": -1, "press": "A"}]})", "s.json: event 0: \"t\" must be zero or more"},
      {R"({"events": [{"t": 1}]})",
       "s.json: event 0: needs one of \"press\", \"release\", \"hold\", \"axis\", \"type\", \"key\", \"touch\", \"gamepad\", "
       "\"focus\""},
      {R"({"events": [{"t": 1, "focus": "lost"}]})", "s.json: event 0: \"focus\" must be true (regained) or false (lost)"},
      {R"({"events": [{"t": 1, "press": "A", "release": "A"}]})", "s.json: event 0: has both \"press\" and \"release\""},
      {R"({"events": [{"t": 1, "hold": "A"}]})", "s.json: event 0: needs \"for\": how long, in seconds"},
      {R"({"events": [{"t": 1, "hold": "A", "for": 0}]})", "s.json: event 0: \"for\" must be more than 0"},
      {R"({"events": [{"t": 1, "key": "Escap"}]})", "s.json: event 0: unknown key \"Escap\""},
      {R"({"events": [{"t": 1, "key": 5}]})", "s.json: event 0: \"key\" needs a key name"},
      {R"({"events": [{"t": 1, "press": "mouse:Left"}]})",
       "s.json: event 0: unknown prefix \"mouse:\" (use key:, touch: or pad:)"},
      {R"({"events": [{"t": 1, "press": ""}]})", "s.json: event 0: \"press\" needs a non-empty name"},
      {R"({"events": [{"t": 1, "axis": "Horizontal"}]})", "s.json: event 0: needs a numeric \"value\""},
      {R"({"events": [{"t": 1, "press": "A", "for": 2}]})", "s.json: event 0: unexpected \"for\" with \"press\""},
      {R"({"events": [{"t": 1, "type": 3}]})", "s.json: event 0: \"type\" needs the text to type"},
      {R"({"events": [{"t": 1, "gamepad": "plug"}]})",
       "s.json: event 0: \"gamepad\" must be \"connect\" or \"disconnect\""},
      {R"({"events": [{"t": 1, "touch": "Pad", "value": "x"}]})", "s.json: event 0: \"value\" must be a number or [x, y]"},
      // A name quoted back keeps the message on one line.
      {R"({"events": [{"t": 1, "key": "Tab\n\u0001"}]})", R"(s.json: event 0: unknown key "Tab\n\x01")"},
  };
  for (const Case& c : cases) {
    // A new timeline for each case, so no state can carry over from the one before.
    InputTimeline tl;
    EXPECT_EQ(tl.LoadText(c.text, "s.json").error, c.error) << c.text;
  }
  {
    InputTimeline tl;
    // Searching backwards from position 0 tests for a prefix. What follows it is the parser's own
    // wording and is left open.
    EXPECT_EQ(tl.LoadText("{", "s.json").error.rfind("s.json: not valid JSON", 0), 0u);
    EXPECT_TRUE(tl.actions().empty());
  }
  InputTimeline tl;
  // A file that can't be opened is reported under its path alone, with no event index.
  EXPECT_EQ(tl.LoadFile("/nonexistent/s.json").error, "/nonexistent/s.json: cannot open the input script");
}

TEST_F(InputTimelineTest, NamesOutsideTheMapAreRefusedAtStart) {
  auto tl = std::make_unique<InputTimeline>();
  ASSERT_TRUE(tl->LoadText(R"({"events": [{"t": 0, "press": "Attack1"}, {"t": 1, "press": "Atack1"}]})", "s.json"));
  // The misspelt press is due only at 1 s, but it is reported at once, so a typo late in a script
  // shows up before any frame has run.
  EXPECT_EQ(input().setTimeline(std::move(tl)).error, "s.json: event 1: no button \"Atack1\" in the input map");
  // A refused timeline is not installed, although its first event was valid.
  EXPECT_EQ(input().timeline(), nullptr);
  // The first timeline was moved into setTimeline even though it was refused, so a new one is
  // needed.
  tl = std::make_unique<InputTimeline>();
  ASSERT_TRUE(tl->LoadText(R"({"events": [{"t": 0, "axis": "Sideways", "value": 1}]})", "s.json"));
  EXPECT_EQ(input().setTimeline(std::move(tl)).error, "s.json: event 0: no axis \"Sideways\" in the input map");
}

TEST(InputScriptTest, StartInputScriptRunsAFileAndReportsErrors) {
  Engine engine;
  const std::string path = std::string(HC_BINARY_DIR) + "/input_script_test.json";
  {
    std::ofstream out(path);
    out << R"({"events": [{"t": 0, "hold": "PauseGame", "for": 0.05}]})";
  }
  // No test map is set here, so PauseGame has to exist in the map the engine starts with.
  ASSERT_TRUE(StartInputScript(path));
  engine.Frame();
  // An event at time 0 takes effect on the first frame after the start.
  EXPECT_TRUE(Input::GetButtonDown("PauseGame"));
  EXPECT_EQ(StartInputScript("/nonexistent.json").error, "/nonexistent.json: cannot open the input script");
}

TEST(InputScriptTest, ShippedDemoScriptFitsTheShippedMap) {
  Engine engine;
  // Starting checks the names in the demo against the input map, so renaming a button or axis the
  // demo uses makes this line fail.
  EXPECT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/demo.json"));
  // At 60 frames per second this is 7200 frames. If the demo grows beyond two minutes, this time
  // must grow with it, or the check below fails.
  engine.RunSeconds(120);  // the demo tours the level in under two minutes
  EXPECT_TRUE(InputSystem::current().timeline()->finished());
}

}  // namespace
