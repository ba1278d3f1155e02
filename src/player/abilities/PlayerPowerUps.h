// PlayerPowerUps: the player robot's ability runtime. Every frame it offers the
// ultimate abilities the worn limbs grant as HUD toggle buttons and switches
// each effect with its button; it runs the booster moves with their flames,
// answers the passive ability queries, and plays the spine-take and core props.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform {
class Material;
class Transform;
}  // namespace platform

namespace game {

class AbilityManager;
class HumanoidDamageSys;
class LifeSys;
class LimbsPartManager;
class OSD_toggleButtons;
class PlayerParticleEffects;
class PlayerSoundEffects;
class PlayerWeapons;
class ZK_PlayerControls;
class A_PlayerAnimations;

// One ultimate ability's HUD button: code, name, duration and cooldown.
struct UltAbilityButton {
  std::string code, name;
  float duration = 0, cooldown = 0;
};
// The ultimate abilities a body's records make available, in button order.
struct UltAbilityList {
  std::vector<UltAbilityButton> buttons;
  std::string codes, names;  // joined by "-"
};
UltAbilityList BuildUltAbilityList(const AbilityManager& abilities);

// The tag Stealth Camo gives the player; any other tag (a dead player's) stays.
std::string StealthCamoTag(const std::string& current, bool camoOn, bool holdsWeapon);

// A spine take recharges the body by the torso's maximum life within limits.
int SpineTakeRecharge(int spineLifeValue);

class PlayerPowerUps : public platform::Component {
  HC_COMPONENT(PlayerPowerUps, platform::Component)

  // Shared materials by name.
  std::string playerMaterial, matPlayerDefault, matStealthCamo;
  platform::Ref<platform::GameObject> propSpineBattery, propAndroidCore;
  std::string plasmaShield;  // shield template

  platform::Color emissionFull{1, 1, 1, 1}, emissionNormal{0.1f, 0.1f, 0.1f, 0.1f};
  platform::Color emissionValue{0, 0, 0, 1}, emissionLerpValue{0, 0, 0, 1};
  platform::Vector3 coreChestLocalPosition{0, 1.3f, 0};

  bool hasAbility = false;
  bool isTimeDilationOn = false, isPlasmaShieldOn = false, isStealthCamoOn = false;
  bool isXrayEnabled = false, isNightVisionEnabled = false;
  platform::Ref<platform::GameObject> activePlasmaShield;
  bool isBoostJumping = false, isBoostEvading = false, isBoostLanding = false;
  bool playEmmissionEffect = false;
  int spineLifeValue = 0;
  platform::Vector3 torsoPosition{};

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<PlayerPowerUps>& t);

  void CheckActiveUltAbility();
  void TimeDilationEnable(bool enable);
  void PlasmaShieldEnable(bool enable);
  void StealthCamoEnable(bool enable);
  void EnableXrayVision(bool enable);
  void EnableNightVision(bool enable);
  void DisableAllAbilities();
  void StopActiveAbility();
  void StopSomeAbilitiesWhenHit();
  void PlasmaShieldDestroyed();
  bool IsXrayAbilityEnabled() const { return isXrayEnabled; }

  bool HasLeftHandDampers() const;
  bool HasRightHandDampers() const;
  bool ZeroRecoilAbility() const;
  bool IronStanceAbility() const;
  bool SilentStepsAbility() const;
  bool SprinterAbility(float& speed) const;
  bool TargetInfoAbility() const;
  bool HasBoostJump() const;
  bool HasBoostEvation() const;
  bool HasBoostLanding() const;
  bool IsBoostJumping() const { return isBoostJumping; }
  bool PointBlasterAbility() const;
  bool AreaBlasterAbility() const;

  void BoostJumpAbility(float duration, float delay);
  void BoostJumpAbility(float duration);
  void BoostEvadeAbility(float duration);
  void BoostLandingAbility(float duration);
  void ShowLimbBoosters(int limbIndex, float durationSec);

  void SpinePulloutShow(int placement);
  void SpinePulloutHide(int placement);
  void ShowSystemCore();
  void ReleaseSystemCore();
  void TeraPodCoreAnimation();
  void PlaceItemToRightHand(platform::Transform& item);
  void PlaceItemToLeftHand(platform::Transform& item);
  void PlayEnergyAbsorptionEffect(platform::Transform* parent);
  void PlayTorsoTransferEffect(platform::Transform* torso);

 private:
  OSD_toggleButtons* hud() const;
  AbilityManager* abilities() const;
  const struct ComboAbilities* combos() const;
  bool torsoHasBoosters() const;
  bool limbHasBoosters(int slot) const;
  bool holsterRifle() const;
  bool outdoors() const;
  void groundDust(platform::Vector3 at);
  void setEmission(platform::Color c);
  void HideSystemCore();
  void afterRealSeconds(float seconds, std::function<void(PlayerPowerUps&)> fn);

  platform::Ref<ZK_PlayerControls> playerControls_;
  platform::Ref<PlayerWeapons> playerWeapons_;
  platform::Ref<PlayerSoundEffects> playerSounds_;
  platform::Ref<A_PlayerAnimations> playerAnim_;
  platform::Ref<LimbsPartManager> limbManager_;
  platform::Ref<HumanoidDamageSys> damageSys_;
  platform::Ref<LifeSys> lifeSys_;
  platform::Ref<PlayerParticleEffects> particleEffects_;
};

}  // namespace game
