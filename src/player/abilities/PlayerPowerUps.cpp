/*
 * Each frame turns the body's combo and head abilities into a list of HUD buttons, then switches
 * every timed ability to match its button. The HUD toggle decides and the flags here follow: the
 * enable methods return early when the state is unchanged, so they can be called every frame and
 * play their effects only on a change. Turning an ability off for good therefore means releasing
 * its button too. The passive queries read the same ability manager, reached through the limb
 * manager that Start looks up, and answer false without it.
 */
#include "player/abilities/PlayerPowerUps.h"

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "body/AbilityManager.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "interaction/MaterialsCollection.h"
#include "platform/render/Material.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlasmaShield.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/particles/PlayerParticleEffects.h"
#include "player/sound/PlayerSoundEffects.h"
#include "player/weapons/PlayerWeapons.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerPowerUps)

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kNeutralTag = "NeutralTag";
}  // namespace

// The order of the add calls fixes the order of the buttons, and so the index under which their
// timers are set. A body with the shield and x-ray gives the codes "SHLD-XRAY" and the names
// "Plasma Shield-XRay Vision". No abilities give empty strings.
UltAbilityList BuildUltAbilityList(const AbilityManager& abilities) {
  const ComboAbilities& c = abilities.comboAbilities;
  const HeadAbilities& h = abilities.activeHeadAbilities;
  UltAbilityList out;
  auto add = [&out](bool on, const char* code, const char* name, float duration, float cooldown) {
    if (on) out.buttons.push_back({code, name, duration, cooldown});
  };
  add(c.ult_TimeDilation, "TIDI", "Time Dilation", c.ult_TimeDilation_duration, c.ult_TimeDilation_cooldown);
  add(c.ult_PlasmaShield, "SHLD", "Plasma Shield", c.ult_PlasmaShield_duration, c.ult_PlasmaShield_cooldown);
  add(c.ult_StealthCamo, "CAMO", "Stealth Camo", c.ult_StealthCamo_duration, c.ult_StealthCamo_cooldown);
  add(h.hd_XrayVision, "XRAY", "XRay Vision", h.hd_Xray_duration, h.hd_Xray_cooldown);
  add(h.hd_NightVision, "NVSN", "Night Vision", h.hd_NightVision_duration, h.hd_NightVision_cooldown);
  for (const UltAbilityButton& b : out.buttons) {
    out.codes += (out.codes.empty() ? "" : "-") + b.code;
    out.names += (out.names.empty() ? "" : "-") + b.name;
  }
  return out;
}

std::string StealthCamoTag(const std::string& current, bool camoOn, bool holdsWeapon) {
  // Camo only ever moves between these two; a dead player's tag is kept.
  if (current != kPlayerTag && current != kNeutralTag) return current;
  // Camo with empty hands gives the neutral tag; camo with a weapon, or no camo, gives the player
  // tag.
  return camoOn && !holdsWeapon ? kNeutralTag : kPlayerTag;
}

// Even a spine with no life left restores 20; a value of 300 passes unchanged.
int SpineTakeRecharge(int spineLifeValue) { return std::clamp(spineLifeValue, 20, 9999); }

void PlayerPowerUps::Fields(FieldVisitor& v) {
  v("playerMaterial", playerMaterial);
  v("propSpineBattery", propSpineBattery);
  v("propAndroidCore", propAndroidCore);
  v("matPlayerDefault", matPlayerDefault);
  v("matStealthCamo", matStealthCamo);
  v("plasmaShield", plasmaShield);
  v("coreChestLocalPosition", coreChestLocalPosition);
}

void PlayerPowerUps::RuntimeState(FieldVisitor& v) const {
  // Read by weapons, aiming, ground and the dump through the field names.
  auto* self = const_cast<PlayerPowerUps*>(this);
  // These three have no field behind them, so they are worked out now and handed to the visitor as
  // locals.
  bool targetInfo = TargetInfoAbility(), ironStance = IronStanceAbility(), zeroRecoil = ZeroRecoilAbility();
  v("hasAbility", self->hasAbility);
  v("isTimeDilationOn", self->isTimeDilationOn);
  v("isPlasmaShieldOn", self->isPlasmaShieldOn);
  v("isStealthCamoOn", self->isStealthCamoOn);
  v("isXrayEnabled", self->isXrayEnabled);
  v("isNightVisionEnabled", self->isNightVisionEnabled);
  v("isBoostJumping", self->isBoostJumping);
  v("isBoostEvading", self->isBoostEvading);
  v("isBoostLanding", self->isBoostLanding);
  v("spineLifeValue", self->spineLifeValue);
  v("targetInfoAbility", targetInfo);
  v("ironStanceAbility", ironStance);
  v("zeroRecoilAbility", zeroRecoil);
}

// Makes the methods callable by name. The strings must stay equal to those the callers use,
// whatever the methods are called.
void PlayerPowerUps::Register(TypeBuilder<PlayerPowerUps>& t) {
  t.handler("StopActiveAbility", &PlayerPowerUps::StopActiveAbility);
  t.handler("StopSomeAbilitiesWhenHit", &PlayerPowerUps::StopSomeAbilitiesWhenHit);
  t.handler("PlasmaShieldDestroyed", &PlayerPowerUps::PlasmaShieldDestroyed);
  t.handler("DisableAllAbilities", &PlayerPowerUps::DisableAllAbilities);
  // The cast picks the overload with only a duration; the name alone would be ambiguous.
  t.handler("BoostJumpAbility", static_cast<void (PlayerPowerUps::*)(float)>(&PlayerPowerUps::BoostJumpAbility));
  t.handler("BoostEvadeAbility", &PlayerPowerUps::BoostEvadeAbility);
  t.handler("BoostLandingAbility", &PlayerPowerUps::BoostLandingAbility);
  t.handler("SpinePulloutShow", &PlayerPowerUps::SpinePulloutShow);
  t.handler("SpinePulloutHide", &PlayerPowerUps::SpinePulloutHide);
  t.handler("ShowSystemCore", &PlayerPowerUps::ShowSystemCore);
  t.handler("ReleaseSystemCore", &PlayerPowerUps::ReleaseSystemCore);
  t.handler("TeraPodCoreAnimation", &PlayerPowerUps::TeraPodCoreAnimation);
  t.handler("TimeDilationEnable", &PlayerPowerUps::TimeDilationEnable);
  t.handler("PlasmaShieldEnable", &PlayerPowerUps::PlasmaShieldEnable);
  t.handler("StealthCamoEnable", &PlayerPowerUps::StealthCamoEnable);
  t.handler("EnableXrayVision", &PlayerPowerUps::EnableXrayVision);
  t.handler("EnableNightVision", &PlayerPowerUps::EnableNightVision);
}

void PlayerPowerUps::Start() {
  playerControls_ = GetComponent<ZK_PlayerControls>();
  playerWeapons_ = GetComponent<PlayerWeapons>();
  playerSounds_ = GetComponent<PlayerSoundEffects>();
  playerAnim_ = GetComponent<A_PlayerAnimations>();
  limbManager_ = GetComponent<LimbsPartManager>();
  damageSys_ = GetComponent<HumanoidDamageSys>();
  lifeSys_ = GetComponent<LifeSys>();
  particleEffects_ = GetComponent<PlayerParticleEffects>();
  // Both props stay hidden until a pull-out or core animation shows them.
  neighbour::SetActive(propSpineBattery.get(), false);
  neighbour::SetActive(propAndroidCore.get(), false);
  setEmission({0, 0, 0, 1});
  emissionValue = emissionNormal;
  setEmission(emissionValue);
  // Sent directly, since EnableXrayVision(false) does nothing when its flag is already false.
  neighbour::Call(gameObject(), "EnableXrayCamera", Value(false));
}

// Null when there is no HUD, so callers test the result.
OSD_toggleButtons* PlayerPowerUps::hud() const {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}

// Points into the limb manager, so it is null before Start has run or when the player has no limb
// manager.
AbilityManager* PlayerPowerUps::abilities() const { return limbManager_ ? &limbManager_->abilityManager : nullptr; }

const ComboAbilities* PlayerPowerUps::combos() const {
  AbilityManager* a = abilities();
  return a ? &a->comboAbilities : nullptr;
}

void PlayerPowerUps::Update() { CheckActiveUltAbility(); }

// Cases are tried in order: no abilities, body lifted by boosters, stunned, then normal use. A
// lift also releases the buttons, so nothing resumes after it. A stun only switches the abilities
// off, and one whose button is still toggled comes back when the stun ends.
void PlayerPowerUps::CheckActiveUltAbility() {
  AbilityManager* a = abilities();
  UltAbilityList list = a ? BuildUltAbilityList(*a) : UltAbilityList{};
  bool xrayAvailable = a && a->activeHeadAbilities.hd_XrayVision;
  // Uses the flag as the previous frame left it, because the buttons are read further down.
  if (xrayAvailable && isXrayEnabled) neighbour::Call(gameObject(), "XrayCameraUpdates");
  OSD_toggleButtons* o = hud();
  if (list.buttons.empty()) {
    if (o) o->HideAbilityButtons();
    hasAbility = false;
    DisableAllAbilities();
  } else {
    if (o) o->ShowAbilityButtons(list.codes, list.names);
    hasAbility = true;
    if (playerControls_ && playerControls_->isBodyLiftUp) {
      StopActiveAbility();
    } else if (lifeSys_ && lifeSys_->isStunned) {
      DisableAllAbilities();
    } else {
      for (size_t i = 0; i < list.buttons.size(); ++i) {
        const UltAbilityButton& b = list.buttons[i];
        // Without a HUD this stays false, so every listed ability is switched off.
        bool toggled = false;
        if (o) {
          o->SetAbilityButtonTimers(static_cast<int>(i), b.duration, b.cooldown);
          toggled = o->IsAbilityButtonToggled(b.code);
        }
        // PlasmaShieldEnable ignores calls while driving. Without this release the button would
        // stay on and the shield would rise by itself once the player left the vehicle.
        if (b.code == "SHLD" && toggled && playerControls_ && playerControls_->isDriving) {
          if (o) o->UntoggleAbilityButton(b.code);
          toggled = false;
        }
        // The final branch takes whatever code is left, which is only NVSN today. A new code in
        // BuildUltAbilityList needs its own branch before it, or its button would drive night
        // vision.
        if (b.code == "TIDI") TimeDilationEnable(toggled);
        else if (b.code == "SHLD") PlasmaShieldEnable(toggled);
        else if (b.code == "CAMO") StealthCamoEnable(toggled);
        else if (b.code == "XRAY") EnableXrayVision(toggled);
        else EnableNightVision(toggled);
      }
    }
  }
  // Stealth camo: the player can be seen while it holds a weapon.
  if (isStealthCamoOn) {
    // Checked every frame because drawing or losing a weapon must change the tag while the camo
    // itself stays on.
    bool armed = playerWeapons_ && playerWeapons_->HasWeapon();
    gameObject().setTag(StealthCamoTag(tag(), true, armed));
  }
}

void PlayerPowerUps::TimeDilationEnable(bool enable) {
  if (enable == isTimeDilationOn) return;
  isTimeDilationOn = enable;
  // The effect itself is requested by name; this method keeps only the flag and plays the
  // particles and sound.
  neighbour::Call(gameObject(), "AbilityTimeDilationEffect", Value(enable));
  if (enable) {
    if (particleEffects_) particleEffects_->PlayTimeDilationEffect();
    if (playerSounds_) playerSounds_->PlayTimeDilationTo();
  } else {
    if (particleEffects_) particleEffects_->PlayTimeDilationEffectDelay(1);
    if (playerSounds_) playerSounds_->PlayTimeDilationFrom();
  }
}

void PlayerPowerUps::PlasmaShieldEnable(bool enable) {
  if (playerControls_ && playerControls_->isDriving) return;
  if (enable == isPlasmaShieldOn) return;
  isPlasmaShieldOn = enable;
  if (particleEffects_) particleEffects_->PlayPlasmaShieldEffect();
  if (!enable) {
    // A sphere already destroyed by hits leaves an empty reference, and then just the flag is
    // cleared. Destroying a live one leads through its OnDestroy to PlasmaShieldDestroyed.
    if (activePlasmaShield) Destroy(activePlasmaShield.get());
    activePlasmaShield = nullptr;
    return;
  }
  A_HitCollissions* torso = damageSys_ ? damageSys_->colliderTorso.get() : nullptr;
  if (!torso || plasmaShield.empty()) return;
  GameObject* shield =
      InstantiateTemplate(plasmaShield, torso->transform().position(), Quaternion::identity(), &torso->transform());
  if (!shield) return;
  // Moves the sphere off the torso's origin, along the torso's own x axis.
  shield->transform().setLocalPosition({0.3f, 0, 0});
  // The sphere is its own root body, not the player, although it hangs under the player's torso.
  if (auto* hit = shield->GetComponent<A_HitCollissions>()) hit->rootBody = &shield->transform();
  // Needed by the shield's OnDestroy, which finds its way back to this component through the user.
  if (auto* s = shield->GetComponent<PlasmaShield>()) s->user = &gameObject();
  activePlasmaShield = shield;
}

void PlayerPowerUps::StealthCamoEnable(bool enable) {
  if (enable == isStealthCamoOn) return;
  isStealthCamoOn = enable;
  // An unresolved material leaves the limbs looking as they were, but the flag, the effect and the
  // tag still change.
  Material* mat = MaterialsCollection::Resolve(enable ? matStealthCamo : matPlayerDefault);
  if (limbManager_ && mat) limbManager_->ChangeLimbsMaterial(*mat);
  if (particleEffects_) particleEffects_->PlayStealthCamoEffect(enable);
  bool armed = playerWeapons_ && playerWeapons_->HasWeapon();
  // Switching off needs this call: the refresh in CheckActiveUltAbility runs only while the camo
  // is on and would never restore the player tag.
  gameObject().setTag(StealthCamoTag(tag(), enable, armed));
}

void PlayerPowerUps::EnableXrayVision(bool enable) {
  if (enable == isXrayEnabled) return;
  isXrayEnabled = enable;
  neighbour::Call(gameObject(), "EnableXrayCamera", Value(enable));
  if (particleEffects_) particleEffects_->PlayXrayEffect(enable);
}

void PlayerPowerUps::EnableNightVision(bool enable) {
  if (enable == isNightVisionEnabled) return;
  isNightVisionEnabled = enable;
  neighbour::Call(gameObject(), "EnableNightVision", Value(enable));
  if (particleEffects_) particleEffects_->PlayNightVisionEffect(enable);
}

// Leaves the buttons alone, so an ability whose button is still toggled returns at the next normal
// update. StopActiveAbility releases the buttons first to prevent that.
void PlayerPowerUps::DisableAllAbilities() {
  TimeDilationEnable(false);
  StealthCamoEnable(false);
  PlasmaShieldEnable(false);
  EnableXrayVision(false);
  EnableNightVision(false);
}

void PlayerPowerUps::StopActiveAbility() {
  if (OSD_toggleButtons* o = hud()) o->UntoggleAbilityButtons();
  DisableAllAbilities();
}

// Releases just these two buttons; the abilities end when the next update reads them, and the
// others run on.
void PlayerPowerUps::StopSomeAbilitiesWhenHit() {
  OSD_toggleButtons* o = hud();
  if (!o) return;
  o->UntoggleAbilityButton("CAMO");
  o->UntoggleAbilityButton("XRAY");
}

// The shield's flag is not touched here; the next update sees the released button and clears it
// through PlasmaShieldEnable.
void PlayerPowerUps::PlasmaShieldDestroyed() {
  if (OSD_toggleButtons* o = hud()) o->UntoggleAbilityButtons();
}

// ---- passive queries ----

bool PlayerPowerUps::HasLeftHandDampers() const {
  // Slot 2 is the left hand and slot 3, used below, the right.
  AbilityManager* a = abilities();
  return a && a->GetActiveSoloAbility(FullSetAbilities::AbilitiesType::Dampers, 2);
}
bool PlayerPowerUps::HasRightHandDampers() const {
  AbilityManager* a = abilities();
  return a && a->GetActiveSoloAbility(FullSetAbilities::AbilitiesType::Dampers, 3);
}
bool PlayerPowerUps::ZeroRecoilAbility() const { return combos() && combos()->sp_RecoilAbsorb; }
bool PlayerPowerUps::IronStanceAbility() const { return combos() && combos()->sp_IronStance; }
bool PlayerPowerUps::SilentStepsAbility() const { return combos() && combos()->sp_SilentSteps; }
// The speed is written in every case, 1.4 when there is no ability manager, so the return value
// alone tells whether the ability is active.
bool PlayerPowerUps::SprinterAbility(float& speed) const {
  const ComboAbilities* c = combos();
  speed = c ? c->sp_Sprinter_Speed : 1.4f;
  return c && c->sp_Sprinter;
}
bool PlayerPowerUps::TargetInfoAbility() const {
  AbilityManager* a = abilities();
  return a && a->activeHeadAbilities.hd_TargetInfo;
}
bool PlayerPowerUps::HasBoostJump() const { return combos() && combos()->sp_BoostJump; }
bool PlayerPowerUps::HasBoostEvation() const { return combos() && combos()->sp_BoostEvation; }
bool PlayerPowerUps::HasBoostLanding() const { return combos() && combos()->sp_BoostLanding; }
bool PlayerPowerUps::PointBlasterAbility() const { return combos() && combos()->sp_PointBlaster; }
bool PlayerPowerUps::AreaBlasterAbility() const { return combos() && combos()->sp_AreaBlaster; }

}  // namespace game
