// A weapon's hit collider shakes it: out over 0.2 s, back over 0.4 s, ending on
// the saved rotation exactly; a shake under way is not restarted.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace {

using namespace platform;
using game::A_HitCollissions;

TEST(HitShake, TurnsTheWeaponAndReturnsToTheSavedRotation) {
  Engine engine;
  GameObject& gun = engine.CreateObject("W_Pistol_Test");
  const Quaternion start = Quaternion::Euler(0, 30, 0);
  gun.transform().setLocalRotation(start);
  auto* hit = gun.AddComponent<A_HitCollissions>();
  engine.Frame();

  hit->PlayHitShakeAnim();
  EXPECT_TRUE(hit->isAnimating);
  engine.RunFrames(12);  // 0.2 s: fully turned
  EXPECT_GT(Quaternion::Angle(gun.transform().localRotation(), start), 5.0f);
  hit->PlayHitShakeAnim();  // ignored while the shake runs
  engine.RunFrames(26);     // past 0.6 s in all
  EXPECT_FALSE(hit->isAnimating);
  EXPECT_LT(Quaternion::Angle(gun.transform().localRotation(), start), 1e-3f);
}

TEST(HitShake, OnlyWeaponsShake) {
  Engine engine;
  GameObject& arm = engine.CreateObject("LeftArm");
  auto* hit = arm.AddComponent<A_HitCollissions>();
  engine.Frame();
  hit->PlayHitShakeAnim();
  EXPECT_FALSE(hit->isAnimating);
}

}  // namespace
