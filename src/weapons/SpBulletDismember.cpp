// SpBulletDismember: immune parts and things that are not bodies leave the
// effect armed; the first real cut spends it.
#include "weapons/SpBulletDismember.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "enemies/AI_Weapons.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

// Cuts a limb, or knocks loose a weapon, from the body whose part enters its trigger.
// OnTriggerEnter filters the contact, TargetOfName turns the collider's object name into a target,
// and cut drops the matching limb slots and weapons. Contacts turned away by the filters change
// nothing, so the trigger stays live for the next one. A contact that passes them switches the
// collider off and destroys the object half a second later.
HC_REGISTER_COMPONENT(SpBulletDismember)

namespace {
constexpr int kHead = 0, kArmL = 2, kArmR = 3, kLegL = 4, kLegR = 5;
}

void SpBulletDismember::Register(TypeBuilder<SpBulletDismember>& t) {
  t.handler(message::SetBulletTravelDistance, &SpBulletDismember::SetBulletTravelDistance);
}

void SpBulletDismember::Awake() {
  hitTrigger = GetComponent<SphereCollider>();
  if (Collider* c = hitTrigger.get()) c->setEnabled(true);
  isTriggered = false;
}

std::optional<SpBulletDismember::Target> SpBulletDismember::TargetOfName(const std::string& name) {
  static const std::pair<const char*, Target> kWords[] = {
      {"Head", Target::Head}, {"Torso", Target::Torso}, {"ArmL", Target::ArmL},
      {"ArmR", Target::ArmR}, {"LegL", Target::LegL},   {"LegR", Target::LegR},
  };
  // The word may stand anywhere in the name, case counts, and the first match in table order wins.
  // The W_ test comes last, so a name like W_ArmL gives ArmL, not Weapon.
  for (const auto& [word, target] : kWords)
    if (name.find(word) != std::string::npos) return target;
  if (name.find("W_") != std::string::npos) return Target::Weapon;
  return std::nullopt;
}

bool SpBulletDismember::cut(Target target, A_HitCollissions& part, HumanoidDamageSys& body) {
  auto* robotWeapons = body.GetComponent<AI_Weapons>();
  switch (target) {
    case Target::Head:
      Log::Info("Dismember Head");
      body.DropLimbIndex(kHead, false);
      return true;
    case Target::Torso:
      if (robotWeapons) {
        robotWeapons->DropCarryAmmoClips();
        robotWeapons->DropAllWeapons();
      }
      // The torso has no slot of its own here; a hit on it drops the head and all four limbs
      // instead.
      for (int slot : {kHead, kArmL, kArmR, kLegL, kLegR}) body.DropLimbIndex(slot, false);
      return true;
    case Target::ArmL:
      body.DropLimbIndex(kArmL, false);
      // Each arm takes its weapon along: the left one the knife hand's, the right one the gun
      // hand's. Bodies without AI_Weapons just lose the limb.
      if (robotWeapons) robotWeapons->DropKnifeHandWeapon();
      return true;
    case Target::ArmR:
      body.DropLimbIndex(kArmR, false);
      if (robotWeapons) robotWeapons->DropGunHandWeapon();
      return true;
    case Target::LegL:
      body.DropLimbIndex(kLegL, false);
      return true;
    case Target::LegR:
      body.DropLimbIndex(kLegR, false);
      return true;
    case Target::Weapon:
      if (auto* w = part.GetComponent<WeaponType>()) w->DropWeapon(true);
      return true;
  }
  return false;
}

void SpBulletDismember::OnTriggerEnter(Collider& other) {
  if (isTriggered) return;
  auto* part = other.GetComponent<A_HitCollissions>();
  Transform* root = part ? part->GetRootBodyObject() : nullptr;
  if (!root) return;
  int l = root->gameObject().layer();
  if (l != layer::PlayerBody && l != layer::RobotBody) return;
  if (other.gameObject().layer() == layer::IgnoreRaycast) return;
  // Parts with ult_plasmaBuffer are immune unless the global switch disableSPbulletImmunities is
  // on.
  if (part->ult_plasmaBuffer && !GameDataScript::disableSPbulletImmunities) return;
  if (auto* body = root->GetComponent<HumanoidDamageSys>()) {
    if (auto target = TargetOfName(other.gameObject().name())) isTriggered = cut(*target, *part, *body);
  }
  // Reached even when the name matched no target and isTriggered is still false, so switching the
  // collider off is what ends further contacts during the last half second.
  if (Collider* c = hitTrigger.get()) c->setEnabled(false);
  Destroy(gameObject(), 0.5f);
}

void SpBulletDismember::Fields(FieldVisitor& v) {
  v("isTriggered", isTriggered);
  v("hitTrigger", hitTrigger);
  v("bulletTravelDistance", bulletTravelDistance);
}

}  // namespace game
