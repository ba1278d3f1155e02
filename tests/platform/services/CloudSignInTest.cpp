// Cloud stand-in: sign-in modes, latency, and answers that always come on a
// later frame, whether asked between frames, from a component or from an answer.
#include <gtest/gtest.h>

#include "CloudTestUtil.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

// Makes a request from inside Update, as game code does.
class CloudRequestProbe : public Component {
  HC_COMPONENT(CloudRequestProbe, Component)
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The callable is moved out and onUpdate left empty before the call, so the request is made in
    // a single Update even though the component goes on updating in later frames.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};
HC_REGISTER_COMPONENT(CloudRequestProbe)

namespace {

using testing::Answer;
using testing::CloudTest;

// Offline wins over the mode: "never" with offline "true" is still answered, with false. Without
// Activate even "ok" is answered with false, so in this table only "never" while online leaves the
// caller waiting.
TEST_F(CloudTest, SignInFollowsTheSettings) {
  const struct {
    const char* signIn;
    const char* offline;
    bool activate;
    bool answers, signedIn;
  } cases[] = {
      {"ok", "false", true, true, true},         {"refuse", "false", true, true, false},
      {"never", "false", true, false, false},    {"ok", "true", true, true, false},
      {"never", "true", true, true, false},      {"ok", "false", false, true, false},
      {"sometimes", "false", true, true, true},  // unknown: warned, then signed in
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.signIn) + " offline=" + c.offline + " activate=" + std::to_string(c.activate));
    // Each case needs a signed-out engine; otherwise the sign-in of the first case would carry
    // over into the "refuse" case.
    newSession();
    guard.set("cloud.signIn", c.signIn);
    guard.set("cloud.offline", c.offline);
    auto& services = CloudServices::Instance();
    if (c.activate) services.Activate();
    Answer<bool> a;
    services.Authenticate([&](bool ok) {
      a.arrived = true;
      a.value = ok;
    });
    // Runs a fixed number of frames, because the "never" case has no answer to wait for. Its
    // expected value of false is then simply what Answer starts with.
    engine().RunFrames(20);
    EXPECT_EQ(a.arrived, c.answers);
    EXPECT_EQ(a.value, c.signedIn);
    EXPECT_EQ(services.IsSignedIn(), c.signedIn);
    EXPECT_EQ(services.DisplayName(), c.signedIn ? "Player" : "");
  }
}

TEST_F(CloudTest, SignedInStateChangesOnlyWhenTheAnswerArrives) {
  guard.set("cloud.displayName", "a.very.long.name");
  services().Activate();
  Answer<bool> a;
  services().Authenticate(recorder(a));
  // No frame has run since the request, so a state that flipped inside Authenticate would be
  // caught here.
  EXPECT_FALSE(services().IsSignedIn());
  await(a);
  EXPECT_TRUE(a.value);
  EXPECT_TRUE(services().IsSignedIn());
  EXPECT_EQ(services().DisplayName(), "a.very.long.name");

  Answer<bool> again;  // already signed in: still answered later, with true
  services().Authenticate(recorder(again));
  EXPECT_FALSE(again.arrived);
  EXPECT_TRUE(await(again).value);
}

TEST_F(CloudTest, AnswersComeAfterTheConfiguredLatency) {
  ASSERT_TRUE(signIn().value);
  const struct {
    const char* latency;
    // Frames between request and answer. Zero, negative and unparsable settings all come out as 1,
    // the shortest delay.
    int frames;
  } cases[] = {{"1", 1}, {"4", 4}, {"0", 1}, {"-3", 1}, {"soon", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latency);
    // Changed while the session is already signed in, so the latency has to be read for each
    // request and not once at start-up.
    guard.set("cloud.latencyFrames", c.latency);
    Answer<testing::SavedGameAnswer> a;
    // The recorder notes askedIn when it is made, so no frame may run between this line and the
    // request. With latency "4" and a request after frame 10, the answer is noted in frame 14 and
    // the difference is 4.
    auto rec = recorder(a);
    services().OpenSavedGame("qzvt_00.sav", ConflictPolicy::LongestPlayTime,
                             [rec](CloudStatus s, const SavedGame& g) mutable { rec({s, g}); });
    await(a);
    // await gives up after 30 frames; stopping here keeps the default frame of 0 from producing a
    // misleading difference below.
    ASSERT_TRUE(a.arrived);
    EXPECT_EQ(a.frame - a.askedIn, c.frames);
  }
}

TEST_F(CloudTest, AnswersNeverArriveInTheFrameThatAsked) {
  ASSERT_TRUE(signIn().value);
  guard.set("cloud.latencyFrames", "1");
  // Starting at -1 makes a callback that never ran fail the comparisons below.
  int askedIn = -1, answeredIn = -1, chainedIn = -1;
  auto& probe = *engine().CreateObject("probe").AddComponent<CloudRequestProbe>();
  probe.onUpdate = [&] {
    askedIn = frame();
    services().OpenSavedGame("qzvt_00.sav", ConflictPolicy::LongestPlayTime,
                             [&](CloudStatus, const SavedGame& game) {
                               answeredIn = frame();
                               // Asked from inside an answer: still the next frame, not this one.
                               services().ReadSavedGame(game, [&](CloudStatus, const CloudServices::Bytes&) {
                                 chainedIn = frame();
                               });
                             });
  };
  // Asking, answering and the chained answer take three successive frames; the rest would reveal a
  // request that is made twice.
  engine().RunFrames(5);
  ASSERT_GT(askedIn, 0);
  EXPECT_EQ(answeredIn, askedIn + 1);
  EXPECT_EQ(chainedIn, answeredIn + 1);
  EXPECT_EQ(services().pendingAnswers(), 0u);
}

TEST_F(CloudTest, AnswersDueTogetherComeInRequestOrder) {
  ASSERT_TRUE(signIn().value);
  auto game = open("qzvt_00.sav").game;
  std::vector<std::string> order;
  // No frame runs between the commit and the read, so both fall due in the same frame. The read
  // uses the handle opened before the commit and must still return the new bytes.
  services().CommitSavedGame(game, {}, {'n', 'e', 'w'}, [&](CloudStatus s, const SavedGame&) {
    order.push_back(std::string("commit ") + CloudStatusName(s));
  });
  services().ReadSavedGame(game, [&](CloudStatus s, const CloudServices::Bytes& b) {
    order.push_back(std::string("read ") + CloudStatusName(s) + " " + std::string(b.begin(), b.end()));
  });
  engine().RunFrames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"commit Success", "read Success new"}));
}

}  // namespace
}  // namespace platform
