// Mixer parameters, snapshots with timed transitions, groups by name.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// Builds mixers from JSON text and checks parameter values, snapshot blends, group lookup and load
// errors. Four of the tests share this text, in which the start snapshot SS_MusicLPOff leaves out
// MasterVol, so both stored snapshot values and the fallback to a parameter's default come into
// play. Two tests hand the mixer to the audio system of a live Engine, so that frames advance it
// or a source finds its group there. The others call Advance themselves or let no time pass.
const char* kMixer = R"({
  "name": "TestMixer",
  "groups": [{"name": "Master", "children": [
    {"name": "Game", "children": [{"name": "Weapons"}, {"name": "LargeRobots"}]},
    {"name": "Music"}]}],
  "parameters": {"MasterVol": 0, "MusicMasterLPF": 22000},
  "snapshots": [
    {"name": "SS_MusicLPOff", "values": {"MusicMasterLPF": 22000}},
    {"name": "SS_MusicLPOn", "values": {"MusicMasterLPF": 1000, "MasterVol": -10}}],
  "startSnapshot": "SS_MusicLPOff"
})";

// A load error is reported with its text but does not stop the caller, which then gets the pointer
// as FromJsonText returned it: null for texts like those in BadMixerFilesGiveClearErrors.
std::unique_ptr<AudioMixer> load(const std::string& text) {
  LoadStatus status;
  auto m = AudioMixer::FromJsonText(text, "mixer.json", status);
  EXPECT_EQ(status.error, "");
  return m;
}

// A failed GetFloat leaves v alone, so -1, a value no test expects, comes back and the comparison
// in the caller fails as well.
float value(const AudioMixer& m, const std::string& p) {
  float v = -1;
  EXPECT_TRUE(m.GetFloat(p, v)) << p;
  return v;
}

TEST(AudioMixerTest, ClearedParameterReturnsToTheSnapshotValue) {
  auto m = load(kMixer);
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(value(*m, "MusicMasterLPF"), 22000);
  EXPECT_TRUE(m->SetFloat("MusicMasterLPF", 400));
  EXPECT_FLOAT_EQ(value(*m, "MusicMasterLPF"), 400);
  EXPECT_TRUE(m->ClearFloat("MusicMasterLPF"));
  EXPECT_FLOAT_EQ(value(*m, "MusicMasterLPF"), 22000);

  // An override holds through a snapshot change; clearing it then gives the new snapshot's value.
  m->SetFloat("MusicMasterLPF", 400);
  // A duration of 0 takes effect at once, with no Advance needed: the read after ClearFloat below
  // already gives 1000.
  m->FindSnapshot("SS_MusicLPOn")->TransitionTo(0);
  EXPECT_FLOAT_EQ(value(*m, "MusicMasterLPF"), 400);
  m->ClearFloat("MusicMasterLPF");
  EXPECT_FLOAT_EQ(value(*m, "MusicMasterLPF"), 1000);

  // The 7 stands in for a caller's own default, which a refused GetFloat must not overwrite.
  float v = 7;
  EXPECT_FALSE(m->SetFloat("NoSuchParam", 1));
  EXPECT_FALSE(m->GetFloat("NoSuchParam", v));
  EXPECT_FALSE(m->ClearFloat("NoSuchParam"));
  EXPECT_FLOAT_EQ(v, 7);
}

TEST(AudioMixerTest, SnapshotTransitionBlendsOverRealTime) {
  auto m = load(kMixer);
  // Starting a transition moves nothing by itself; MasterVol stays at 0 until time is advanced.
  m->TransitionToSnapshot(*m->FindSnapshot("SS_MusicLPOn"), 2);
  EXPECT_FLOAT_EQ(value(*m, "MasterVol"), 0);
  // One of two seconds is half the blend: MasterVol goes from 0 toward -10 and reads -5, and the
  // other parameter reads 22000 - 21000 / 2 = 11500.
  m->Advance(1);
  EXPECT_FLOAT_EQ(value(*m, "MasterVol"), -5);
  EXPECT_FLOAT_EQ(value(*m, "MusicMasterLPF"), 11500);
  // A new transition starts from where the blend is.
  m->TransitionToSnapshot(*m->FindSnapshot("SS_MusicLPOff"), 1);
  // The blend now runs from -5 to 0 over one second, so half a second gives -2.5. Starting from
  // the full snapshot value of -10 would give -5 instead.
  m->Advance(0.5f);
  EXPECT_FLOAT_EQ(value(*m, "MasterVol"), -2.5f);  // snapshot lacks it: the parameter's default
  // Far more than the half second left: the blend must stop on its target and not run past it.
  m->Advance(5);
  EXPECT_FLOAT_EQ(value(*m, "MasterVol"), 0);
  EXPECT_EQ(m->currentSnapshot()->name(), "SS_MusicLPOff");
}

TEST(AudioMixerTest, TransitionRunsInTheEngineWhileTheWorldIsFrozen) {
  Engine engine;
  engine.setFrameTime(0.25f);
  Time::setTimeScale(0);
  AudioMixer& m = AudioSystem::current().AddMixer(load(kMixer));
  m.FindSnapshot("SS_MusicLPOn")->TransitionTo(1);
  // Two frames of 0.25 s are half of the one-second transition, hence -5. On scaled time the mixer
  // would not move at all and MasterVol would still read 0.
  engine.RunFrames(2);
  EXPECT_FLOAT_EQ(value(m, "MasterVol"), -5);
}

TEST(AudioMixerTest, GroupsFoundByNameAndPathInTreeOrder) {
  auto m = load(kMixer);
  std::vector<std::string> paths;
  for (auto& g : m->groups()) paths.push_back(g->path());
  // The order is depth first with parents before children and siblings as written in the JSON, so
  // both children of Game come before Music.
  EXPECT_EQ(paths, (std::vector<std::string>{"Master", "Master/Game", "Master/Game/Weapons",
                                             "Master/Game/LargeRobots", "Master/Music"}));
  auto found = m->FindMatchingGroups("Weapons");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name(), "Weapons");
  // A path matches the group itself and everything below it: Game, Weapons and LargeRobots.
  EXPECT_EQ(m->FindMatchingGroups("Master/Game").size(), 3u);
  EXPECT_TRUE(m->FindMatchingGroups("Drums").empty());
  EXPECT_EQ(m->FindGroup("Music")->path(), "Master/Music");

  // Sources resolve their output group by name through the audio module.
  Engine engine;
  AudioSystem::current().AddMixer(load(kMixer));
  auto& go = engine.CreateObject("Gun");
  // The object stays inactive while the component is set up, so outputGroup is filled in before
  // the source becomes active.
  go.SetActive(false);
  auto* s = go.AddComponent<AudioSource>();
  // The mixer's name comes before the colon and the group's full path after it.
  s->outputGroup = "TestMixer:Master/Game/Weapons";
  go.SetActive(true);
  ASSERT_NE(s->outputAudioMixerGroup(), nullptr);
  EXPECT_EQ(s->outputAudioMixerGroup()->name(), "Weapons");
}

TEST(AudioMixerTest, BadMixerFilesGiveClearErrors) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[1]", "mixer.json: not a JSON object"},
      {"{}", "mixer.json: needs a \"name\""},
      {R"({"name": "M", "groups": [{"children": []}]})", "mixer.json: groups[0] needs a \"name\""},
      {R"({"name": "M", "groups": [{"name": "A", "children": [{}]}]})",
       "mixer.json: groups[0].children[0] needs a \"name\""},
      {R"({"name": "M", "parameters": {"V": "loud"}})", "mixer.json: parameter \"V\" needs a numeric default"},
      {R"({"name": "M", "parameters": {"V": 0}, "snapshots": [{"name": "S", "values": {"W": 1}}]})",
       "mixer.json: snapshots[0]: \"W\" is not an exposed parameter with a number"},
      {R"({"name": "M", "snapshots": [{"name": "S"}], "startSnapshot": "T"})",
       "mixer.json: \"startSnapshot\" names no snapshot"},
  };
  for (const Case& c : cases) {
    LoadStatus status;
    // A refused text must give no mixer at all, with both the message and the file name left in
    // status.
    EXPECT_EQ(AudioMixer::FromJsonText(c.text, "mixer.json", status), nullptr) << c.text;
    EXPECT_EQ(status.error, c.error);
    EXPECT_EQ(status.file, "mixer.json");
  }
}

}  // namespace

namespace {

TEST(AudioAssetsTest, ShippedMixerAndClipsLoad) {
  Engine engine;
  Log::Clear();
  AudioMixer* m = AudioSystem::current().FindMixer("GameMixer");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_NE(m->FindSnapshot("SS_MusicLPOn"), nullptr);
  ASSERT_FALSE(m->FindMatchingGroups("Weapons").empty());
  // Starts at 0 so that the 1 expected below can only have come from the mixer.
  float pitch = 0;
  EXPECT_TRUE(m->GetFloat("MasterPitch", pitch));
  EXPECT_FLOAT_EQ(pitch, 1);
}

}  // namespace
