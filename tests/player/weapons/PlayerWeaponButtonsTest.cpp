// The weapon button step with the bundled HUD: holding the empty-hand slot
// drops everything, releasing a half-done throw cancels it without a swap, and
// untoggling the slot in hand swaps with the spare.
#include "player/weapons/PlayerWeaponsRig.h"

#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "player/hud/OSD_toggleButtons.h"

namespace player_weapons_testing {

using namespace platform;

class PlayerWeaponButtonsTest : public PlayerWeaponsRig {
 protected:
  // The camera and the HUD are made before the player, so the player's start-up runs with both in
  // the scene. A failed ASSERT in here ends only this helper, not the test that called it.
  void WithHud(const std::string& record) {
    LoadResult cam = testsupport::LoadObjects(
        {testsupport::SceneObject("Main Camera").At(0, 2, -10).With("Camera").Child(
            testsupport::SceneObject("CrosshairPoint").At(0, 0, 5).With("SpriteRenderer"))},
        "camera");
    ASSERT_TRUE(cam.ok) << cam.error;
    GameObject* h = InstantiateTemplate("HUD", {}, Quaternion::identity());
    // The log is reported before the assertion below leaves the function, so the reason for a
    // failed template is shown.
    if (!h)
      for (auto& l : Log::Lines()) ADD_FAILURE() << l.text;
    ASSERT_NE(h, nullptr);
    hud = h->GetComponent<game::OSD_toggleButtons>();
    ASSERT_NE(hud, nullptr);
    Spawn(record);
  }
  static InputSystem& input() { return InputSystem::current(); }
  // Frames run both while the touch is down and after it is up, so the button step gets to see the
  // press and the release.
  void tap(const std::string& touch) {
    input().PressTouch(touch);
    engine->RunFrames(2);
    input().ReleaseTouch(touch);
    engine->RunFrames(2);
  }
  game::OSD_toggleButtons* hud = nullptr;
};

TEST_F(PlayerWeaponButtonsTest, HoldingTheEmptyHandSlotDropsEverything) {
  // The last slot of the record is the gun hand. It is None here, so the weapon type is 0 and the
  // empty-hand button is the one for the slot in use.
  WithHud("W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,None:0,15,30,0:2000,2000,2400,0");
  ASSERT_EQ(controls->weaponType, 0);
  input().PressTouch("WeaponButton1");
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(weapons->statusInfoShown) << "no text in the first 0.3 s";
  // The hold is now 0.32 s and the counter has gone from 2 to 1.68, shown as 1.7.
  engine->RunSeconds(0.12f);
  EXPECT_EQ(weapons->statusInfoText, "Drop All Weapons (1.7)");
  EXPECT_EQ(weapons->statusInfoColor, Color(1, 0, 0, 1));
  // This brings the hold to 2.12 s, past the 2 s the counter needs. It is back at 2 afterwards,
  // ready for the next hold.
  engine->RunSeconds(1.8f);
  input().ReleaseTouch("WeaponButton1");
  engine->RunFrames(2);
  EXPECT_FALSE(weapons->HasWeapon());
  EXPECT_EQ(Record(), "None,None,None,None:0,0,0,0:0,0,0,0");
  EXPECT_FLOAT_EQ(weapons->dropWeaponCounter, 2);
}

TEST_F(PlayerWeaponButtonsTest, ReleasingAHalfDoneThrowCancelsItWithoutASwap) {
  WithHud("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  ASSERT_NE(inHand, nullptr);
  ASSERT_EQ(controls->weaponType, 2);
  // A press and release leaves aiming switched on, so the button need not be held during the
  // throw.
  input().PressButton("Aim");
  engine->RunFrames(2);
  input().ReleaseButton("Aim");
  engine->RunFrames(5);
  ASSERT_TRUE(controls->isAiming);
  input().PressTouch("WeaponButton3");
  engine->RunSeconds(0.8f);
  // Only the start of the text is compared, since the seconds in the brackets change as the
  // counter runs.
  EXPECT_EQ(weapons->statusInfoText.rfind("Throw Pistol (", 0), 0u) << weapons->statusInfoText;
  EXPECT_TRUE(anims->IsThrowWeaponReady());
  // Released after 0.8 s of the 2 s hold. A short tap on this same button would swap the pistols,
  // so the cancel must also keep the release from counting as a tap.
  input().ReleaseTouch("WeaponButton3");
  engine->RunSeconds(1.0f);
  EXPECT_FALSE(anims->IsThrowWeaponReady());
  EXPECT_FALSE(weapons->isSwapWeapons) << "the release does not swap";
  EXPECT_EQ(weapons->GunHandWeapon(), inHand);
  EXPECT_FLOAT_EQ(weapons->dropWeaponCounter, 2);
}

TEST_F(PlayerWeaponButtonsTest, UntogglingTheSlotInHandSwapsWithTheSpare) {
  WithHud("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* spare = weapons->holsterPistolTempSwap.get();
  // Both pistols are the same model, so only their pointers tell which one is in the hand.
  ASSERT_TRUE(inHand && spare);
  tap("WeaponButton3");
  // The swap happens while its clip plays, so the hands are checked only after it has had time to
  // end.
  engine->RunSeconds(1.5f);
  EXPECT_EQ(weapons->GunHandWeapon(), spare) << "the swap clip holstered one and armed the other";
  EXPECT_EQ(weapons->holsterPistolTempSwap.get(), inHand);
  EXPECT_FALSE(weapons->isSwapWeapons);
}

}  // namespace player_weapons_testing
