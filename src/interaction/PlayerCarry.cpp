// Carrying robot bodies, objects and large objects in front of the torso: the
// start and drop handlers the pick-up and put-down clips call, the forced
// release, and the two probes that keep dropped things out of walls and on the
// floor. Every move ignores the time scale.
#include <memory>
#include <string>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "enemies/AI_Weapons.h"
#include "interaction/InteractionLinks.h"
#include "interaction/LargeObjectSaveState.h"
#include "interaction/ObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/base/NumberText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameVocabulary.h"
#include "vehicles/RigidBodyHitEnabler.h"

namespace game {

using namespace platform;

namespace {

// Takes a thing the player picks up from the floor to the torso and back. The clip handlers run in
// pairs: a start handler sets the carry flags and animation, tweens the thing held in
// carryObjectCache and parents it to the torso bone; the matching drop handler parents it back
// beside the player, lowers it and returns its physics, layers and saved state. Large objects need
// two start handlers in order. A push-back refuses a pick-up or breaks it off through
// UnparentCarryObject, which ends whichever carry type is active. Since tweens outlive the
// handlers, their callbacks reach the objects through CarryRefs.
constexpr float kWallClearance = 1.5f;
constexpr const char* kPodName = "OBJ_TeRePod";

// The handles the tween callbacks of one carry share (copies of handles in
// several callbacks upset release builds).
struct CarryRefs {
  Ref<PlayerInteractions> self;
  Ref<GameObject> carried;
};

// The half turn about the up axis makes the thing face back at the player: a player at yaw 30
// gives 210.
Quaternion facingPlayer(const Transform& player) {
  return player.rotation() * Quaternion::AngleAxis(180, Vector3::up());
}

// One step of a carried thing turning toward the player's facing (times `extra`).
void turnTowardPlayer(const CarryRefs& refs, Quaternion extra, float rate) {
  PlayerInteractions* self = refs.self.get();
  GameObject* c = refs.carried.get();
  if (!self || !c) return;
  Transform& t = c->transform();
  Quaternion to = facingPlayer(self->transform()) * extra;
  // The fraction is taken of the turn still left, so the motion slows as it nears the target: at
  // 60 frames a second and rate 4 it is about 0.067 per frame. Unscaled time keeps it going while
  // the game is slowed or paused.
  t.setRotation(Quaternion::Lerp(t.rotation(), to, Time::unscaledDeltaTime() * rate));
}

// The component on the object itself wins over one on a child, inactive children included; the
// result may be null, so callers test it.
A_HitCollissions* hitOf(Transform& t) {
  if (auto* hit = t.gameObject().GetComponent<A_HitCollissions>()) return hit;
  return t.gameObject().GetComponentInChildren<A_HitCollissions>(true);
}

void setBodyLayer(Transform& body, int layer) {
  body.gameObject().setLayer(layer);
  if (auto* damage = body.gameObject().GetComponent<HumanoidDamageSys>()) damage->ChangeLayerAllColliders(layer);
}

// A carried thing without an object type component gets its rigid body back by hand.
void makeDynamic(Transform& t) {
  if (auto* rb = t.gameObject().GetComponent<Rigidbody>()) rb->setIsKinematic(false);
}

}  // namespace

// The strings are what the animation clips call, so renaming a method is free but changing a
// string cuts its clip off. The limb handlers registered here have their bodies in
// PlayerCarryLimbs.cpp.
void PlayerInteractions::RegisterCarryHandlers(TypeBuilder<PlayerInteractions>& t) {
  t.handler("StartCarryBody", &PlayerInteractions::StartCarryBody);
  t.handler("DropCarryBody", &PlayerInteractions::DropCarryBody);
  t.handler("StartCarryObject", &PlayerInteractions::StartCarryObject);
  t.handler("DropCarryObject", &PlayerInteractions::DropCarryObject);
  t.handler("StartCarryLargeObjectPlayerReposition", &PlayerInteractions::StartCarryLargeObjectPlayerReposition);
  t.handler("StartCarryLargeObject", &PlayerInteractions::StartCarryLargeObject);
  t.handler("DropCarryLargeObject", &PlayerInteractions::DropCarryLargeObject);
  t.handler("StartCarryMultiObject", &PlayerInteractions::StartCarryMultiObject);
  t.handler("DropCarryLimbs", &PlayerInteractions::DropCarryLimbs);
  t.handler("UnparentCarryObject", &PlayerInteractions::UnparentCarryObject);
}

// ---- shared steps ----

Transform* PlayerInteractions::torsoBone() {
  // The torso collider's parent serves as the bone; with no damage system, collider or parent the
  // player's own transform stands in, so the result is never null.
  auto* damage = GetComponent<HumanoidDamageSys>();
  A_HitCollissions* torso = damage ? damage->colliderTorso.get() : nullptr;
  Transform* bone = torso ? torso->transform().parent() : nullptr;
  return bone ? bone : &transform();
}

Transform* PlayerInteractions::dropParent() { return transform().parent(); }

void PlayerInteractions::pauseGroundDetection() {
  if (auto* ground = GetComponent<GroundSlopeDetection>()) ground->PauseDetections(2);
}

void PlayerInteractions::showCarryControls(bool show) {
  if (OSD_toggleButtons* hud = interactionhud::Hud()) {
    hud->HideAimAndCrouchButton(!show);
    hud->ShowWeaponsCover(!show);
  }
}

void PlayerInteractions::settlePlayer() {
  if (playerControl) playerControl->ApplySmallGravity();
}

void PlayerInteractions::wakeBodiesAround(const std::string& exempt) {
  if (auto* ground = GetComponent<GroundSlopeDetection>()) ground->ActivateRigidBodiesAround(0.5f, exempt);
}

void PlayerInteractions::setCarryAnim(bool carrying, int type) {
  if (!anim) return;
  anim->SetCarryObject(carrying);
  anim->SetCarryObjectType(type);
}

bool PlayerInteractions::RaycastWallTooClose(float minDistance, float& distance) const {
  distance = 0;
  const Transform& me = transform();
  // The cast starts half a unit behind the player and one unit up, so a wall the player already
  // touches is still ahead of the sphere. For a flat wall 1.2 ahead, the sphere of radius 0.4
  // travels 1.2 + 0.5 - 0.4 = 1.3 before it hits; that is below 1.5, so the wall is too close.
  Vector3 origin = me.position() - me.forward() * 0.5f + Vector3::up();
  int layers = playerControl ? playerControl->crosshairRaycastLayers : Physics::DefaultRaycastLayers;
  // Robot bodies and loose objects are no walls; left in, one lying ahead would push the player
  // back.
  layers &= ~(layer::Bit(layer::RobotBody) | layer::Bit(layer::LooseObject));
  RaycastHit hit;
  // A trigger volume is no wall.
  if (!Physics::SphereCast(origin, 0.4f, me.forward(), hit, 10, layers, QueryTriggerInteraction::Ignore)) return false;
  if (hit.distance >= minDistance) return false;
  distance = hit.distance;
  return true;
}

bool PlayerInteractions::RaycastDownDropPoint(Vector3 defaultDropPoint, Vector3& dropPoint) const {
  int layers = playerControl ? playerControl->crosshairRaycastLayers : Physics::DefaultRaycastLayers;
  layers &= ~layer::Bit(layer::RobotBody);
  RaycastHit hit;
  // Starting 0.5 above the point and travelling at most 1, the sphere's centre gets no lower than
  // 0.5 below it. A floor slightly above or below the point is found; over a deeper gap the
  // default point is returned with false, so dropPoint is set either way.
  if (Physics::SphereCast(defaultDropPoint + Vector3{0, 0.5f, 0}, 0.2f, Vector3::down(), hit, 1, layers,
                          QueryTriggerInteraction::Ignore)) {
    dropPoint = hit.point;
    return true;
  }
  dropPoint = defaultDropPoint;
  return false;
}

// Returns how far the player is being moved back. The tween has only begun when this returns, so
// callers subtract the result from a target worked out from the old position. A hit at 1.1 gives
// 1.5 - 1.1 = 0.4; a clear way gives 0 and no tween.
float PlayerInteractions::backOffWall(float seconds) {
  float d = 0;
  if (!RaycastWallTooClose(kWallClearance, d)) return 0;
  float w = kWallClearance - d;
  Tween::Move(gameObject(), transform().position() - transform().forward() * w, seconds).setIgnoreTimeScale(true);
  return w;
}

void PlayerInteractions::breakOffPickUp(GameObject& carried) {
  // Cancelling comes first: UnparentCarryObject starts a new tween on the same object for carry
  // type 4, and cancelling afterwards would stop that put-down as well.
  Tween::Cancel(carried);
  UnparentCarryObject(true);
  ResetInteractionCollider();
}

// ---- bodies (carry type 1) ----

void PlayerInteractions::StartCarryBody() {
  // Tested before anything is changed, so a refused pick-up leaves nothing to undo.
  if (playerControl && playerControl->isHitPushBack) return;
  Transform* body = carryObjectCache.objectToCarryCache.get();
  if (!body) return;
  Log::Info(">>> StartCarryBody");
  pauseGroundDetection();
  // UnparentCarryObject does nothing while this flag is false, so it has to be set before the
  // break-off below can work.
  if (playerControl) playerControl->isCarryObject = true;
  setCarryAnim(true, carryObjectCache.type);
  carryObjectCache.SetFullBodyCarry(body);
  // Tells the delayed clean-up of an earlier DropCarryBody that a new carry has begun.
  ++bodyPickUps_;
  GameObject& go = body->gameObject();
  if (auto* ragdoll = go.GetComponent<BasicRagdoll>())
    ragdoll->PlayCarryBodyAnim(transform().position(), transform().rotation());
  setBodyLayer(*body, layer::IgnorePlayer);
  if (auto* weapons = go.GetComponent<AI_Weapons>()) weapons->DropAllWeaponsIgnorePlayerLayer();

  auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
  // The target is fixed when the tween starts, so a second move of 0.2 s aims at where the player
  // stands a second later.
  Tween::Move(go, transform().position(), 1).setIgnoreTimeScale(true).setOnComplete([refs] {
    PlayerInteractions* self = refs->self.get();
    GameObject* carried = refs->carried.get();
    if (!self || !carried) return;
    Tween::Move(*carried, self->transform().position(), 0.2f)
        .setEase(Ease::InOutSine)
        .setIgnoreTimeScale(true)
        .setOnComplete([refs] {
          if (PlayerInteractions* s = refs->self.get())
            if (s->playerControl) s->playerControl->PButtonDeActivate();
        });
    if (self->playerControl && self->playerControl->isHitPushBack) self->breakOffPickUp(*carried);
  });
  Tween::Rotate(go, transform().rotation().eulerAngles(), 1).setIgnoreTimeScale(true);
  body->SetParent(torsoBone(), true);
  objectToInteract = nullptr;
  showCarryControls(false);
  ResetInteractionCollider();
  settlePlayer();
  wakeBodiesAround(kPodName);
}

void PlayerInteractions::DropCarryBody() {
  // Dividing by 1.5 puts the target about 0.67 ahead. If the player is moved back by 0.4, the
  // target lies 0.27 ahead of the old position and still 0.67 ahead of the new one.
  Vector3 target = transform().position() + transform().forward() / 1.5f;
  target -= transform().forward() * backOffWall(0.5f);
  Transform* body = carryObjectCache.GetFullBodyCarry();
  // With no body recorded the rest still runs, so the controls, animation and carry flag are
  // reset.
  if (body) {
    Tween::Move(body->gameObject(), target, 1).setIgnoreTimeScale(true);
    if (auto* ragdoll = body->gameObject().GetComponent<BasicRagdoll>())
      ragdoll->PlayDropCarryBodyAnim(transform().position(), transform().rotation());
    body->SetParent(dropParent(), true);
    setBodyLayer(*body, layer::RobotBody);
  }
  showCarryControls(true);
  if (body)
    if (auto* save = body->gameObject().GetComponent<BodyLimbSaveState>()) save->SaveBodyLifeAndPos();
  ResetInteractionCollider();
  setCarryAnim(false, 0);
  if (playerControl) playerControl->isCarryObject = false;
  // The record keeps the body a moment; a body picked up again meanwhile (the
  // same one too) keeps its record.
  auto refs = std::make_shared<CarryRefs>(CarryRefs{this, body ? &body->gameObject() : nullptr});
  // The count taken now is compared 1.2 s later: after a drop at count 3, a new pick-up makes it 4
  // and the callback leaves the record alone. The wait also outlasts the 1 s that DropCarryLimbs
  // gives its limbs to land, after which ReAttachLimbsToFullTorso still needs the recorded body.
  int pickUps = bodyPickUps_;
  Tween::Value(gameObject(), 0, 1, 1.2f)
      .setEase(Ease::InOutSine)
      .setIgnoreTimeScale(true)
      .setOnComplete([refs, pickUps] {
        PlayerInteractions* self = refs->self.get();
        if (!self || self->bodyPickUps_ != pickUps) return;
        Transform* held = self->carryObjectCache.GetFullBodyCarry();
        GameObject* dropped = refs->carried.get();
        if (!held || (dropped && held == &dropped->transform())) self->carryObjectCache.SetFullBodyCarry(nullptr);
      });
  Log::Info("DropCarryBody");
}

// ---- objects (carry type 2) ----

void PlayerInteractions::StartCarryObject() {
  if (playerControl && playerControl->isHitPushBack) return;
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  if (!obj) return;
  pauseGroundDetection();
  GameObject& go = obj->gameObject();
  // Kinematic while carried, so that physics does not pull against the tweens and the torso; the
  // put-down reverses it through RestoreRigidBody or makeDynamic.
  if (auto* rb = go.GetComponent<Rigidbody>()) rb->setIsKinematic(true);
  if (playerControl) playerControl->isCarryObject = true;
  Quaternion faced = facingPlayer(transform());
  Vector3 start = transform().position() + transform().forward() * 0.6f;
  // The object jumps to 0.6 ahead of the player, facing back, so the lift starts from the same
  // pose wherever it lay.
  obj->setPosition(start);
  obj->setRotation(faced);
  auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
  Vector3 lifted = start + Vector3::up() * 1.3f + transform().right() / 3.2f;
  Tween::Move(go, lifted, 0.8f).setIgnoreTimeScale(true).setOnComplete([refs, faced] {
    PlayerInteractions* self = refs->self.get();
    GameObject* carried = refs->carried.get();
    if (!self || !carried) return;
    const Transform& me = self->transform();
    // Worked out afresh because the player may have moved during the 0.8 s lift, whereas faced is
    // the facing copied at the pick-up. The spot is slightly behind the player, 0.31 to the right
    // and 1.76 up.
    Vector3 held = me.position() - me.forward() * 0.1f + me.right() / 3.2f + Vector3::up() * 1.76f;
    Tween::Move(*carried, held, 0.3f).setIgnoreTimeScale(true);
    Tween::Rotate(*carried, (faced * Quaternion::Euler(Vector3{90, 90, 0})).eulerAngles(), 0.3f)
        .setIgnoreTimeScale(true);
    if (self->playerControl && self->playerControl->isHitPushBack) self->breakOffPickUp(*carried);
  });
  setCarryAnim(true, carryObjectCache.type);
  obj->SetParent(torsoBone(), true);
  if (A_HitCollissions* hit = hitOf(*obj)) hit->PlayDropSound(0.2f, 0.2f);
  // Has to be paired with a restore: DropCarryObject and UnparentCarryObject each put the original
  // layers back.
  if (auto* ots = go.GetComponent<ObjectTypeScript>()) ots->ChangeAllCollidersLayer(layer::PlayerBody);
  showCarryControls(false);
  objectToInteract = nullptr;
  ResetInteractionCollider();
  settlePlayer();
  wakeBodiesAround("None");
}

void PlayerInteractions::DropCarryObject() {
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  float d = 0;
  // DropCarryObjectTweenAnim takes its drop point from the player's position, so with a wall ahead
  // it waits until the back-off has finished. The lines after this branch run at once in both
  // cases.
  if (RaycastWallTooClose(kWallClearance, d)) {
    Ref<PlayerInteractions> self(this);
    Tween::Move(gameObject(), transform().position() - transform().forward() * (kWallClearance - d), 0.3f)
        .setIgnoreTimeScale(true)
        .setOnComplete([self] {
          if (self) self->DropCarryObjectTweenAnim();
        });
  } else {
    DropCarryObjectTweenAnim();
  }
  if (obj) {
    if (auto* ots = obj->gameObject().GetComponent<ObjectTypeScript>()) ots->RestoreAllCollidersLayer();
    // Delayed because the object has yet to travel: up to 0.3 s of backing off, 0.3 s of lifting
    // and 0.5 s of lowering.
    if (auto* save = obj->gameObject().GetComponent<ObjectSaveState>()) save->SaveTransformDelay(2);
  }
  ResetInteractionCollider();
  showCarryControls(true);
}

void PlayerInteractions::DropCarryObjectTweenAnim() {
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  if (!obj) {
    setCarryAnim(false, 0);
    if (playerControl) playerControl->isCarryObject = false;
    return;
  }
  obj->SetParent(dropParent(), true);
  const Transform& me = transform();
  Vector3 p = me.position(), f = me.forward();
  Vector3 drop{p.x + f.x * 0.6f, p.y + 0.2f, p.z + f.z * 0.6f};
  Vector3 floor;
  if (RaycastDownDropPoint(drop, floor)) drop = floor + Vector3{0, 0.2f, 0};
  GameObject& go = obj->gameObject();
  auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
  Vector3 lifted = p + f * 0.6f + me.right() / 3.2f + Vector3::up() * 1.3f;
  Tween::Move(go, lifted, 0.3f).setIgnoreTimeScale(true).setOnComplete([refs, drop] {
    GameObject* carried = refs->carried.get();
    if (!carried) return;
    Tween::Move(*carried, drop, 0.5f).setIgnoreTimeScale(true).setOnComplete([refs] {
      if (GameObject* c = refs->carried.get()) {
        if (auto* ots = c->GetComponent<ObjectTypeScript>()) {
          ots->RestoreRigidBody(false);
          ots->FreezeRotation(0.5f);
          ots->IgnorePlayerLayer(1);
          if (A_HitCollissions* hit = hitOf(c->transform())) hit->PlayDropSound(0.3f, 0.6f);
          ots->WakeUpCollidingBodies(1);
        } else {
          makeDynamic(c->transform());
        }
      }
      // Every put-down ends the carry, whatever the carried thing is made of.
      if (PlayerInteractions* self = refs->self.get())
        if (self->playerControl) self->playerControl->isCarryObject = false;
    });
  });
  // Takes 0.7 s against 0.8 s for the two moves, so the turn is over before physics takes the
  // object back.
  Tween::Rotate(go, facingPlayer(me).eulerAngles(), 0.7f).setIgnoreTimeScale(true);
  setCarryAnim(false, 0);
}

// ---- large objects (carry type 4) ----

void PlayerInteractions::StartCarryLargeObjectPlayerReposition() {
  if (playerControl && playerControl->isHitPushBack) return;
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  if (!obj) return;
  // Both flags are raised at the first clip event, so a push-back before StartCarryLargeObject
  // finds a carry that UnparentCarryObject can release.
  if (playerControl) playerControl->isCarryObject = playerControl->isCarryLargeObject = true;
  setCarryAnim(true, carryObjectCache.type);
  LookAtTargetObject();
  pauseGroundDetection();
  GameObject& go = obj->gameObject();
  if (auto* enabler = go.GetComponent<RigidBodyHitEnabler>()) {
    enabler->setEnabled(false);
    enabler->RemoveRigidBody();
  }
  Vector3 carryPoint = obj->position() + obj->forward() * 0.8f;
  float distance = Vector3::Distance(transform().position(), carryPoint);
  Log::Info(">>> playerDistanceToCarryPoint " + base::FormatFloat(distance));
  // Both branches end with the two face to face, 0.8 apart. Far away, the object glides to the
  // player; nearby, the player is set on the carry point. With the object at the origin facing +z
  // the point is (0, 0, 0.8), so a player at (0.3, 0, 0.8) is 0.3 away and moves to x 0.
  if (distance > 0.5f) {
    auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
    auto target = [](const Transform& me) { return me.position() + me.forward() * 0.8f; };
    Tween::Value(go, 0, 1, 1)
        .setEase(Ease::InOutSine)
        .setIgnoreTimeScale(true)
        .setOnUpdate([refs, target](float t) {
          PlayerInteractions* self = refs->self.get();
          GameObject* c = refs->carried.get();
          if (!self || !c) return;
          Transform& ct = c->transform();
          // Each step covers the fraction t of what is left, from the current pose and to a target
          // that follows the player; at t = 1 it lands exactly.
          ct.setRotation(Quaternion::Lerp(ct.rotation(), facingPlayer(self->transform()), t));
          ct.setPosition(Vector3::Lerp(ct.position(), target(self->transform()), t));
        })
        .setOnComplete([refs, target] {
          PlayerInteractions* self = refs->self.get();
          GameObject* c = refs->carried.get();
          if (!self || !c) return;
          c->transform().setRotation(facingPlayer(self->transform()));
          c->transform().setPosition(target(self->transform()));
        });
  } else {
    Vector3 p = transform().position();
    transform().setPosition({carryPoint.x, p.y, carryPoint.z});
    transform().setRotation(obj->rotation() * Quaternion::AngleAxis(180, Vector3::up()));
  }
}

void PlayerInteractions::StartCarryLargeObject() {
  if (playerControl && playerControl->isHitPushBack) {
    // A push-back between the two clip events: the half-started carry is released.
    UnparentCarryObject(true);
    return;
  }
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  if (!obj) return;
  GameObject& go = obj->gameObject();
  if (auto* enabler = go.GetComponent<RigidBodyHitEnabler>()) enabler->RemoveRigidBody();
  if (auto* save = go.GetComponent<LargeObjectSaveState>()) save->ChangeAllCollidersLayer(layer::PlayerBody);
  A_HitCollissions* hit = hitOf(*obj);
  if (hit) hit->PlayDropSound(0.4f, 0.6f);
  settlePlayer();
  const Transform& me = transform();
  auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
  Tween::Move(go, me.position() + me.forward() * 0.5f + me.up() * 0.71f, 1)
      .setEase(Ease::InOutSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([refs](Vector3) {
        turnTowardPlayer(*refs, Quaternion::Euler(Vector3{15, 0, 0}), 4);
        PlayerInteractions* self = refs->self.get();
        GameObject* c = refs->carried.get();
        // Checked in every update, not just at the end, so a push-back stops the lift midway.
        if (self && c && self->playerControl && self->playerControl->isHitPushBack) self->breakOffPickUp(*c);
      })
      .setOnComplete([refs] {
        PlayerInteractions* self = refs->self.get();
        GameObject* c = refs->carried.get();
        if (!self || !c) return;
        if (A_HitCollissions* h = hitOf(c->transform())) h->PlayDropSound(0.06f, 0.6f);
        // Parented only once in place, unlike bodies and small objects; until then the object does
        // not follow the torso.
        c->transform().SetParent(self->torsoBone(), true);
      });
  wakeBodiesAround("None");
}

void PlayerInteractions::DropCarryLargeObject() {
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  const Transform& me = transform();
  Vector3 drop = me.position() + me.forward() * 0.8f;
  Vector3 floor;
  // The floor is probed before the back-off is known; the shift along the player's forward comes
  // later, so an upright player keeps the probed height.
  if (RaycastDownDropPoint(drop, floor)) drop = floor;
  if (playerControl) playerControl->isCarryObject = playerControl->isCarryLargeObject = false;
  setCarryAnim(false, 0);
  if (obj) obj->SetParent(dropParent(), true);
  wakeBodiesAround(kPodName);
  drop -= me.forward() * backOffWall(1);
  if (!obj) return;
  GameObject& go = obj->gameObject();
  auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
  Tween::Move(go, drop, 1.3f)
      .setEase(Ease::InOutSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([refs](Vector3) { turnTowardPlayer(*refs, Quaternion::identity(), 4); })
      .setOnComplete([refs] {
        GameObject* c = refs->carried.get();
        if (!c) return;
        if (auto* enabler = c->GetComponent<RigidBodyHitEnabler>()) enabler->RestoreRigidBody();
        // Follows RestoreRigidBody because it only acts on a Rigidbody that exists.
        makeDynamic(c->transform());
        if (A_HitCollissions* h = hitOf(c->transform())) h->PlayDropSound(0.2f, 1.2f);
        if (auto* save = c->GetComponent<LargeObjectSaveState>()) {
          save->RestoreAllCollidersLayer();
          save->SaveTransform();
        }
        if (PlayerInteractions* self = refs->self.get()) self->ResetInteractionCollider();
      });
}

// ---- the forced release ----

void PlayerInteractions::UnparentCarryObject(bool breakAnim) {
  // The flag makes a repeated call do nothing, since the first one clears it at the end. The test
  // also means playerControl is known to exist in the rest of the method.
  if (!playerControl || !playerControl->isCarryObject) return;
  Transform* obj = carryObjectCache.objectToCarryCache.get();
  if (obj) obj->SetParent(dropParent(), true);
  const Transform& me = transform();
  switch (carryObjectCache.type) {
    case 1: {
      Transform* body = carryObjectCache.GetFullBodyCarry();
      if (!body) body = obj;
      if (body) {
        body->SetParent(dropParent(), true);
        setBodyLayer(*body, layer::RobotBody);
        if (auto* ragdoll = body->gameObject().GetComponent<BasicRagdoll>())
          ragdoll->DropCarryBodyFast(me.position(), me.rotation());
        if (auto* save = body->gameObject().GetComponent<BodyLimbSaveState>()) save->SaveBodyLifeAndPos();
      }
      // Cleared at once, unlike the delayed clearing in DropCarryBody, since no limbs wait to be
      // fitted.
      carryObjectCache.SetFullBodyCarry(nullptr);
      break;
    }
    case 2:
      if (obj) {
        if (auto* ots = obj->gameObject().GetComponent<ObjectTypeScript>()) {
          ots->ChangeToIgnorePlayerThenToOriginalLayer(1.5f);
          ots->RestoreRigidBody(false);
        } else {
          makeDynamic(*obj);
        }
      }
      break;
    case 3:
      // A time of 0 places the limbs at once, and none are assembled or fitted to the body.
      carryObjectCache.DropMultiLimbs(me.position() + me.forward() + me.up() / 3.0f, 0);
      if (carryObjectCache.hasFullBody) {
        carryObjectCache.objectToCarryCache = carryObjectCache.fullBodyCarry;
        DropCarryBody();
      }
      break;
    case 4:
      if (obj) {
        GameObject& go = obj->gameObject();
        if (auto* save = go.GetComponent<LargeObjectSaveState>()) {
          save->RestoreAllCollidersLayer();
          // The IgnorePlayer layer lasts through the 0.5 s move and until the delayed restore of
          // 0.9 set on landing.
          save->ChangeAllCollidersLayer(layer::IgnorePlayer);
        }
        auto refs = std::make_shared<CarryRefs>(CarryRefs{this, &go});
        Tween::Move(go, me.position() + me.forward() * 0.8f, 0.5f)
            .setEase(Ease::InSine)
            .setIgnoreTimeScale(true)
            .setOnUpdate([refs](Vector3) { turnTowardPlayer(*refs, Quaternion::identity(), 8); })
            .setOnComplete([refs] {
              GameObject* c = refs->carried.get();
              if (!c) return;
              if (auto* save = c->GetComponent<LargeObjectSaveState>()) {
                save->RestoreAllCollidersLayerDelay(0.9f);
                save->SaveTransformDelay(1);
              }
              if (A_HitCollissions* h = hitOf(c->transform())) h->PlayDropSound(0.3f, 0.8f);
              if (auto* enabler = c->GetComponent<RigidBodyHitEnabler>()) enabler->RestoreRigidBody();
            });
      }
      break;
    default:
      break;
  }
  showCarryControls(true);
  ResetInteractionCollider();
  setCarryAnim(false, 0);
  if (breakAnim && anim) anim->BreakAnimation();
  playerControl->isCarryObject = playerControl->isCarryLargeObject = false;
  Log::Info("UnparentCarryObject");
}

}  // namespace game
