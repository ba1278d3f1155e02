// The aiming half of the controller: the head view answer, the head view ray
// against a wall, the camera shake offsets and the "All Ammo" stock list.
#include "player/weapons/PlayerWeaponsRig.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "weapons/AmmoStorage.h"

namespace player_weapons_testing {

using namespace platform;
using game::ZK_PlayerControls;

// Each case puts head, hit and target on the z axis, so the targetZ and hit values are plain
// distances in metres.
TEST(PlayerHeadView, Answers) {
  const Vector3 origin{0, 0, 0};
  struct Case {
    const char* what;
    float targetZ, hit;  // hit below 0: nothing within 10 m
    bool clear, mismatch;
  };
  // Clear and mismatch are separate answers. A hit at 1.5 m blocks the view yet reports no
  // mismatch, while hits from 2.5 m on leave it clear. With the target at 5 m and the hit at 4 m
  // the 1 m gap is tolerated; a target at 8 m with a hit at 3 m leaves 5 m and is a mismatch.
  const std::vector<Case> cases = {
      {"nothing on the line", 30, -1, true, false},
      {"an obstacle 1.5 m ahead", 30, 1.5f, false, false},
      {"a wall at 8 m, target at 30 m", 30, 8, true, true},
      {"hit just short of a near target", 5, 4, true, false},
      {"hit well short of the target", 8, 3, true, true},
      {"target closer than 1.8 m", 1.5f, 2.5f, true, true},
  };
  for (const Case& c : cases) {
    // Preset to true, so a case that expects false passes only if the call writes the flag.
    bool mismatch = true;
    EXPECT_EQ(ZK_PlayerControls::HeadViewAnswer(origin, {0, 0, c.targetZ}, c.hit, mismatch), c.clear) << c.what;
    EXPECT_EQ(mismatch, c.mismatch) << c.what;
  }
}

class PlayerAimingTest : public PlayerWeaponsRig {};

TEST_F(PlayerAimingTest, AWallInFrontOfTheHeadBlocksTheView) {
  Spawn("None,None,None,W_Pistol_P9:0,0,0,15:0,0,0,2000");
  bool mismatch = false;
  Vector3 target = player->transform().position() + player->transform().forward() * 30 + Vector3(0, 1.7f, 0);
  EXPECT_TRUE(controls->IsHeadViewClear(target, mismatch));
  GameObject& wall = CreateObject("Wall");
  wall.AddComponent<BoxCollider>()->setSize({6, 4, 0.2f});
  // The wall is 4 m high and centred 1.5 m up, so it spans -0.5 to 3.5 m and covers a ray at head
  // height.
  wall.transform().setPosition(player->transform().position() + player->transform().forward() * 1.5f + Vector3(0, 1.5f, 0));
  engine->RunFrames(2);
  EXPECT_FALSE(controls->IsHeadViewClear(target, mismatch));
}

TEST_F(PlayerAimingTest, ShotShakeOffsetsTheCameraPoints) {
  Spawn("");
  controls->yCamFollowPoint = {0.7f, 1.4f, -0.2f};
  // The shake is subtracted from the stored point: 0.7 - 0.1 = 0.6 and 1.4 - 0.2 = 1.2, with z
  // left alone.
  controls->ShootingCamShake(0.1f, 0.2f);
  Vector3 p = controls->camFollowPoint->localPosition();
  EXPECT_NEAR(p.x, 0.6f, 1e-5f);
  EXPECT_NEAR(p.y, 1.2f, 1e-5f);
  EXPECT_NEAR(p.z, -0.2f, 1e-5f);
}

TEST_F(PlayerAimingTest, AllAmmoTargetInfoListsTheStock) {
  Spawn("");
  GameObject& go = CreateObject("AmmoBox");
  // No contents are given to this box, so the figures in the expected text are the stock it starts
  // with by itself.
  auto* box = go.AddComponent<game::AmmoStorage>();
  game::ObjectTypeScript* all = nullptr;
  for (const std::string& code : game::WeaponsAmmo::Codes()) {
    GameObject& mag = CreateObject("Mag_" + code, &go.transform());
    auto* ot = mag.AddComponent<game::ObjectTypeScript>();
    ot->objectType = "AmmoSupply";
    ot->objectName = code + " Ammo";
    box->ammoMagPacks.emplace_back(&mag.transform());
  }
  GameObject& mag = CreateObject("Mag_All", &go.transform());
  all = mag.AddComponent<game::ObjectTypeScript>();
  all->objectType = "AmmoSupply ALL";
  all->objectName = "All Ammo";
  all->description = "Supply Box";
  box->ammoMagPacks.emplace_back(&mag.transform());
  engine->RunFrames(2);
  EXPECT_EQ(controls->GetTargetInfo(mag),
            "All Ammo\nSupply Box762M(720), 556M(820), 50BX(90), 22E(1200), \n9MM(1100), 357M(630), PlasmaPack(21)");
}

}  // namespace player_weapons_testing
