// The ability runtime's booster moves, flames, energy glow and props.
#include <algorithm>
#include <memory>

#include "body/A_HitCollissions.h"
#include "body/AbilityManager.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/MaterialsCollection.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Material.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/particles/PlayerParticleEffects.h"
#include "player/sound/PlayerSoundEffects.h"
#include "player/weapons/PlayerWeapons.h"
#include "world/DayNightCycle.h"

namespace game {

using namespace platform;

namespace {
using FType = FullSetAbilities::AbilitiesType;

// Slot picks a limb's collider set in the damage system, and lower picks entry 1 of that set
// instead of entry 0. Position, rotation in Euler degrees and scale are local to that collider.
struct FlamePlace {
  int slot;
  bool lower;
  Vector3 position, rotation, scale;
};
// Where a booster flame sits on each limb's collider (index 1 torso .. 5 right leg).
constexpr FlamePlace kFlames[] = {
    {1, false, {-0.027f, -0.154f, 0.012f}, {-150, 90, -90}, {0.4f, 1.3f, 1.5f}},
    {2, true, {0.156f, -0.037f, -0.073f}, {-17, -54, 0}, {1, 1, 1}},
    {3, true, {-0.171f, 0.032f, 0.068f}, {17, 126, 0}, {1, 1, 1}},
    {4, true, {0.162f, 0.1f, 0}, {50, 90, 0}, {1, 1, 1}},
    {5, true, {-0.162f, -0.1f, 0}, {-50, -90, 0}, {1, 1, 1}},
};
}  // namespace

// A 0 to 1 tween serves as the timer. It ignores the time scale, so the wait stays in real seconds
// while game time is slowed or stopped. The Ref is tested before the call because the component
// may be destroyed during the wait.
void PlayerPowerUps::afterRealSeconds(float seconds, std::function<void(PlayerPowerUps&)> fn) {
  Tween::Value(gameObject(), 0, 1, seconds)
      .setIgnoreTimeScale(true)
      .setOnComplete([self = Ref<PlayerPowerUps>(this), fn = std::move(fn)] {
        if (self) fn(*self);
      });
}

bool PlayerPowerUps::limbHasBoosters(int slot) const {
  AbilityManager* a = abilities();
  return a && a->GetActiveSoloAbility(FType::Boosters, slot);
}
bool PlayerPowerUps::torsoHasBoosters() const { return limbHasBoosters(1); }
bool PlayerPowerUps::holsterRifle() const { return playerWeapons_ && playerWeapons_->GetHolsterWeapon(3); }
// A scene with no day and night cycle counts as outdoors.
bool PlayerPowerUps::outdoors() const {
  DayNightCycle* cycle = DayNightCycle::instance.get();
  return !cycle || !cycle->isIndoors;
}

void PlayerPowerUps::groundDust(Vector3 at) {
  if (!particleEffects_ || particleEffects_->boosterGroundDust.empty()) return;
  InstantiateTemplate(particleEffects_->boosterGroundDust, at, transform().rotation());
}

// isJumping is cleared only when the delay has run out, right before the move starts. Whether a
// boost is allowed is also decided then, not at the time of this call.
void PlayerPowerUps::BoostJumpAbility(float duration, float delay) {
  afterRealSeconds(delay, [duration](PlayerPowerUps& self) {
    if (self.playerControls_) self.playerControls_->isJumping = false;
    self.BoostJumpAbility(duration);
  });
}

// Flags, flames and sound are set up first, then one real-time tween lifts the body and clears the
// flags at its end. With a duration of 1.5 and no torso flame, the limb flames burn 0.8 s and the
// lift takes 1.5 s. With a torso flame the flames burn 1.6 s, the lift takes 2 s and the sound
// gets 2.2 s.
void PlayerPowerUps::BoostJumpAbility(float duration) {
  if (isBoostJumping || !HasBoostJump()) return;
  isBoostJumping = true;
  if (playerControls_) {
    // While this flag is set, CheckActiveUltAbility switches off the running abilities, so it has
    // to be cleared again when the tween completes.
    playerControls_->isBodyLiftUp = true;
    playerControls_->PauseCharacterMove(duration + 0.2f);
  }
  neighbour::Call(gameObject(), "PauseFootIK", Value(duration + 0.2f));
  if (playerAnim_) playerAnim_->SetBoostJumping(true);
  if (outdoors()) groundDust(transform().position() - Vector3{0, 0.5f, 0});
  float flameTime = duration - 0.7f;
  float volume = 1.2f;
  // A rifle on the back rules out the torso flame here; the rifle is kept and the jump stays at
  // its shorter length.
  if (!holsterRifle() && torsoHasBoosters()) {
    flameTime += 0.8f;
    ShowLimbBoosters(1, flameTime);
    duration += 0.5f;
    volume = 1.45f;
  }
  for (int limb = 2; limb <= 5; ++limb) ShowLimbBoosters(limb, flameTime);
  if (playerSounds_) playerSounds_->PlayBoosters(duration + 0.2f, 1.7f, volume);
  auto self = std::make_shared<Ref<PlayerPowerUps>>(this);  // one handle shared by the callbacks
  Tween::Value(gameObject(), 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setEase(Ease::InOutSine)
      .setOnUpdate([self](float) {
        if (!*self) return;
        // Climbs 2 units a second and goes forward at the same rate, about 3 units each way over
        // 1.5 s. The unscaled delta matches the tween, which ignores the time scale; a scaled one
        // would shorten the jump in slowed time.
        if (auto* mover = (*self)->GetComponent<CharacterMover>())
          mover->Move((Vector3{0, 1, 0} + (*self)->transform().forward()) * 2 * Time::unscaledDeltaTime());
      })
      .setOnComplete([self] {
        // The flags set at the start are undone only here, so isBoostJumping blocks a second boost
        // until the whole lift is over. The air time is reset last, as the landing does too.
        if (!*self) return;
        (*self)->isBoostJumping = false;
        if ((*self)->playerControls_) (*self)->playerControls_->isBodyLiftUp = false;
        if ((*self)->playerAnim_) (*self)->playerAnim_->SetBoostJumping(false);
        if (auto* ground = (*self)->GetComponent<GroundSlopeDetection>()) ground->ResetAirTime(0);
      });
}

// Adds flames, sound and the lift flag to an evade; unlike the jump and the landing it does not
// move the body itself.
void PlayerPowerUps::BoostEvadeAbility(float duration) {
  // Every body with boosted evasion also has the boosted landing.
  if (isBoostEvading || !HasBoostLanding()) return;
  isBoostEvading = true;
  if (playerControls_) playerControls_->isBodyLiftUp = true;
  float volume = 0.5f;
  if (torsoHasBoosters()) {
    ShowLimbBoosters(1, duration);
    // The evade drops the holstered rifle in favour of the torso flame, where the jump would leave
    // out the flame.
    if (playerWeapons_) playerWeapons_->DropHolsterRifle();
    volume = 0.75f;
  }
  // Only legs that carry boosters burn, and each makes the sound louder: with the torso and both
  // legs the volume is 0.75 + 0.125 + 0.125 = 1.
  for (int leg = 4; leg <= 5; ++leg) {
    if (!limbHasBoosters(leg)) continue;
    ShowLimbBoosters(leg, duration);
    volume += 0.125f;
  }
  if (playerSounds_) playerSounds_->PlayBoosters(duration + 0.1f, 2, volume);
  auto self = std::make_shared<Ref<PlayerPowerUps>>(this);  // one handle shared by the callbacks
  Tween::Value(gameObject(), 0, 1, duration).setIgnoreTimeScale(true).setOnComplete([self] {
    if (!*self) return;
    // Whether the player is outdoors is checked as the evade ends, but the position is read inside
    // the timer, so the dust appears where the player stands 0.2 s later.
    if ((*self)->outdoors())
      (*self)->afterRealSeconds(0.2f, [](PlayerPowerUps& p) { p.groundDust(p.transform().position()); });
    (*self)->isBoostEvading = false;
    if ((*self)->playerControls_) (*self)->playerControls_->isBodyLiftUp = false;
  });
}

// Holds the character's own movement and the HUD's movement input while a tween eases the body
// down on its boosters. For a duration of 1 both pauses last 1.2 s and the flames 0.6 s. The same
// flag that blocks a second landing is cleared when the tween completes.
void PlayerPowerUps::BoostLandingAbility(float duration) {
  if (isBoostLanding || !HasBoostLanding()) return;
  isBoostLanding = true;
  if (playerControls_) {
    playerControls_->isBodyLiftUp = true;
    playerControls_->PauseCharacterMove(duration + 0.2f);
  }
  if (OSD_toggleButtons* o = hud()) o->PauseMovementSec(duration + 0.2f);
  neighbour::Call(gameObject(), "PauseFootIK", Value(duration + 0.2f));
  if (playerAnim_) playerAnim_->SetBoostLanding(true);
  groundDust(transform().position() - Vector3{0, 1.5f, 0});
  float flameTime = duration - 0.4f;
  float volume = 0.5f;
  // Kept in a variable because the fallback below must know whether the torso already burns; the
  // holster may change in between, so asking again later could give another answer.
  bool torsoFlame = torsoHasBoosters() && !holsterRifle();
  if (torsoFlame) {
    ShowLimbBoosters(1, flameTime);
    volume = 0.75f;
  }
  bool anyLimbFlame = false;
  // Arms and legs are tested one by one. With the torso flame and all four limbs the volume
  // reaches 0.75 + 4 * 0.125 = 1.25.
  for (int limb = 2; limb <= 5; ++limb) {
    if (!limbHasBoosters(limb)) continue;
    ShowLimbBoosters(limb, flameTime);
    volume += 0.125f;
    anyLimbFlame = true;
  }
  // A torso-only booster still lands the body: the rifle on the back has to go.
  if (!limbHasBoosters(5) && !torsoFlame && !anyLimbFlame && torsoHasBoosters()) {
    // Reached only when the holstered rifle was what held back the torso flame and no limb has
    // one. The volume then ends at 0.5 + 0.25 = 0.75, the same as for a torso with nothing on its
    // back.
    if (playerWeapons_) playerWeapons_->DropHolsterRifle();
    ShowLimbBoosters(1, flameTime);
    volume += 0.25f;
  }
  if (playerSounds_) playerSounds_->PlayBoosters(duration + 0.2f, 1.7f, volume);
  auto self = std::make_shared<Ref<PlayerPowerUps>>(this);  // one handle shared by the callbacks
  Tween::Value(gameObject(), 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float) {
        if (!*self) return;
        // Pushes straight up at 1 unit a second, half the climb rate of the jump and with no
        // forward part, again on unscaled time to match the tween.
        if (auto* mover = (*self)->GetComponent<CharacterMover>())
          mover->Move(Vector3{0, 1, 0} * Time::unscaledDeltaTime());
      })
      .setOnComplete([self] {
        if (!*self) return;
        (*self)->isBoostLanding = false;
        if ((*self)->playerControls_) (*self)->playerControls_->isBodyLiftUp = false;
        if (auto* ground = (*self)->GetComponent<GroundSlopeDetection>()) ground->ResetAirTime(0);
        if ((*self)->playerAnim_) (*self)->playerAnim_->SetBoostLanding(false);
      });
}

// Attaches one flame to the limb's collider and stops it after the given real time. It does not
// test whether the limb has boosters; that is up to the caller. An index outside 1 to 5 must be
// turned away first, since it is used to index the table.
void PlayerPowerUps::ShowLimbBoosters(int limbIndex, float durationSec) {
  if (limbIndex < 1 || limbIndex > 5 || !damageSys_ || !particleEffects_) return;
  const FlamePlace& place = kFlames[limbIndex - 1];
  // The torso takes entry 0 of its slot and the arms and legs entry 1. An empty entry means there
  // is nothing to attach a flame to.
  A_HitCollissions* collider = damageSys_->SlotColliders(place.slot)[place.lower ? 1 : 0];
  if (!collider || particleEffects_->plasmaBoosterEffect.empty()) return;
  Quaternion rot = transform().rotation() * Quaternion::Euler(-45, 0, 0);
  GameObject* flame = InstantiateTemplate(particleEffects_->plasmaBoosterEffect, collider->transform().position(),
                                          rot, &collider->transform());
  if (!flame) return;
  // These local values replace the pose given at creation. As the flame is a child of the
  // collider, it keeps this place while the limb moves.
  flame->transform().setLocalPosition(place.position);
  flame->transform().setLocalRotation(Quaternion::Euler(place.rotation));
  flame->transform().setLocalScale(place.scale);
  Ref<GameObject> flameRef(flame);
  // The flame may vanish together with its limb before the time is up, hence the Ref. The emitter
  // is stopped here, but the object is not destroyed.
  afterRealSeconds(durationSec, [flameRef](PlayerPowerUps&) {
    if (!flameRef) return;
    if (auto* ps = flameRef->GetComponentInChildren<ParticleEmitter>(true)) ps->Stop();
  });
}

// ---- energy glow ----

void PlayerPowerUps::setEmission(Color c) {
  // A missing name or a material that cannot be resolved leaves the glow as it is.
  if (Material* m = playerMaterial.empty() ? nullptr : MaterialsCollection::Resolve(playerMaterial))
    m->SetColor("_EmissionColor", c);
}

// Starts the glow even when there is no parent for the particles. The target colour is full for
// 0.5 s, then normal again; LateUpdate keeps blending until 2 s have passed, which leaves 1.5 s
// for the fade back.
void PlayerPowerUps::PlayEnergyAbsorptionEffect(Transform* parent) {
  if (parent && particleEffects_ && !particleEffects_->energyAbsorptionEffect.empty())
    InstantiateTemplate(particleEffects_->energyAbsorptionEffect, parent->position(), Quaternion::identity(), parent);
  playEmmissionEffect = true;
  emissionValue = emissionFull;
  afterRealSeconds(0.5f, [](PlayerPowerUps& p) { p.emissionValue = p.emissionNormal; });
  afterRealSeconds(2, [](PlayerPowerUps& p) { p.playEmmissionEffect = false; });
}

void PlayerPowerUps::PlayTorsoTransferEffect(Transform* torso) {
  if (torso && particleEffects_ && !particleEffects_->torsoTransferEffect.empty())
    InstantiateTemplate(particleEffects_->torsoTransferEffect, torso->position(), Quaternion::identity(), torso);
}

void PlayerPowerUps::LateUpdate() {
  if (!playEmmissionEffect) return;
  // Each frame closes part of the remaining gap to the target: at 0.02 s per frame the factor is
  // 0.08. The clamp keeps a frame longer than 0.25 s from overshooting the colour.
  float t = std::clamp(Time::deltaTime() * 4, 0.f, 1.f);
  emissionLerpValue = Color::Lerp(emissionLerpValue, emissionValue, t);
  setEmission(emissionLerpValue);
}

// ---- props ----

void PlayerPowerUps::PlaceItemToRightHand(Transform& item) {
  Transform* anchor = playerWeapons_ ? playerWeapons_->gunHandPos.get() : nullptr;
  if (!anchor) return;
  // The item becomes a sibling of the anchor, not its child. The anchor's local pose means the
  // same place only under the same parent, so the parent is set before the pose is copied.
  item.SetParent(anchor->parent(), false);
  item.setLocalPosition(anchor->localPosition());
  item.setLocalRotation(anchor->localRotation());
}

void PlayerPowerUps::PlaceItemToLeftHand(Transform& item) {
  Transform* anchor = playerWeapons_ ? playerWeapons_->knifeHandPos.get() : nullptr;
  if (!anchor) return;
  item.SetParent(anchor->parent(), false);
  item.setLocalPosition(anchor->localPosition());
  // Takes only the position from the knife anchor; the rotation is a fixed one for props held in
  // the left hand.
  item.setLocalRotation(Quaternion::Euler(-6.4f, -296.2f, 82.7f));
}

// Placement 0 puts the prop in the right hand and other values in the left. The life of the cached
// limb is stored now, for SpinePulloutHide to turn into a recharge later.
void PlayerPowerUps::SpinePulloutShow(int placement) {
  GameObject* prop = propSpineBattery.get();
  if (!prop) return;
  if (placement == 0) PlaceItemToRightHand(prop->transform());
  else PlaceItemToLeftHand(prop->transform());
  prop->SetActive(true);
  neighbour::Call(gameObject(), "MeleeImpactFeedback", Value(0.2f));
  if (playerSounds_) playerSounds_->PlayPullSpineSound();
  ObjectTypeScript* cached = limbManager_ ? limbManager_->limbPickUpCache.get() : nullptr;
  auto* hit = cached ? cached->GetComponentInChildren<A_HitCollissions>(true) : nullptr;
  // Without a cached limb or a collider on it the value is 0, which SpineTakeRecharge later raises
  // to its minimum of 20.
  spineLifeValue = hit ? hit->maxLifeValue : 0;
  afterRealSeconds(0.1f, [](PlayerPowerUps& p) { neighbour::Call(p.gameObject(), "KillTorsoSpineTake"); });
  // A fallback that only hides the prop. If it comes before SpinePulloutHide, that method finds
  // the prop inactive and gives no recharge.
  afterRealSeconds(3, [](PlayerPowerUps& p) { neighbour::SetActive(p.propSpineBattery.get(), false); });
}

void PlayerPowerUps::SpinePulloutHide(int placement) {
  GameObject* prop = propSpineBattery.get();
  // The visible prop is the proof of an unfinished pull-out, so calling this twice recharges the
  // limbs once.
  if (!prop || !prop->activeSelf()) return;
  prop->SetActive(false);
  Transform* hand = nullptr;
  if (playerWeapons_) hand = placement == 1 ? playerWeapons_->knifeHandPos.get() : playerWeapons_->gunHandPos.get();
  PlayEnergyAbsorptionEffect(hand);
  if (playerSounds_) playerSounds_->PlayEnergyAbsorb01();
  if (damageSys_) damageSys_->RechargeLimbLife(SpineTakeRecharge(spineLifeValue));
}

void PlayerPowerUps::ShowSystemCore() {
  GameObject* prop = propAndroidCore.get();
  if (!prop) return;
  PlaceItemToRightHand(prop->transform());
  // Replaces the anchor's pose just set; what remains from the call above is the parent, so the
  // core still follows the hand.
  prop->transform().setLocalPosition({0.08f, 0.12f, 0});
  prop->transform().setLocalRotation(Quaternion::Euler(-22, 103, -75));
  prop->SetActive(true);
  // Hides the core if nothing has released it by then; when it is already hidden, HideSystemCore
  // returns early.
  afterRealSeconds(3, [](PlayerPowerUps& p) { p.HideSystemCore(); });
}

void PlayerPowerUps::ReleaseSystemCore() {
  GameObject* prop = propAndroidCore.get();
  if (!prop || !prop->activeSelf()) return;
  // Only a cached limb gives the core somewhere to fly to.
  ObjectTypeScript* cached = limbManager_ ? limbManager_->limbPickUpCache.get() : nullptr;
  // Detached with its world position kept, so the core leaves the hand without a jump and no
  // longer follows the arm.
  prop->transform().SetParent(nullptr, true);
  if (cached) {
    // The limb's position is read once, at release; the flight does not follow a limb that moves
    // afterwards. With no cached limb the core stays where it was let go until the timer hides it.
    torsoPosition = cached->transform().position();
    Tween::Move(*prop, torsoPosition, 0.5f);
  }
  afterRealSeconds(0.9f, [](PlayerPowerUps& p) { p.HideSystemCore(); });
}

void PlayerPowerUps::HideSystemCore() {
  GameObject* prop = propAndroidCore.get();
  // Both the show and the release set a timer that ends here. The first to arrive hides the core,
  // and a later one then stops at this test instead of repeating the effect and sound.
  if (!prop || !prop->activeSelf()) return;
  // Brings a released core back under the player so that it travels with the body until it is next
  // shown.
  prop->transform().SetParent(&transform(), true);
  prop->SetActive(false);
  PlayTorsoTransferEffect(damageSys_ && damageSys_->colliderTorso ? &damageSys_->colliderTorso->transform() : nullptr);
  if (playerSounds_) playerSounds_->PlayTorsoRevive();
}

// Runs in two chained stages: for 0.4 s the core is held on the torso collider, then it slides to
// its chest position in 0.2 s and is hidden. Both ignore the time scale.
void PlayerPowerUps::TeraPodCoreAnimation() {
  GameObject* prop = propAndroidCore.get();
  if (!prop) return;
  prop->SetActive(true);
  Transform* torso = damageSys_ && damageSys_->colliderTorso ? &damageSys_->colliderTorso->transform() : nullptr;
  auto self = std::make_shared<Ref<PlayerPowerUps>>(this);  // one handle shared by the callbacks
  Tween::Value(*prop, 0, 1, 0.4f)
      .setIgnoreTimeScale(true)
      .setEase(Ease::InSine)
      .setOnUpdate([self, torsoRef = Ref<Transform>(torso)](float) {
        // The player, the core and the torso are tested on every update, as each may be destroyed
        // during the tween. With no torso the core just waits out this stage.
        if (*self && (*self)->propAndroidCore && torsoRef)
          (*self)->propAndroidCore->transform().setPosition(torsoRef->position());
      })
      .setOnComplete([self] {
        if (!*self || !(*self)->propAndroidCore) return;
        GameObject& core = *(*self)->propAndroidCore;
        // Started from the completion callback because the first stage sets the position on each
        // update and would fight a slide running at the same time.
        Tween::MoveLocal(core, (*self)->coreChestLocalPosition, 0.2f)
            .setIgnoreTimeScale(true)
            .setEase(Ease::InSine)
            .setOnComplete([self] { neighbour::SetActive(*self ? (*self)->propAndroidCore.get() : nullptr, false); });
      });
  // The limb is switched off and comes back after 0.2 s, halfway through the core's first stage.
  if (limbManager_) {
    limbManager_->ShowCurrentLimb(false, 1);
    afterRealSeconds(0.2f, [](PlayerPowerUps& p) {
      if (p.limbManager_) p.limbManager_->ShowCurrentLimb(true, 1);
    });
  }
}

}  // namespace game
