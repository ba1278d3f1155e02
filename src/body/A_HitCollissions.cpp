// Hit collider: damage arithmetic, hit reports, local destruction, collision
// sounds and self-damage, thrown-object impacts and the red damage outline.
#include "body/A_HitCollissions.h"

#include <cmath>
#include "body/HumanoidDamageSys.h"
#include "body/LimbTexts.h"
#include "body/LimbsCollection.h"
#include "body/RenderParts.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/OutlineFillColor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/KnifeEffects.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(A_HitCollissions)

void A_HitCollissions::Register(TypeBuilder<A_HitCollissions>& t) {
  t.handler("MeleeHit", &A_HitCollissions::MeleeHit);
  t.handler("HitPushBack", &A_HitCollissions::HitPushBack);
  t.routine(routine::Initialization, &A_HitCollissions::Initialization);
  t.routine(routine::ResetAudioPitch, &A_HitCollissions::ResetAudioPitch);
  t.routine(routine::EnableThrowHitDamageRoutine, &A_HitCollissions::EnableThrowHitDamageRoutine);
  t.routine(routine::DestroyDelayRoutine, &A_HitCollissions::DestroyDelayRoutine);
  t.routine(routine::RestoreLifeDelayRoutine, &A_HitCollissions::RestoreLifeDelayRoutine);
  t.routine(routine::LocalDeathDelay, &A_HitCollissions::LocalDeathDelay);
}

// ---- creation ----

void A_HitCollissions::Awake() {
  weaponType = GetComponent<WeaponType>();
  audioSource = GetComponent<AudioSource>();
  Transform* parent = transform().parent();
  // Captured at creation, so it does not follow a later change of parent. GetRootBodyObject looks
  // the root up afresh for weapons.
  rootBody = parent ? &transform().root() : &transform();
}

void A_HitCollissions::Start() {
  if (!weaponType) weaponType = GetComponent<WeaponType>();  // added after this one
  if (Transform* root = rootBody.get()) {
    int layer = root->gameObject().layer();
    // The layer alone is not enough; the root must also carry a HumanoidDamageSys. The flag
    // decides whether a hit is reported to the body or handled as a weapon shake.
    isHumanoid = (layer == 8 || layer == 9) && root->GetComponent<HumanoidDamageSys>() != nullptr;
    // A part without its own source plays through the root's, so the pitch and volume set further
    // down then act on that source.
    if (!audioSource) audioSource = root->GetComponent<AudioSource>();
  }
  StartRoutine(routine::Initialization, 3.0f);
}

Routine A_HitCollissions::Initialization(float seconds) {
  // While this is set OnCollisionEnter returns early, so contacts in the first 3 seconds neither
  // sound nor do damage.
  initializationSilence = true;
  co_await Wait(seconds);
  initializationSilence = false;
}

// ---- damage ----

int A_HitCollissions::BulletDamageAfterResistance(int damage, bool isPlasma) const {
  // Each resistance covers one kind of shot: sp_antiEMP halves plasma damage, sp_graphennium
  // halves the rest.
  bool halve = isPlasma ? sp_antiEMP : sp_graphennium;
  // The cast drops the fraction, so 25 becomes 12.
  return halve ? static_cast<int>(static_cast<float>(damage) * 0.5f) : damage;
}

// Takes a flat amount off each hit and stops at 0, so a hit weaker than the buffer does nothing
// instead of adding life.
int A_HitCollissions::BufferedDamage(int damage) const {
  if (!ult_plasmaBuffer) return damage;
  return damage - kPlasmaBuffer < 0 ? 0 : damage - kPlasmaBuffer;
}

void A_HitCollissions::BulletHit(int damage, bool isPlasma) {
  // Resistance comes first and the flat buffer later, in lowerLife: with both active, 100 becomes
  // 50, then 50 minus kPlasmaBuffer. The second argument must stay an int, because a bool would
  // select this same overload and recurse without end.
  BulletHit(BulletDamageAfterResistance(damage, isPlasma), 0);
}

void A_HitCollissions::BulletHit(int damage, int /*statusEffect*/) { MeleeHit(damage); }

// The gate of the damage methods. A life of exactly 0 means already destroyed, and false tells the
// caller to skip its sounds, reports and effects. The result may be negative, so zeroLifeSteps has
// to follow.
bool A_HitCollissions::lowerLife(int damage) {
  if (lifeValue == 0) return false;
  lifeValue -= BufferedDamage(damage);
  return true;
}

void A_HitCollissions::zeroLifeSteps(bool renameTorso) {
  if (lifeValue <= 0) {
    // Pinning life to exactly 0 is what makes lowerLife and HitTakeLimb turn away later hits.
    lifeValue = 0;
    SendLimbDetachInfo(true);
    if (renameTorso) SetTorsoInfoAsDamaged();
    SetAsDeadLocaly(false);
  }
  // Also reached at 0 life, where ShowRedColorFill adds no new outline.
  CheckForRedLineDamage();
}

// BulletHit ends here too. Sound and reaction come before the life check, so a destroying hit
// still gets both.
void A_HitCollissions::MeleeHit(int damage) {
  if (!lowerLife(damage)) return;
  PlayHitDropSound(1);
  if (isHumanoid) SendAnimationHitMessage();
  else PlayHitShakeAnim();
  zeroLifeSteps(true);
}

// Same damage steps as MeleeHit, but the reaction is one push-back message to the current root,
// without a sound or a report of the part.
void A_HitCollissions::HitPushBack(int damage) {
  if (!lowerLife(damage)) return;
  transform().root().gameObject().SendMessage(message::HitPushBackAnim, 1, SendMessageOptions::DontRequireReceiver);
  zeroLifeSteps(true);
}

// Quiet wear, used when the object damages itself by being thrown or by a status effect: no sound,
// no reaction and no renamed torso.
void A_HitCollissions::UseDamage(int damage) {
  if (!lowerLife(damage)) return;
  zeroLifeSteps(false);
}

void A_HitCollissions::HitTakeLimb(bool isDestroyed) {
  if (lifeValue == 0) return;
  // Life is set directly, so neither a resistance nor the plasma buffer can soften the loss of a
  // limb.
  lifeValue = 0;
  SendLimbDetachInfo(isDestroyed);
  SetTorsoInfoAsDamaged();
  // True makes DeathWithEffects leave out the destroy effect.
  SetAsDeadLocaly(true);
}

// Changes the number alone: it can go below 0, and no report, death or outline follows from this
// call.
void A_HitCollissions::DecrementLifeValue(int value) { lifeValue -= BufferedDamage(value); }

// ---- reports to the body ----

std::optional<int> A_HitCollissions::HitPartCode() const {
  std::optional<int> slot = HitSlotOfName(gameObject().name());
  if (!slot) return std::nullopt;
  // Codes in the messages start at 1, so slot 0 is sent as 1. A name without a slot gives no code,
  // and then no message is sent.
  return *slot + 1;
}

void A_HitCollissions::SendAnimationHitMessage() {
  std::optional<int> code = HitPartCode();
  // There is no isHumanoid test here; MeleeHit makes it before calling.
  if (!code || !rootBody) return;
  rootBody->gameObject().SendMessage(message::HitBodyPartsAnim, *code, SendMessageOptions::DontRequireReceiver);
}

void A_HitCollissions::SendBodyHitMessage() {
  std::optional<int> code = HitPartCode();
  if (!isHumanoid || !code || !rootBody) return;
  rootBody->gameObject().SendMessage(message::BodyGroundHitAnim, *code, SendMessageOptions::DontRequireReceiver);
}

void A_HitCollissions::SendLimbDetachInfo(bool isDestroyed) {
  if (!isHumanoid || !rootBody) return;
  auto* body = rootBody->GetComponent<HumanoidDamageSys>();
  // The slot goes out counted from 0, unlike the message codes, and a name without a slot falls
  // back to 0.
  if (body) body->SetLimbDetachInfoEffects(HitSlotOfName(gameObject().name()).value_or(0), isDestroyed);
}

void A_HitCollissions::SetTorsoInfoAsDamaged() {
  if (!isHumanoid || gameObject().name() != "ColliderTorso") return;
  auto* info = GetComponent<ObjectTypeScript>();
  // The search keeps the suffix from being added twice. The rest of the name stays, so
  // SetAsDeadLocaly still finds "Torso" in it.
  if (info && info->objectName.find("Damaged") == std::string::npos) info->objectName += " (Damaged)";
}

// ---- local destruction ----

bool A_HitCollissions::isWeapon() const { return gameObject().name().find("W_") != std::string::npos; }

bool A_HitCollissions::isBlade() const { return weaponType && weaponType->weaponType == WeaponKind::Blade; }

Transform* A_HitCollissions::GetRootBodyObject() const {
  // The const_cast is needed because this method is const while its callers get a Transform they
  // can change.
  if (isWeapon()) return &const_cast<Transform&>(transform()).root();
  return rootBody.get();
}

Collider* A_HitCollissions::GetCollider() const { return GetComponent<Collider>(); }

// An empty or unknown template name is passed over without a message. quietAudio halves the volume
// and raises the pitch, and is used for the first of a torso's effects.
void A_HitCollissions::spawnEffect(const std::string& templateName, Vector3 at, bool quietAudio) {
  if (templateName.empty() || !TemplateExists(templateName)) return;
  GameObject* fx = InstantiateTemplate(templateName, at, Quaternion::identity());
  if (!fx || !quietAudio) return;
  if (auto* src = fx->GetComponent<AudioSource>()) {
    src->volume = 0.5f;
    src->pitch = 1.7f;
  }
}

// Acts once, until RestoreLifeDelayRoutine clears isDead, and only with isLocalDestruction set. A
// torso goes in two stages: effect, removal of the body data, collider off and fast outline now,
// then DeathWithEffects 3 seconds later. Other parts go straight to DeathWithEffects.
void A_HitCollissions::SetAsDeadLocaly(bool noEffects) {
  if (!isLocalDestruction || isDead) return;
  auto* info = GetComponent<ObjectTypeScript>();
  if (info && info->objectName.find("Torso") != std::string::npos) {
    Log::Info("Robot is Dead " + gameObject().name());
    spawnEffect(localDestroyEffect, transform().position(), true);
    GameDataScript::RemoveAllBodyData(info->objectID);
    if (Collider* c = GetCollider()) c->setEnabled(false);
    ShowRedColorFillFast();
    // Kept in a field because the routine takes only the seconds to wait.
    localDeathNoEffects_ = noEffects;
    StartRoutine(routine::LocalDeathDelay, 3.0f);
  } else {
    DeathWithEffects(noEffects);
  }
  isDead = true;
}

Routine A_HitCollissions::LocalDeathDelay(float seconds) {
  co_await Wait(seconds);
  DeathWithEffects(localDeathNoEffects_);
}

void A_HitCollissions::DeathWithEffects(bool noEffects) {
  if (!noEffects) spawnEffect(localDestroyEffect, transform().position(), false);
  if (WeaponType* w = weaponType.get()) w->DropWeapon(true);
  RemoveRedColorFill();
  DestroyDelay(1);
}

// Takes the object out of play at once and deletes it after the delay, so routines and callers
// still running on it have an object to work with until then.
void A_HitCollissions::DestroyDelay(float delay) {
  if (auto* rb = GetComponent<Rigidbody>()) {
    // With its collider off the body would otherwise fall through the floor while it waits.
    rb->setUseGravity(false);
    rb->setIsKinematic(true);
  }
  DisableRenderersInChildren(gameObject());
  if (Collider* c = GetCollider()) c->setEnabled(false);
  StartRoutine(routine::DestroyDelayRoutine, delay);
}

Routine A_HitCollissions::DestroyDelayRoutine(float seconds) {
  co_await Wait(seconds);
  Destroy(gameObject());
}

void A_HitCollissions::RestoreLifeDelay(float delay) { StartRoutine(routine::RestoreLifeDelayRoutine, delay); }

Routine A_HitCollissions::RestoreLifeDelayRoutine(float seconds) {
  co_await Wait(seconds);
  RemoveRedColorFill();
  // A fixed 20, not maxLifeValue. Renderers and collider are not switched back on here.
  lifeValue = 20;
  isDead = false;
}

// ---- red damage outline ----

void A_HitCollissions::CheckForRedLineDamage() {
  // One stage per call: the first hit at or below the red line adds the slow outline, and a later
  // one at or below the critical value speeds it up. A single hit straight to critical life
  // therefore starts with the slow outline.
  if (lifeValue <= LimbsCollection::lifeValueRedline && !redDamagedEffect) ShowRedColorFill();
  else if (lifeValue <= LimbsCollection::lifeValueRedlineCritical && redDamagedEffect) SetFastColorFill();
}

namespace {
// Where the outline goes: the remote outline object, else the object when it renders.
GameObject* outlineHost(GameObject& self) {
  auto* info = self.GetComponent<ObjectTypeScript>();
  // A remote outline object that already carries a fill is passed over, and the object itself is
  // tried instead.
  if (info && info->remoteOutline && !info->remoteOutline->GetComponent<OutlineFillColor>())
    return info->remoteOutline.get();
  if (HasRenderer(self)) return &self;
  return nullptr;
}

// A larger step means a faster fade: 0.005 for ordinary damage, 0.1 for a dying torso. With no
// host the result is null, so the next damage check tries again.
OutlineFillColor* addRedFill(GameObject& self, float step) {
  GameObject* host = outlineHost(self);
  if (!host) return nullptr;
  auto* fill = host->AddComponent<OutlineFillColor>();
  fill->SetFillColor({1, 0, 0, 0.5f});
  fill->fadeCycleMultiplier = step;
  return fill;
}
}  // namespace

void A_HitCollissions::ShowRedColorFill() {
  if (redDamagedEffect || lifeValue <= 0) return;
  redDamagedEffect = addRedFill(gameObject(), 0.005f);
}

// Ignores lifeValue, unlike ShowRedColorFill, because a torso gets here with its life already at
// 0.
void A_HitCollissions::ShowRedColorFillFast() {
  if (redDamagedEffect) return;
  redDamagedEffect = addRedFill(gameObject(), 0.1f);
}

void A_HitCollissions::SetFastColorFill() {
  if (redDamagedEffect) redDamagedEffect->fadeCycleMultiplier = 0.025f;
}

void A_HitCollissions::RemoveRedColorFill() {
  if (redDamagedEffect) redDamagedEffect->FadeToDestroy();
}

void A_HitCollissions::RemoveRedColorFillFast() {
  if (redDamagedEffect) redDamagedEffect->JustDestroy();
  // Clearing the reference lets a new outline be requested straight away, without waiting for a
  // fade to end.
  redDamagedEffect = nullptr;
}

// ---- sounds and tags ----

void A_HitCollissions::PlayDropSound(float pitch, float volume) {
  if (!audioSource) return;
  audioSource->volume = 1;
  audioSource->pitch = pitch;
  if (!gravityCollissionSound.empty()) audioSource->PlayOneShot(gravityCollissionSound, volume);
  Log::Info(">>> Play Drop Sound");
}

void A_HitCollissions::PlayHitDropSound(float volume) {
  if (gravityCollissionSound.empty() || !audioSource) return;
  audioSource->volume = 1;
  audioSource->pitch = static_cast<float>(Random::Range(1, 3));
  audioSource->PlayOneShot(gravityCollissionSound, volume);
  // The random pitch would otherwise stay on the source and colour whatever it plays next.
  StartRoutine(routine::ResetAudioPitch, 0.1f);
}

Routine A_HitCollissions::ResetAudioPitch(float seconds) {
  co_await Wait(seconds);
  if (audioSource) audioSource->pitch = 1;
}

void A_HitCollissions::PlayThrowImpactEffect(Vector3 position) { spawnEffect(throwImpactEffect, position, false); }

// With setParent the tag moves along with the dropped object. A nearly spent throw passes false,
// so its tag stays where the object struck.
void A_HitCollissions::PlaceTagDropObject(GameObject& droppedObj, bool setParent) {
  if (soundTagDropObject.empty() || !TemplateExists(soundTagDropObject)) return;
  GameObject* tag = InstantiateTemplate(soundTagDropObject, droppedObj.transform().position(), Quaternion::identity());
  if (tag && setParent) tag->transform().SetParent(&droppedObj.transform(), true);
}

// ---- collisions and throws ----

Rigidbody* A_HitCollissions::bodyForCollisions() const {
  // The part's own Rigidbody wins; a collider without one is judged by the root's.
  if (auto* rb = GetComponent<Rigidbody>()) return rb;
  if (rootBody) return rootBody->GetComponent<Rigidbody>();
  return nullptr;
}

void A_HitCollissions::OnCollisionEnter(const Collision& collision) {
  // An empty sound name switches off the whole handler, throw damage included, not just the sound.
  if (gravityCollissionSound.empty() || initializationSilence) return;
  Rigidbody* rb = bodyForCollisions();
  if (!rb || rb->isKinematic() || !rb->useGravity()) return;
  float speed = collision.relativeVelocity.magnitude();
  if (speed <= kSilentSpeed) return;
  if (enableThrowHitDamage) {
    ProcessThrowObject(collision);
  } else {
    // Repeated bumps get quieter: a third of full volume at count 0, about 0.07 at count 8. The
    // next step sets the count back to 0 and the sound is loud again.
    PlayDropSound(1, (1 - 0.1f * static_cast<float>(collisionCount)) / 3);
    PlaceTagDropObject(gameObject(), true);
    if (speed > kSelfDamageSpeed) MeleeHit(20);
  }
  if (++collisionCount > 8) collisionCount = 0;
}

void A_HitCollissions::EnableThrowHitDamage(float durationSec, int damage) {
  // A weapon's own meleeDamage replaces the damage argument.
  throwDamage = weaponType ? weaponType->meleeDamage : damage;
  enableThrowRotation = true;
  StartRoutine(routine::EnableThrowHitDamageRoutine, durationSec);
}

Routine A_HitCollissions::EnableThrowHitDamageRoutine(float seconds) {
  // Stays on until the time runs out or ProcessThrowObject clears it at the first impact,
  // whichever comes first.
  enableThrowHitDamage = true;
  co_await Wait(seconds);
  enableThrowHitDamage = false;
}

void A_HitCollissions::ProcessThrowObject(const Collision& collision) {
  if (!enableThrowHitDamage) return;
  // Read before UseDamage lowers the life. At 100 or more the object loses 10 and deals
  // throwDamage; below that it loses 100 and deals double, so 90 life and a throwDamage of 40 deal
  // 80.
  bool nearlySpent = lifeValue < 100;
  // This may already destroy the object locally, but DestroyDelay deletes it only later, so the
  // loop below can still use it.
  UseDamage(nearlySpent ? 100 : 10);
  int dealt = (nearlySpent ? 2 : 1) * throwDamage;
  PlaceTagDropObject(gameObject(), !nearlySpent);
  bool blade = isBlade();
  bool plasmaBlade = blade && weaponType->isPlasma;
  // Stops at the first contact that has an A_HitCollissions, so one throw hurts one target even
  // when several contacts are reported.
  for (const ContactPoint& cp : collision.contacts) {
    Collider* other = cp.otherCollider.get();
    if (!other) continue;
    GameObject& struck = other->gameObject();
    Log::Info("Throw Hit: " + struck.name() + " Damage: " + std::to_string(dealt));
    enableThrowRotation = false;
    PlayThrowImpactEffect(cp.point);
    gameObject().setTag(tag::ObjectTag);
    gameObject().setLayer(layer::LooseObject);
    if (auto* hit = struck.GetComponent<A_HitCollissions>()) {
      hit->MeleeHit(dealt);
      // A blade sticks unless the target has sp_graphennium; anything else carries on with a sixth
      // of its speed.
      if (blade && !hit->sp_graphennium) EmmbedKnife(cp, struck);
      else if (auto* rb = GetComponent<Rigidbody>()) rb->setVelocity(rb->velocity() / 6.0f);
      break;
    }
    if (plasmaBlade) {
      // Stuck once: the other contacts of this touch would only push it further along.
      EmmbedKnife(cp, struck);
      break;
    }
    if (auto* rb = GetComponent<Rigidbody>()) rb->setVelocity(rb->velocity() / 6.0f);
  }
  PlayDropSound(1, (1 - 0.1f * static_cast<float>(collisionCount)) / 3);
  // Cleared without waiting for the routine, so a bounce right after this is not counted as a
  // second throw.
  enableThrowHitDamage = false;
}

void A_HitCollissions::EmmbedKnife(const ContactPoint& contact, GameObject& struck) {
  if (auto* rb = GetComponent<Rigidbody>()) {
    // Stopped and made kinematic, then removed, so the knife follows the transform it is attached
    // to below instead of moving on its own.
    rb->setVelocity(Vector3::zero());
    rb->setIsKinematic(true);
    Destroy(rb);
  }
  if (auto* edge = GetComponent<KnifeEffects>()) {
    edge->ShowKnifeStabEffect(contact.point);
    // A set effect starts the wear in StatusSelfDamage.
    currentStatusEffect = edge->GetCurrentEffect();
  }
  transform().SetParent(&struck.transform(), true);
  // Pushes the blade 0.2 units further in: LateUpdate turned it so that its own up axis points
  // along the flight.
  transform().setPosition(transform().position() + transform().up() * 0.2f);
}

void A_HitCollissions::StatusSelfDamage() {
  if (!currentStatusEffect) return;
  selfDamageTimer += Time::deltaTime();
  if (selfDamageTimer < 1) return;
  // The remainder is dropped, so damage falls at most once a second and usually slightly less
  // often.
  selfDamageTimer = 0;
  if (WeaponType* w = weaponType.get()) UseDamage(w->useDamagePerShot);
}

void A_HitCollissions::LateUpdate() {
  StatusSelfDamage();
  if (!enableThrowRotation || !weaponType) return;
  auto* rb = GetComponent<Rigidbody>();
  // A body at rest gives LookRotation no direction, so it keeps the rotation it has.
  if (!rb || rb->velocity().sqrMagnitude() <= 0) return;
  Quaternion look = Quaternion::LookRotation(rb->velocity(), Vector3::up());
  // The extra 90 degrees about x turn a blade's up axis to the front, so it flies point first
  // along that axis.
  transform().setRotation(isBlade() ? look * Quaternion::Euler(90, 0, 0) : look);
}

// ---- weapon hit shake ----

void A_HitCollissions::PlayHitShakeAnim() {
  // A second shake during the first would store a half-turned localRot, and the weapon would
  // settle crooked.
  if (!isWeapon() || isAnimating) return;
  isAnimating = true;
  localRot = transform().localRotation();
  Vector3 turned = (localRot * Quaternion::Euler(4, 4, -4)).eulerAngles();
  // The callbacks run after this method has returned, when the object may be gone, so they hold a
  // Ref and test it.
  Ref<A_HitCollissions> self(this);
  Tween::RotateLocal(gameObject(), turned, 0.2f)
      .setEase(Ease::InOutSine)
      .setOnComplete([self] {
        if (!self) return;
        Tween::RotateLocal(self->gameObject(), self->localRot.eulerAngles(), 0.4f)
            .setEase(Ease::OutElastic)
            .setOnComplete([self] {
              if (!self) return;
              // Puts back the stored rotation itself, so rounding through Euler angles cannot
              // build up over many shakes.
              self->transform().setLocalRotation(self->localRot);
              self->isAnimating = false;
            });
      });
}

void A_HitCollissions::Fields(FieldVisitor& v) {
  v("isDead", isDead);
  v("maxLifeValue", maxLifeValue);
  v("lifeValue", lifeValue);
  v("sp_graphennium", sp_graphennium);
  v("sp_antiEMP", sp_antiEMP);
  v("sp_HeatResistance", sp_HeatResistance);
  v("sp_FreezeResistance", sp_FreezeResistance);
  v("ult_nanoBots", ult_nanoBots);
  v("ult_plasmaBuffer", ult_plasmaBuffer);
  v("isLocalDestruction", isLocalDestruction);
  v("localDestroyEffect", localDestroyEffect);
  v("throwImpactEffect", throwImpactEffect);
  v("gravityCollissionSound", gravityCollissionSound);
  v("soundTagDropObject", soundTagDropObject);
  v("rootBody", rootBody);
  v("weaponType", weaponType);
  v("enableThrowHitDamage", enableThrowHitDamage);
  v("throwDamage", throwDamage);
}

}  // namespace game
