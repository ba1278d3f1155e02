// Clip and controller files: what a good file resolves to, and a clear error for
// each kind of bad one; asset names never leave the asset folder.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "support/EngineTest.h"

namespace platform::animtest {
namespace {

// The default state and the transition both name a machine rather than a state, so each has to be
// followed down through nested machines until a real state is reached.
TEST(AnimatorControllerParse, NestedMachinesResolveToTheirDefaultStates) {
  AnimatorController c;
  LoadStatus parsed = AnimatorController::Parse(R"({
    "name": "C",
    "parameters": [{"name": "Go", "type": "bool", "default": true},
                   {"name": "Count", "type": "int", "default": 3},
                   {"name": "Rate", "type": "float", "default": 0.5}],
    "layers": [{"name": "Base", "defaultState": "Outer", "weight": 0.5,
      "states": [{"name": "Top", "transitions": [{"to": "Inner", "hasExitTime": true, "exitTime": 0.5}]}],
      "stateMachines": [{"name": "Outer", "defaultState": "Inner",
        "stateMachines": [{"name": "Inner", "defaultState": "Deep", "states": [{"name": "Deep"}]}]}],
      "anyStateTransitions": [{"to": "Top", "conditions": [{"parameter": "Count", "mode": "Equals", "threshold": 2}]}]
    }]})",
                                                "c.json", c);
  ASSERT_TRUE(parsed) << parsed.error;
  const ControllerLayer& l = c.layers[0];
  // The layer's default "Outer" leads to "Inner", whose default is "Deep". That name stands for a
  // state, so the search ends there.
  EXPECT_EQ(l.states[l.defaultState].name, "Deep");
  // A state records the innermost machine that holds it, not the outermost one.
  EXPECT_EQ(l.states[l.defaultState].machine, "Inner");
  // Looking up a machine by name gives the index of the state it resolves to, so both names yield
  // the same number.
  EXPECT_EQ(l.find("Outer"), l.find("Deep"));
  // Index 0 is "Top", the only state with a transition here. Its target "Inner" has already been
  // turned into the index of "Deep".
  EXPECT_EQ(l.states[0].transitions[0].destination, l.find("Deep"));
  EXPECT_FLOAT_EQ(l.weight, 0.5f);
  EXPECT_TRUE(c.parameters[0].defaultBool);
  EXPECT_EQ(c.parameters[1].defaultInt, 3);
  EXPECT_FLOAT_EQ(c.parameters[2].defaultFloat, 0.5f);
}

// One refused clip file and a piece of the message it must cause. The pointers refer to string
// literals, so nothing has to own the text.
struct BadFile {
  const char* text;
  const char* error;
};

std::string layerWith(const std::string& states, const std::string& extra = "") {
  return R"({"name": "C", "parameters": [{"name": "F", "type": "float"}, {"name": "B", "type": "bool"},
             {"name": "T", "type": "trigger"}, {"name": "I", "type": "int"}],
             "layers": [{"name": "L", "defaultState": "A", "states": [)" +
         states + "]" + extra + "}]}";
}

// The two cases with a bad parameter also have an empty layer list, yet expect the parameter's
// message. Parameters must therefore be checked before layers, and swapping those checks would
// break these cases.
TEST(AnimatorControllerParse, BadFilesAreRefusedWithTheReason) {
  // These are strings rather than BadFile entries because layerWith returns a temporary, and a
  // plain pointer into it would dangle once the table is built.
  const std::string cases[][2] = {
      {"{", "not valid JSON"},
      {R"({"name": "C", "layers": []})", "needs at least one layer"},
      {R"({"name": "C", "parameters": [{"name": "P", "type": "vector"}], "layers": []})", "type must be"},
      {R"({"name": "C", "parameters": [{"name": "P", "type": "bool"}, {"name": "P", "type": "float"}], "layers": []})",
       "'P': defined twice"},
      {layerWith(R"({"name": "A", "clp": "X"})"), "unknown key 'clp'"},
      {layerWith(R"({"name": "B"})"), "default state 'A' does not exist"},
      {layerWith(R"({"name": "A"}, {"name": "A"})"), "'A' is used twice"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "Z", "hasExitTime": true}]})"),
       "no state or state machine has that name"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "A"}]})"), "needs conditions or an exit time"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Q", "mode": "If"}]}]})"),
       "unknown parameter 'Q'"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]})"),
       "does not suit parameter 'F'"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "Equals"}]}]})"),
       "does not suit parameter 'F'"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "B", "mode": "Above"}]}]})"),
       "unknown mode 'Above'"},
      {layerWith(R"({"name": "A", "speedParameter": "I"})"), "is not a float parameter"},
      {layerWith(R"({"name": "A", "transitions": [{"to": "A", "hasExitTime": true, "duration": -1}]})"),
       "must not be negative"},
      {layerWith(R"({"name": "A"})", R"(, "stateMachines": [{"name": "M1", "defaultState": "M2"},
                                                           {"name": "M2", "defaultState": "M1"}])"),
       "form a loop"},
      {R"({"name": "C", "layers": [{"name": "L", "weight": 2, "defaultState": "A", "states": [{"name": "A"}]}]})",
       "weight must lie in 0 to 1"},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    // A new controller for each case keeps anything a failed parse left behind out of the next
    // one.
    AnimatorController c;
    LoadStatus parsed = AnimatorController::Parse(text, "c.json", c);
    EXPECT_FALSE(parsed);
    // Only a fragment is compared, so the wording around it may change. On a mismatch the full
    // error is printed.
    EXPECT_NE(parsed.message.find(fragment), std::string::npos) << parsed.error;
  }
}

// Nested machines are read level by level; a file nested without end is
// refused at reading, before any of that.
TEST(AnimatorControllerParse, MachinesNestedPastTheReadersLimitAreRefused) {
  // Far beyond the reader's limit of 512, and deep enough that reading by plain recursion could
  // run out of stack.
  constexpr int kLevels = 100000;
  std::string machines;
  for (int i = 0; i < kLevels; ++i)
    machines += R"({"name": "M)" + std::to_string(i) + R"(", "defaultState": "S", "stateMachines": [)";
  // Each level opened an object and an array, so each is closed by "]}". The text stays
  // well-formed JSON and its depth is all the reader can object to.
  for (int i = 0; i < kLevels; ++i) machines += "]}";
  const std::string text = layerWith(R"({"name": "A"})", R"(, "stateMachines": [)" + machines + "]");
  AnimatorController c;
  LoadStatus parsed = AnimatorController::Parse(text, "deep.json", c);
  EXPECT_FALSE(parsed);
  // The machines also name a default state "S" that does not exist. Comparing the complete error
  // shows that the depth was refused before names were resolved.
  EXPECT_EQ(parsed.error, "deep.json: values nest more than 512 levels deep");
}

// The events are listed at 1.5, 0.5, 1 and 2 seconds and must come out as Early, Mid, Late, End.
// The last one lies exactly on the clip's length, which is still allowed.
TEST(AnimationClipParse, EventsAreSortedAndTyped) {
  AnimationClip clip;
  LoadStatus parsed = AnimationClip::Parse(R"({"name": "C", "length": 2, "loop": true, "rootMotionSpeed": 1.5,
      "events": [{"time": 1.5, "function": "Late", "string": "s"}, {"time": 0.5, "function": "Early", "int": 3},
                 {"time": 1, "function": "Mid", "float": 0.25}, {"time": 2, "function": "End"}]})",
                                           "c.json", clip);
  ASSERT_TRUE(parsed) << parsed.error;
  // This has to be fatal, since the lines below index up to events[3].
  ASSERT_EQ(clip.events.size(), 4u);
  EXPECT_EQ(clip.events[0].function, "Early");
  EXPECT_EQ(clip.events[0].argument.asInt(), 3);
  EXPECT_EQ(clip.events[1].argument.asFloat(), 0.25f);
  EXPECT_EQ(clip.events[2].argument.asString(), "s");
  // "End" gives no argument, which is kept as empty rather than as a zero or an empty text.
  EXPECT_TRUE(clip.events[3].argument.empty());
  // A single number means speed along +z, so 1.5 becomes (0, 0, 1.5).
  EXPECT_EQ(clip.rootMotionSpeed, Vector3(0, 0, 1.5f));
}

// Each text has one fault. The event at time 2 in a clip of length 1 is the counterpart to the
// event at the very end that the test above accepts.
TEST(AnimationClipParse, BadFilesAreRefusedWithTheReason) {
  const BadFile cases[] = {
      {R"({"name": "C", "length": 0})", "length must be above 0"},
      {R"({"name": "C"})", "'length' is missing"},
      {R"({"length": 1})", "'name' must be a non-empty text"},
      {R"({"name": "C", "length": 1, "events": [{"time": 2, "function": "F"}]})", "must lie within the clip"},
      {R"({"name": "C", "length": 1, "events": [{"time": 0.5}]})", "'function' must be a non-empty text"},
      {R"({"name": "C", "length": 1, "events": [{"time": 0, "function": "F", "int": 1, "float": 2}]})",
       "at most one argument"},
      {R"({"name": "C", "length": 1, "events": [{"time": 0, "function": "F", "int": 1.5}]})",
       "int must be a whole number"},
      {R"({"name": "C", "length": 1, "rootMotionSpeed": [1, 2]})", "must be [x, y, z] or a number"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.text);
    AnimationClip clip;
    LoadStatus parsed = AnimationClip::Parse(c.text, "c.json", clip);
    EXPECT_FALSE(parsed);
    // The file name is also held apart from the message, so a caller can report either one alone.
    EXPECT_EQ(parsed.file, "c.json");
    EXPECT_NE(parsed.message.find(c.error), std::string::npos) << parsed.error;
  }
}

// Bases are built in the order listed, so EngineTest is set up before AnimFixture creates its
// engine, and torn down after it.
class AnimationLibraryTest : public testsupport::EngineTest, public AnimFixture {};

// Besides paths that climb or start at the root, this covers a plain subfolder, a leading dot, two
// dots inside a name and the empty name.
TEST_F(AnimationLibraryTest, NamesNeverLeaveTheAssetFolder) {
  for (const char* bad : {"../controllers/DemoBot", "/etc/passwd", "a/b", ".hidden", "x..y", ""}) {
    SCOPED_TRACE(bad);
    // Without this, the message from an earlier name would satisfy the check for the next one.
    Log::Clear();
    EXPECT_EQ(library().controller(bad), nullptr);
    EXPECT_TRUE(Log::Contains("not a valid asset name"));
  }
  // The same name that was refused with a path in front loads without it, so the refusals above
  // are due to the path and not to a missing file.
  EXPECT_NE(library().controller("DemoBot"), nullptr);
  EXPECT_NE(library().clip("BotWalk"), nullptr) << "loaded with the controller";
}

TEST_F(AnimationLibraryTest, MissingAssetsAreReportedOnceAndLoadedAssetsNeverReplaced) {
  EXPECT_EQ(library().clip("NoSuchClip"), nullptr);
  EXPECT_EQ(library().clip("NoSuchClip"), nullptr);
  // Two failed lookups leave one error, so code that asks every frame does not flood the log.
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  // A controller is refused as a whole when a state's clip cannot be found, instead of being added
  // with an empty state.
  LoadStatus added = library().addController(R"({"name": "Uses", "layers": [{"name": "L", "defaultState": "A",
      "states": [{"name": "A", "clip": "NoSuchClip"}]}]})",
                                              "uses.json");
  EXPECT_FALSE(added);
  EXPECT_NE(added.message.find("uses clip 'NoSuchClip'"), std::string::npos) << added.error;
  // The pointer is kept to show that the refused add below neither moves nor overwrites the loaded
  // clip.
  const AnimationClip* walk = library().clip("BotWalk");
  added = library().addClip(R"({"name": "BotWalk", "length": 9})", "walk.json");
  EXPECT_FALSE(added);
  EXPECT_NE(added.message.find("already loaded"), std::string::npos);
  EXPECT_EQ(library().clip("BotWalk"), walk);
  // The length is still 1 and not the 9 of the refused file.
  EXPECT_FLOAT_EQ(walk->length, 1.0f);
}

}  // namespace
}  // namespace platform::animtest
