// Noise tags: broadcast cadence, radius, sender filter, lifetime, time scale 0.
#include "body/SoundBroadcastNotify.h"

#include "body/BodyTestSupport.h"
#include "body/SoundSensingFlags.h"
#include "enemies/AI_MainControl.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;
using Alert = AI_SensingAbility::SoundAlert;

// Counts what a robot's senses are told.
class NoiseTagTest : public BodyTest {
 protected:
  // One robot as the tests see it: the brain shows that an alert arrived, the senses show which
  // tag they remember.
  struct Listener {
    AI_MainControl* brain = nullptr;
    AI_SensingAbility* senses = nullptr;
  };
  Listener robot(const std::string& side, Vector3 at) {
    GameObject& root = engine->CreateObject("Robot_" + side);
    root.setTag(side);
    root.transform().setPosition(at);
    Listener l;
    l.brain = root.AddComponent<AI_MainControl>();
    // The senses sit on a child object with its own tag, while the side that a noise tag compares
    // with its sender is the tag of the root.
    GameObject& s = engine->CreateObject("AI_Senses", &root.transform());
    s.setTag("AI_Senses");
    l.senses = s.AddComponent<AI_SensingAbility>();
    return l;
  }
  SoundBroadcastNotify* tag(Vector3 at, const std::string& sender, float radius = 5, float life = 3) {
    GameObject& go = engine->CreateObject("NoiseTag");
    go.transform().setPosition(at);
    // The fields are filled in after the component is added but before a frame runs, so the first
    // broadcast already uses them.
    auto* t = go.AddComponent<SoundBroadcastNotify>();
    t->senderTag = sender;
    t->soundRadius = radius;
    t->expireTimeSec = life;
    t->alertType = Alert::MinorSound;
    return t;
  }
  // Times (scaled seconds since the tag was placed) at which the listener was alerted.
  std::vector<float> alertTimes(Listener& l, float seconds) {
    std::vector<float> times;
    float start = Time::time();
    // Frames are counted at 60 a second, so 3.5 s is 210 frames. The count ignores the time scale,
    // which lets the loop end even when scaled time stands still.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // Cleared before the frame, so a target found after it was set during that very frame.
      l.brain->currentTarget = nullptr;
      engine->Frame();
      if (l.brain->currentTarget) times.push_back(Time::time() - start);
      // The remembered tag is dropped so that a repeat broadcast of the same tag counts as a new
      // alert.
      l.senses->previousSoundTag = nullptr;
    }
    return times;
  }
};

TEST_F(NoiseTagTest, BroadcastsEveryHalfSecondUntilItsLifetimeEnds) {
  Listener l = robot("EnemyBot", {0, 0, 3});
  SoundBroadcastNotify* t = tag({0, 0, 0}, "Player");
  Ref<GameObject> obj = &t->gameObject();
  // The window outlasts the 3 s lifetime by half a second. Alerts are due at 0.5, 1, 1.5, 2 and
  // 2.5 s, and a sixth at 3 s would break the count.
  std::vector<float> times = alertTimes(l, 3.5f);
  ASSERT_EQ(times.size(), 5u) << ::testing::PrintToString(times);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(times[i], 0.5f * static_cast<float>(i + 1), 0.05f);
  EXPECT_FALSE(obj) << "gone after its 3 s";
}

TEST_F(NoiseTagTest, RadiusIsInclusiveAndTheSenderSideIsNotTold) {
  struct Case {
    const char* what;
    const char* side;
    float distance;
    bool heard;
  } cases[] = {{"exactly at the radius", "EnemyBot", 5.0f, true},
               {"just outside", "EnemyBot", 5.01f, false},
               {"the sender's own side", "Player", 1.0f, false},
               {"untagged sender is heard by all", "Player", 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listener l = robot(c.side, {c.distance, 0, 0});
    // Puts the senses exactly on the root, so their distance to the tag is c.distance. A small
    // offset could tip the 5.0 and 5.01 rows.
    l.senses->transform().setLocalPosition({0, 0, 0});
    // Only the last row's text starts with "untagged", which gives it a sender without a side.
    // Tags of earlier rows live for 3 s and are still around, but each has made its first
    // broadcast by 0.6 s and does not tell robots that come later.
    tag({0, 0, 0}, std::string(c.what).rfind("untagged", 0) == 0 ? "Untagged" : "Player");
    EXPECT_EQ(!alertTimes(l, 0.6f).empty(), c.heard);
    Destroy(l.brain->gameObject());
    engine->Frame();
  }
}

TEST_F(NoiseTagTest, ShortLivedTagsAndLateRobotsAreNeverTold) {
  Listener early = robot("EnemyBot", {1, 0, 0});
  // A life of 0.4 s ends before the first broadcast at 0.5 s, so this tag stays silent.
  tag({0, 0, 0}, "Player", 5, 0.4f);
  EXPECT_TRUE(alertTimes(early, 1.0f).empty()) << "lifetime below 0.5 s";
  tag({0, 0, 0}, "Player");
  engine->RunSeconds(0.6f);  // first broadcast done
  Listener late = robot("EnemyBot", {1, 0, 0});
  // The second tag is 0.6 s old here, so its broadcasts at 1 and 1.5 s fall inside this window,
  // and the late robot is well within the radius.
  EXPECT_TRUE(alertTimes(late, 1.0f).empty());
}

TEST_F(NoiseTagTest, NothingHappensWhileTheWorldIsFrozen) {
  Listener l = robot("EnemyBot", {1, 0, 0});
  SoundBroadcastNotify* t = tag({0, 0, 0}, "Player");
  Time::setTimeScale(0);
  // These 120 frames pass without scaled time, so neither the broadcast nor the expiry counter
  // moves.
  EXPECT_TRUE(alertTimes(l, 2.0f).empty());
  EXPECT_FLOAT_EQ(t->expireTimeCounter, 0);
  Time::setTimeScale(1);
  EXPECT_FALSE(alertTimes(l, 0.6f).empty());
}

TEST_F(NoiseTagTest, QuieterTagsAreIgnoredWhileALouderOneLives) {
  Listener l = robot("EnemyBot", {1, 0, 0});
  SoundBroadcastNotify* heavy = tag({0, 0, 0}, "Player");
  heavy->alertType = Alert::HeavySound;
  // RunSeconds is used instead of alertTimes, which would wipe the remembered tag this test is
  // about.
  engine->RunSeconds(0.55f);
  ASSERT_EQ(l.senses->previousSoundTag.get(), heavy);
  SoundBroadcastNotify* minor = tag({0, 0, 0}, "Player");
  engine->RunSeconds(0.55f);
  EXPECT_EQ(l.senses->previousSoundTag.get(), heavy);
  // This brings the clock to 3.6 s. The heavy tag ended at 3 s and the minor one, placed at 0.55
  // s, at 3.55 s, so neither competes with the next tag.
  engine->RunSeconds(2.5f);  // the heavy tag has expired
  SoundBroadcastNotify* later = tag({0, 0, 0}, "Player");
  engine->RunSeconds(0.55f);
  EXPECT_EQ(l.senses->previousSoundTag.get(), later);
  (void)minor;
}

TEST_F(NoiseTagTest, EmitterPlacesTagsFromItsTemplates) {
  GameObject& player = engine->CreateObject("Player");
  player.setTag("Player");
  auto* flags = player.AddComponent<SoundSensingFlags>();
  flags->soundTagGunSound = "NoiseTagGunShot";
  flags->soundTagSprint = "NoiseTagSprint";
  SoundBroadcastNotify* shot = flags->PlaceTagGunSound({1, 2, 3}, 42);
  ASSERT_NE(shot, nullptr);
  // The gun tag takes its sender from the tag of the object that carries the emitter, and its
  // radius from the argument.
  EXPECT_EQ(shot->senderTag, "Player");
  EXPECT_FLOAT_EQ(shot->soundRadius, 42);
  SoundBroadcastNotify* engineNoise = flags->PlaceTag({0, 0, 0}, "SoundTagEngine-Truck", Alert::HeavySound, 20, 2);
  ASSERT_NE(engineNoise, nullptr);
  EXPECT_EQ(engineNoise->gameObject().name(), "SoundTagEngine-Truck");
  EXPECT_EQ(engineNoise->senderTag, "Untagged") << "keeps the template's sender";
  EXPECT_EQ(flags->PlaceTagFootstepWalk({0, 0, 0}), nullptr) << "no template set";
}

}  // namespace
