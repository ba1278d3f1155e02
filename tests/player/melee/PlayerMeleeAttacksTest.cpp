// The player's melee: strike table, hit windows against the hit-stop, limbs
// that cannot strike, a blade that is gone, the kick's knock-back target and
// the two-handed stealth kill.
#include "player/melee/PlayerMeleeAttacks.h"

#include "body/A_HitCollissions.h"
#include "body/A_MeleeCollissions.h"
#include "body/BodyTestSupport.h"
#include "body/HumanoidDamageSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using namespace game;

// Passes 33 as the blade damage and expects only trigger 4 to return it; the four limb triggers
// ignore the argument and keep their own 15 or 10.
TEST(MeleeStrikeTest, FeetHandsAndTheBlade) {
  struct Case {
    int trigger, damage;
    bool blade;
    int sound;
    float volume;
  } cases[] = {{0, 15, false, 1, 1.5f}, {1, 15, false, 1, 1.5f}, {2, 10, false, 0, 1},
               {3, 10, false, 0, 1},    {4, 33, true, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    MeleeStrike s = MeleeStrikeFor(c.trigger, 33);
    EXPECT_EQ(s.damage, c.damage);
    EXPECT_EQ(s.blade, c.blade);
    // A blade's sound and volume are not compared, so the -1 and 0 in its row assert nothing.
    if (!c.blade) {
      EXPECT_EQ(s.soundIndex, c.sound);
      EXPECT_FLOAT_EQ(s.volume, c.volume);
    }
  }
}

// A player with an animator and five melee triggers, and two robots with a leg
// part each, at 60 frames a second.
class PlayerMeleeTest : public body_testing::BodyTest {
 protected:
  // The base set-up runs first because the engine used below comes from it. The melee component
  // has its five triggers assigned before the first frame runs.
  void SetUp() override {
    BodyTest::SetUp();
    // A 0.12 s hit-stop is 7.2 frames at this rate, so the pose is still frozen after 7 frames and
    // free by the 9th. The frame counts in the window test depend on it.
    engine->setFrameTime(1.f / 60);
    GameObject& p = engine->CreateObject("Player");
    animator = p.AddComponent<Animator>();
    body = p.AddComponent<HumanoidDamageSys>();
    melee = p.AddComponent<PlayerMeleeAttacks>();
    // The order here gives every trigger number in this fixture its meaning: 0 left foot, 1 right
    // foot, 2 left hand, 3 right hand, 4 blade.
    Ref<A_MeleeCollissions>* slots[] = {&melee->feetLCollission, &melee->feetRCollission, &melee->handLCollission,
                                        &melee->handRCollission, &melee->knifeCollision};
    for (int i = 0; i < 5; ++i) {
      GameObject& t = engine->CreateObject("Trigger" + std::to_string(i), &p.transform());
      t.AddComponent<BoxCollider>()->setIsTrigger(true);
      // Spacing the triggers one unit apart lets effectsAt() tell by position alone which limb an
      // effect belongs to.
      t.transform().setLocalPosition({static_cast<float>(i), 1, 0});
      triggers[i] = t.AddComponent<A_MeleeCollissions>();
      *slots[i] = triggers[i];
    }
    for (int i = 0; i < 2; ++i) {
      robots[i] = &engine->CreateObject("Robot" + std::to_string(i));
      robots[i]->transform().setPosition({static_cast<float>(i) * 3, 0, 2});
      GameObject& leg = engine->CreateObject("ColliderLegLL", &robots[i]->transform());
      leg.setLayer(9);
      legCol[i] = leg.AddComponent<BoxCollider>();
      legs[i] = leg.AddComponent<A_HitCollissions>();
    }
    engine->Frame();
  }
  // The trigger touches robot `r`'s leg.
  void touch(int trigger, int r) { triggers[trigger]->OnTriggerEnter(*legCol[r]); }
  void run(float seconds) { engine->RunSeconds(seconds); }

  // The impact effects shown at a trigger's point.
  int effectsAt(int trigger) {
    // Counts every emitter in the world that lies within a millimetre of the trigger, old ones
    // included. A test that counts twice must let the earlier effects finish first.
    int n = 0;
    for (auto* e : FindObjectsOfType<ParticleEmitter>())
      if (Vector3::Distance(e->transform().position(), triggers[trigger]->transform().position()) < 1e-3f) ++n;
    return n;
  }

  Animator* animator = nullptr;
  HumanoidDamageSys* body = nullptr;
  PlayerMeleeAttacks* melee = nullptr;
  A_MeleeCollissions* triggers[5] = {};
  GameObject* robots[2] = {};
  // legCol and legs share the robot's index: the collider is what touch() reports to a trigger,
  // the hit part is where the lost life is read.
  Collider* legCol[2] = {};
  A_HitCollissions* legs[2] = {};
};

// One touch is enough for several hits, since the contact is counted again after each hit-stop. A
// 0.35 s window is 21 frames, with hits in frames 1, 10 and 19, so the leg loses 45; a 0.1 s
// window is 6 frames and closes after the first hit, so it loses 15.
TEST_F(PlayerMeleeTest, AWindowCountsOneHitPerHitStopWhileItIsOpen) {
  struct Case {
    float window;
    int hits;
  } cases[] = {{0.1f, 1}, {0.35f, 3}};  // a hit, then one per 9 frames (0.12 s stop + the frame after)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // Refilled for each case, so the loss is always measured from 500 and the leg outlasts all
    // three hits.
    legs[0]->lifeValue = legs[0]->maxLifeValue = 500;
    melee->EnableMeleeCollisionFR(c.window);
    EXPECT_TRUE(triggers[1]->GetCollider()->enabled());
    touch(1, 0);
    engine->Frame();
    EXPECT_FALSE(animator->enabled()) << "the hit-stop freezes the pose";
    for (int f = 0; f < 6; ++f) engine->Frame();
    EXPECT_FALSE(animator->enabled()) << "still frozen after 7 frames";
    // This makes 9 frames, or 0.15 s. In the longer window the next hit falls in frame 10 and
    // freezes the pose again, so one more frame here would fail the check.
    for (int f = 0; f < 2; ++f) engine->Frame();
    EXPECT_TRUE(animator->enabled()) << "back once 0.12 s have passed";
    // Runs past the end of the longer window and past its last hit-stop, so nothing carries over
    // into the next case.
    run(0.6f);
    EXPECT_EQ(500 - legs[0]->lifeValue, 15 * c.hits);
    EXPECT_FALSE(triggers[1]->GetCollider()->enabled());
    EXPECT_FALSE(triggers[1]->isHit) << "the window's end clears the hit";
  }
}

TEST_F(PlayerMeleeTest, ABladeStrikeWithTheBladeGoneOrATouchedPartGoneHitsNothing) {
  legs[0]->lifeValue = 500;
  melee->EnableKnifeCollision(0.1f);
  touch(4, 0);
  run(0.3f);
  EXPECT_EQ(legs[0]->lifeValue, 500) << "no weapon in hand: no blade";
  EXPECT_TRUE(animator->enabled());

  melee->EnableMeleeCollisionHL(0.1f);
  touch(2, 0);
  // The part goes after the contact is recorded but before a frame has handled it, so the strike
  // has to cope with a contact whose part no longer exists.
  Destroy(legs[0]->gameObject());
  run(0.3f);  // the contact counts with its part destroyed: effect and hit-stop, no message
  // 0.3 s outlasts the 0.12 s stop, so this shows that the pose is released even when the struck
  // part is gone.
  EXPECT_TRUE(animator->enabled());
}

// Each foot touches a different robot, so the chosen target reveals which foot was read: leg type
// 0 takes the left foot's, 1 the right foot's, and 2 finds none.
TEST_F(PlayerMeleeTest, TheKickPushesTheBodyTheChosenFootTouched) {
  struct Case {
    int legType;
    int pushed;  // robot index, -1 none
  } cases[] = {{0, 0}, {1, 1}, {2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legType);
    Log::Clear();
    // Clears the contacts of the previous case, so the target can only come from the two touches
    // below.
    triggers[0]->ResetTargetHits();
    triggers[1]->ResetTargetHits();
    touch(0, 0);
    touch(1, 1);
    Vector3 before[2] = {robots[0]->transform().position(), robots[1]->transform().position()};
    melee->PushBackAttack(c.legType);
    EXPECT_TRUE(Log::Contains("Player PushBackAttack " + std::to_string(c.legType)));
    // Long enough for the kick to pick its target and start the push, short enough that the push
    // is still under way. The further second below lets it end and drop the target.
    run(0.12f);
    Transform* want = c.pushed < 0 ? nullptr : &robots[c.pushed]->transform();
    EXPECT_EQ(melee->targetToPushBack.get(), want);
    EXPECT_EQ(melee->isMoveTargetMoving, want != nullptr);
    run(1);
    EXPECT_FALSE(melee->isMoveTargetMoving);
    EXPECT_EQ(melee->targetToPushBack.get(), nullptr);
    if (want) {
      EXPECT_FALSE(triggers[0]->isHit || triggers[1]->isHit) << "both feet forget their hit";
    }
    for (int r = 0; r < 2; ++r) EXPECT_EQ(robots[r]->transform().position(), before[r]) << "no mover, no move";
  }
}

TEST_F(PlayerMeleeTest, AKnockBackMovesAMoverOnlyWhileTheWorldRuns) {
  auto* mover = robots[0]->AddComponent<CharacterMover>();
  ASSERT_NE(mover, nullptr);
  engine->Frame();
  melee->targetToPushBack = &robots[0]->transform();
  // RunSeconds counts real time, so frames still pass at time scale 0. The knock-back starts in
  // that state and must not move the robot until the scale is back at 1.
  Time::setTimeScale(0);
  Vector3 p0 = robots[0]->transform().position();
  melee->KnockBackTarget(0.5f);
  run(0.2f);
  EXPECT_EQ(robots[0]->transform().position(), p0) << "frozen: the last step is not repeated";
  Time::setTimeScale(1);
  run(0.4f);
  EXPECT_NE(robots[0]->transform().position(), p0);
}

// A detached limb opens no window: its trigger stays off and forgets its hit.
TEST_F(PlayerMeleeTest, ADetachedLimbsWindowStaysShut) {
  // Trigger i belongs to the left leg, right leg, left arm and right arm.
  bool* detached[] = {&body->isLegLDetached, &body->isLegRDetached, &body->isArmLDetached, &body->isArmRDetached};
  auto open = [&](int i) {
    if (i == 0) melee->EnableMeleeCollisionFL(0.1f);
    if (i == 1) melee->EnableMeleeCollisionFR(0.1f);
    if (i == 2) melee->EnableMeleeCollisionHL(0.1f);
    if (i == 3) melee->EnableMeleeCollisionHR(0.1f);
  };
  // Each limb first opens its window while attached, which proves that the later refusal comes
  // from the detached flag and not from the set-up.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Collider* col = triggers[i]->GetCollider();
    open(i);
    EXPECT_TRUE(col->enabled()) << "attached: the window opens";
    run(0.2f);
    EXPECT_FALSE(col->enabled());

    *detached[i] = true;
    // Set by hand because no touch happens here; it gives the end of the shut window something to
    // clear.
    triggers[i]->isHit = true;
    open(i);
    EXPECT_FALSE(col->enabled()) << "detached: no window";
    run(0.2f);
    EXPECT_FALSE(triggers[i]->isHit) << "the window's end still clears the hit";
    *detached[i] = false;
  }
}

// A stealth kill of type 6 strikes with each hand the player still has.
TEST_F(PlayerMeleeTest, TheTwoHandedStealthKillStrikesOnlyWithAttachedArms) {
  melee->effects_ImpactHit = "FX_HitFist";
  struct Case {
    bool armL, armR;  // detached
    int left, right;  // effects shown
  } cases[] = {{false, false, 1, 1}, {true, false, 0, 1}, {false, true, 1, 0}, {true, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.armL << c.armR);
    body->isArmLDetached = c.armL;
    body->isArmRDetached = c.armR;
    // Named again for each case, so the test does not depend on whether the previous kill kept its
    // target.
    melee->stealthKillTarget = robots[0];
    melee->SendStealthKillType(6);
    // Three frames: enough for the strikes to land, but well inside the 0.12 s hit-stop, so the
    // pose can still be seen frozen.
    run(0.05f);
    EXPECT_EQ(effectsAt(2), c.left);
    EXPECT_EQ(effectsAt(3), c.right);
    EXPECT_EQ(animator->enabled(), !(c.left || c.right)) << "a strike stops the pose";
    run(1);  // the effects finish and the hit-stop ends
  }
}

// The first three calls run with no target and pass if they simply return. The later ones have a
// robot that owns only a leg part, so the torso lookup comes up empty and the player must stay
// exactly where it was.
TEST_F(PlayerMeleeTest, StealthKillHandlersWithoutATargetOrItsPartsDoNothing) {
  melee->LookAtKillTarget();
  melee->MoveToTargetTorso();
  melee->SendStealthKillType(1);
  melee->stealthKillTarget = robots[0];  // no torso part, no robot animations
  Vector3 p0 = melee->transform().position();
  melee->MoveToTargetTorso();
  melee->SendStealthKillType(6);
  run(0.5f);
  EXPECT_EQ(melee->transform().position(), p0);
}

}  // namespace
