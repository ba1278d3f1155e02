// PlayerWeapons: the player robot's weapon handler. Three holsters, two hands,
// one slot reference per weapon kind (the weapon the HUD slot stands for,
// holstered or in hand) and one spare per kind (the holstered weapon while
// another of its kind is in hand), so at most four weapons are carried.
// Taking, arming, disarming, swapping and storing are here and in
// PlayerWeaponsTaking.cpp; firing, reloading and the HUD texts in
// PlayerWeaponsFiring.cpp; dropping, throwing and the weapon buttons in
// PlayerWeaponsDropping.cpp and PlayerWeaponsButtons.cpp. The arm, disarm,
// pick-up, drop and throw steps are handlers the player's clips call.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace game {

class A_PlayerAnimations;
class HumanoidDamageSys;
class LifeSys;
class OSD_toggleButtons;
class PlayerInventory;
class WeaponStorage;
class WeaponType;
class ZK_PlayerControls;

class PlayerWeapons : public platform::Component {
  HC_COMPONENT(PlayerWeapons, platform::Component)

  // Attach points (scene).
  platform::Ref<platform::Transform> gunHandPos, knifeHandPos;
  platform::Ref<platform::Transform> knifeHolster, pistolHolster, rifleHolster;

  // Slot references and spares, by kind 1, 2, 3.
  platform::Ref<WeaponType> knife, pistol, rifle;
  platform::Ref<WeaponType> holsterKnifeTempSwap, holsterPistolTempSwap, holsterRifleTempSwap;

  platform::Ref<WeaponType> weaponToPick;
  platform::Ref<WeaponType> currentWeaponType;

  bool isSwapWeapons = false;
  bool hasExtraWeapon = false;
  bool gunHasAmmo = true;
  bool isReloading = false;
  bool isReadyToFire = true;
  bool isReadyToReload = false;
  bool enableWeaponToggle = true;
  bool isInitLoadingDone = false;
  bool showWeaponInfo = false;
  bool isHeavyWeapon = false;
  bool isWeaponFiring = false;
  float dropWeaponInSec = 2;
  float dropWeaponCounter = 2;
  bool swapWeaponHold = false;
  int ammoCountBeforeReload = 0;
  float lateUpdateTimer = 0;
  platform::Ref<WeaponType> lastPistolWeapon, lastRifleWeapon;
  bool pauseWeaponLookTarget = false;
  platform::Ref<platform::Transform> leftHandRifleIK;
  platform::Ref<platform::Transform> gunTransfer;

  // What the HUD text displays were last asked to show (also read by dumps).
  std::string ammoStatusText, weaponInfoText, statusInfoText;
  bool ammoStatusShown = false, weaponInfoShown = false, statusInfoShown = false;
  platform::Color ammoStatusColor{0, 1, 0, 1}, weaponInfoColor{1, 1, 1, 1}, statusInfoColor{1, 1, 1, 1};

  static void Register(platform::TypeBuilder<PlayerWeapons>& t);
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  // ---- queries ----
  WeaponType* GetWeaponOnHand() const;
  WeaponType* GetHolsterWeapon(int type) const;
  bool CheckHolsterHasWeapon(int type) const;
  bool SetHolsterWeapon(int type);
  bool HasWeapon() const;
  WeaponType* GetCurrentWeapon() const;
  platform::Transform* GetLeftHandIKPos();
  WeaponType* GunHandWeapon() const;
  WeaponType* KnifeHandWeapon() const;
  bool IsWeaponGrounded(const WeaponType& weapon) const;
  // Slot reference, spare and holster of a kind 1..3 (null otherwise).
  platform::Ref<WeaponType>* SlotRef(int type);
  platform::Ref<WeaponType>* SpareRef(int type);
  platform::Transform* Holster(int type) const;

  // ---- the carried-weapons record ----
  void LoadCarryWeapons(const std::string& record);
  void LoadWeapon(const std::vector<std::string>& names, const std::vector<std::string>& bullets,
                  const std::vector<std::string>& lives);
  std::string CarryWeaponsRecord() const;
  void SaveCarryWeapons();

  // ---- taking, arming, swapping, storing ----
  void PickWeapon();
  bool ReplaceWeapon(WeaponType* handWeapon, WeaponType* newWeapon);
  void GrabKnife(WeaponType* weapon);
  void GrabPistol(WeaponType* weapon);
  void GrabRifle(WeaponType* weapon);
  void ArmKnife(int animMatch = 0);
  void ArmPistol(int animMatch = 0);
  void ArmRifle(int animMatch = 0);
  void DisarmKnife(int animMatch = 0);
  void DisarmPistol(int animMatch = 0);
  void DisarmRifle(int animMatch = 0);
  void StoreWeapon(WeaponStorage* storage);
  void WeaponIsRemovedReciecer(WeaponType* removedWeapon);
  void RetoggleWeapons(int type);
  void ResetAnimationParameters();
  void ResetObjectPickFlags();
  void GunToLeftHand();
  void GunOnLeftUpdatePosition();
  void GunToRightHand();
  static void SetLayerRecursively(platform::GameObject& go, int layer);
  static float AutomaticShootAnimSpeed(float shootInterval, float timeScale);

  // ---- firing, reloading, aiming ----
  void ShootGun(platform::Vector3 hitPoint);
  void ShootGunOnce(platform::Vector3 hitPoint);
  void ShootGunAuto(platform::Vector3 hitPoint);
  void ShootReset();
  void ResetWeapon(WeaponType* weapon);
  bool HasAmmo() const;
  void PlayDryGunSoundOnce();
  void ReloadGun();
  void ReloadGunDelay(float delay);
  void SPMeleeStart();
  void SPMeleeEnd();
  void ShowAmmoStatus();
  void HideAmmoStatus();
  void SetPistolTotalAmmoText(WeaponType* weapon);
  void SetRifleTotalAmmoText(WeaponType* weapon);
  void UpdateWeaponsAmmoText();
  void WeaponLookTarget(platform::Vector3 target);
  void WeaponLookTargetReset();
  void PauseWeaponLookTarget(bool pause) { pauseWeaponLookTarget = pause; }
  void ShootingCamShakeDelay(float delay);
  void ShootingCamShakeScopeDelay(float delay);
  void AimCrossHairShakeAnimation(bool play);
  void ShowCurrentWeaponInfo();
  // The HUD texts of a weapon (exposed for their callers and tests).
  static std::string AmmoStatusText(const WeaponType& weapon, float shown, int carried);
  static std::string WeaponInfoText(const WeaponType& weapon);
  static std::string SlotTotalText(const WeaponType& weapon, int carried);

  // ---- dropping, throwing, weapon buttons ----
  bool RaycastWallTooClose(float minDistance) const;
  void DropWeapon(WeaponType* weapon, bool checkFrontWall, bool forceDropAtBack);
  void DropGunHandWeapon();
  void DropKnifeHandWeapon();
  void DropAllWeapons(bool checkFrontWall);
  void DropAllAmmo(bool checkFrontWall);
  void DropHolsterRifle();
  void DropHeavyWeapon();
  void DropWeaponOnHandWhenFull();
  void DropWeaponOnHand();
  void DropGunHandWeaponDelay(float delay);
  void DropCarryItems() {}
  void ThrowCurrentWeapon();
  void KnifeSwitchHand(bool forThrowing);
  void WeaponButtonStep(float unscaledDt);
  // Where a dropped weapon goes from its position p, by posture.
  struct DropPose {
    platform::Vector3 position;
    platform::Vector3 euler;
  };
  static DropPose DropPlacement(platform::Vector3 p, platform::Vector3 forward, platform::Vector3 right,
                                platform::Vector3 playerEuler, platform::Vector3 weaponEuler, bool knife,
                                bool toBack, bool crouching, bool prone, bool aiming);
  // The force a throw puts on the weapon's body.
  static platform::Vector3 ThrowForce(int kind, bool heavy, platform::Vector3 aimPoint, platform::Vector3 weaponPos,
                                      platform::Vector3 camForward, platform::Vector3 camRight,
                                      platform::Vector3 camUp, bool crouching, bool prone);

  platform::Routine InitializationHold(float seconds);
  platform::Routine DropHandWeaponsCheckDelay(float seconds);
  platform::Routine StopShootingDelay(float seconds);
  platform::Routine ResetFiringBoolDelay(float seconds);
  platform::Routine ReloadGunHoldRoutine(float seconds);
  platform::Routine ReloadGunDelayRoutine(float seconds);
  platform::Routine ShootingCamShakeRoutine(float seconds);
  platform::Routine ShootingCamShakeScopeRoutine(float seconds);
  platform::Routine DropGunHandWeaponDelayRoutine(float seconds);

  ZK_PlayerControls* controls() const;
  A_PlayerAnimations* animations() const;

 private:
  static void RegisterFiring(platform::TypeBuilder<PlayerWeapons>& t);
  static void RegisterDropping(platform::TypeBuilder<PlayerWeapons>& t);
  // Lets a weapon go into the world by the player's posture, slots untouched.
  void releaseToWorld(WeaponType& weapon, bool checkFrontWall, bool forceDropAtBack);
  OSD_toggleButtons* hud() const;
  PlayerInventory* inventoryRef() const;
  int carried(const WeaponType& weapon) const;
  bool armLDetached() const;
  bool armRDetached() const;
  void sound(const char* handler, int kind);
  void buzz();
  void onHandAnim(int kind, bool on);
  void holsterSlotInto(WeaponType& w, platform::Transform& holster);
  void loadHolster(int position, const std::string& name, const std::vector<std::string>& bullets,
                   const std::vector<std::string>& lives);
  void arm(int kind);
  void disarm(int kind);
  void refreshSlotTotal(int kind);
  void refreshTotalsAfterShot(WeaponType& weapon);
  void takeHolsteredOrClear(int kind);
  void dropHandWeaponWhenFull(bool atBack);
  void grabGun(int kind, WeaponType* weapon);
  void endReload();
  void hideWeaponInfo();
  void showStatus(const std::string& text);
  void hideStatus();
  void shake(bool scope);
  platform::Vector3 rendererCentre(const WeaponType& weapon) const;
  // Hold cases of the weapon button step.
  bool holdDropOrThrow(int kind, float dt);
  void untoggledSlots(int k);
  void startSwap(int kind);
  void clickedSlots(int k);

  platform::Ref<A_PlayerAnimations> anim;
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<LifeSys> lifeSys;
  platform::Ref<PlayerInventory> inventory;
  platform::Ref<WeaponType> reloadingWeapon_;
  bool enabledOnce_ = false;
  bool aimStarted_ = false;
  int reloadSeq_ = 0;
  int pendingSwapKind_ = 0;
};

}  // namespace game
