// The pod's detector: arming, what it takes in, drawing bodies and limbs into
// place, rebuilding a body around a loose torso, and the pod's guide lights.
#include "interaction/TerePodLimbDetector.h"

#include <memory>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/TeRePodObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Draws dead robot bodies and loose limbs that enter the trigger into fixed places and reports the
// resulting body to the parent pod. OnTriggerEnter sorts arrivals: a whole body goes to
// MoveBodyToPosition, and a loose limb to MoveLimbToPosition, which ends by attaching it to the
// held body or by building a new body around a torso. The work runs in tweens and routines that
// outlive the call, so their callbacks hold Refs and test them again before use. currentBody is
// the shared state: it decides what may enter, and it must be set before ParentCurrentBody can do
// anything. OnTriggerExit clears it and starts the cycle again.
HC_REGISTER_COMPONENT(TerePodLimbDetector)

namespace {
bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
const Vector3 kBeamRest{90, 0, 0};

// Accepts null because the tween callbacks pass whatever their Ref still holds, which may be
// nothing by then.
void setLocalZ(Transform* t, float z) {
  if (!t) return;
  Vector3 s = t->localScale();
  s.z = z;
  t->setLocalScale(s);
}

// Gravity and sound of a limb being drawn in, switched off and back on.
void holdLimb(ObjectTypeScript& limb, bool hold) {
  if (auto* rb = limb.GetComponent<Rigidbody>()) rb->setUseGravity(!hold);
  if (auto* audio = limb.GetComponent<AudioSource>()) audio->setEnabled(!hold);
}
}  // namespace

// Looked up through the parent on each call instead of being cached, so the result follows a
// change of parent. It is null without a parent or when the parent has no pod component, and
// callers must check.
TeRePodObject* TerePodLimbDetector::Pod() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<TeRePodObject>() : nullptr;
}

void TerePodLimbDetector::Awake() { trigger_ = GetComponent<Collider>(); }

void TerePodLimbDetector::Start() {
  ResetCollider(0.5f);
  StartRoutine(ReArm(1));
}

// Repeats the off-and-on cycle that Start begins. At normal time scale the trigger is off from 0
// to 0.5 s, again from 1 to 1.5 s and from 3 to 3.5 s. Each repeat is skipped once a body is held.
Routine TerePodLimbDetector::ReArm(float seconds) {
  co_await WaitRealtime(seconds);
  if (!currentBody) ResetCollider(0.5f);
  co_await WaitRealtime(2);
  if (!currentBody) ResetCollider(0.5f);
}

void TerePodLimbDetector::ResetCollider(float delay) { StartRoutine(ResetColliderRoutine(delay)); }

Routine TerePodLimbDetector::ResetColliderRoutine(float seconds) {
  if (trigger_) trigger_->setEnabled(false);
  co_await Wait(seconds);
  if (trigger_) trigger_->setEnabled(true);
}

// Switches between two volumes: a narrow one of 0.8 by 0.8 for the closed pod and a wide one of
// 3.4 by 5.6, moved forward, for the open pod. The ground indicator's z scale follows, between 0
// and 0.5.
void TerePodLimbDetector::SetColliderSize(bool isPodClose) {
  // One shared handle for every copy of the callbacks (release builds misread
  // the copies' handle releases as a use after free).
  auto ground = std::make_shared<Ref<Transform>>(detectionGroundIndicator);
  auto setZ = [ground](float z) { setLocalZ(ground->get(), z); };
  Transform* g = ground->get();
  if (isPodClose) {
    transform().setLocalPosition({0, -0.28f, 0});
    transform().setLocalScale({0.8f, 1.1f, 0.8f});
    if (g)
      Tween::Value(g->gameObject(), 0.5f, 0, 1)
          .setEase(Ease::InOutSine)
          .setIgnoreTimeScale(true)
          .setOnUpdate(setZ)
          .setOnComplete([ground] {
            // Deactivated only when the shrink has finished, since doing it at once would hide the
            // animation. The opening branch activates the indicator before growing it for the same
            // reason.
            if (Transform* t = ground->get()) t->gameObject().SetActive(false);
          });
  } else {
    transform().setLocalPosition({0, -0.4f, 0.45f});
    transform().setLocalScale({3.4f, 1.1f, 5.6f});
    if (g) {
      g->gameObject().SetActive(true);
      Tween::Value(g->gameObject(), 0, 0.5f, 1).setEase(Ease::InOutSine).setIgnoreTimeScale(true).setOnUpdate(setZ);
    }
  }
}

void TerePodLimbDetector::OnTriggerEnter(Collider& other) {
  auto* hit = other.gameObject().GetComponent<A_HitCollissions>();
  if (!hit) return;
  Transform* root = hit->GetRootBodyObject();
  auto* limb = other.gameObject().GetComponent<ObjectTypeScript>();

  // Whole bodies are taken only while the pod is empty. The root's layer, its model type and its
  // dead tag must all fit before it becomes currentBody.
  if (!currentBody && root && root->gameObject().layer() == layer::RobotBody) {
    if (auto* body = root->gameObject().GetComponent<LimbsPartManager>()) {
      if (auto* d = body->GetComponent<HumanoidDamageSys>()) d->RemoveEmbededWeaponsOnLimbsIgnorePlayerLayer();
      if (body->modelType != LimbsPartManager::LimbsModelType::Player && root->gameObject().tag() == tag::DeadTag) {
        // Set at once, not when the movement ends, so that further colliders of the same body
        // entering later do not start the movement again.
        currentBody = body;
        if (auto* ragdoll = body->GetComponent<BasicRagdoll>()) ragdoll->isInAPod = true;
        MoveBodyToPosition(body);
      }
    }
  }
  // A limb counts as loose when it is its own root. A limb still attached to a body reports that
  // body as root and is passed over here.
  bool loose = limb && root == &limb->transform() && limb->gameObject().layer() != layer::PlayerBody;
  if (!loose) return;
  const std::string& type = limb->objectType;
  // An empty pod accepts nothing but a torso with life left, because RebuildFullTorso can make a
  // body from that alone. Heads, arms and legs need a body to join.
  if (!currentBody) {
    if (has(type, "-torso") && hit->lifeValue > 0) MoveLimbToPosition(limb, torsoPos.get());
    return;
  }
  HumanoidDamageSys* d = currentBody->GetComponent<HumanoidDamageSys>();
  if (!d) return;
  struct Slot {
    const char* suffix;
    int slot;
    Transform* at;
  };
  // The slot numbers are indexes into the limb lists that RebuildFullTorso fills. Number 1 is left
  // out because it is the torso, which a held body already has.
  const Slot slots[] = {{"-head", 0, headPos.get()},
                        {"-armL", 2, armLPos.get()},
                        {"-armR", 3, armRPos.get()},
                        {"-legL", 4, legLPos.get()},
                        {"-legR", 5, legRPos.get()}};
  // The limb is drawn in only if its own slot is free. A "-legL" limb, for example, stays where it
  // is while slot 4 is still attached.
  for (const Slot& s : slots)
    if (has(type, s.suffix) && d->IsLimbDetached(s.slot)) {
      MoveLimbToPosition(limb, s.at);
      return;
    }
}

void TerePodLimbDetector::OnTriggerExit(Collider& other) {
  auto* hit = other.gameObject().GetComponent<A_HitCollissions>();
  Transform* root = hit ? hit->GetRootBodyObject() : nullptr;
  LimbsPartManager* body = currentBody.get();
  // Comparing the component lets other bodies and loose limbs leave without effect, while a single
  // collider of the held body is enough to release all of it.
  if (!root || !body || root->gameObject().GetComponent<LimbsPartManager>() != body) return;
  if (auto* ragdoll = body->GetComponent<BasicRagdoll>()) ragdoll->isInAPod = false;
  currentBody = nullptr;
  if (TeRePodObject* pod = Pod()) {
    pod->SetBody(nullptr);
    pod->SetOnColor(false);
  }
  destroyTorsoCache();
  ResetCollider(1);
}

void TerePodLimbDetector::SetTerePodObjectBody(LimbsPartManager* body) {
  if (TeRePodObject* pod = Pod()) pod->SetBody(body);
}

// The pod is told before the null check, so passing null clears the pod's body. Otherwise the beam
// follows the torso for 1.4 s, then the body moves into place for 1 s, and then its position is
// checked.
void TerePodLimbDetector::MoveBodyToPosition(LimbsPartManager* body) {
  TeRePodObject* pod = Pod();
  if (pod) pod->PlayBodyDetectSound();
  SetTerePodObjectBody(body);
  if (!body) return;
  Ref<TerePodLimbDetector> self = this;
  Ref<LimbsPartManager> bodyRef = body;
  auto* d = body->GetComponent<HumanoidDamageSys>();
  Ref<A_HitCollissions> torso = d ? d->colliderTorso.get() : nullptr;
  auto aim = [self, torso](float) {
    if (self && self->glowLightBodyDetection && torso) self->glowLightBodyDetection->LookAt(torso->transform());
  };
  // The tweened number is ignored. The tween serves as a timer that runs on unscaled time and
  // calls aim on each update.
  Tween::Value(gameObject(), 0, 1, 1.4f).setIgnoreTimeScale(true).setOnUpdate(aim).setOnComplete([self, bodyRef, aim] {
    if (!self || !bodyRef) return;
    if (auto* ragdoll = bodyRef->GetComponent<BasicRagdoll>()) ragdoll->PlayStandBodyPoseAnimation();
    Transform* at = self->bodyPosition.get();
    if (!at) at = &self->transform();
    Tween::Move(bodyRef->gameObject(), at->position(), 1).setEase(Ease::InOutSine).setIgnoreTimeScale(true);
    Tween::Rotate(bodyRef->gameObject(), at->eulerAngles(), 1).setEase(Ease::InOutSine).setIgnoreTimeScale(true);
    // Runs beside the move and the rotation with the same length of 1 s, so its completion marks
    // the moment to check the result.
    Tween::Value(self->gameObject(), 0, 1, 1).setIgnoreTimeScale(true).setOnUpdate(aim).setOnComplete([self, bodyRef] {
      if (!self) return;
      Transform* place = self->bodyPosition ? self->bodyPosition.get() : &self->transform();
      // A body that was pulled away during the move is not saved. One that ends 0.1 from the place
      // passes, one at 0.5 does not.
      if (bodyRef && Vector3::Distance(bodyRef->transform().position(), place->position()) <= 0.2f)
        self->StartRoutine(self->SaveBodyAfter(0.5f));
      if (self->glowLightBodyDetection) self->glowLightBodyDetection->setLocalEulerAngles(kBeamRest);
    });
  });
}

Routine TerePodLimbDetector::SaveBodyAfter(float seconds) {
  co_await WaitRealtime(seconds);
  TeRePodObject* pod = Pod();
  if (!pod) co_return;
  pod->SaveBodyData();
  // The pod may have closed during the wait, so the parenting is done here as well.
  // ParentCurrentBody copes with a body that has left in the meantime.
  if (pod->isClosed) ParentCurrentBody();
}

void TerePodLimbDetector::MoveLimbToPosition(ObjectTypeScript* limb, Transform* position) {
  if (!limb) return;
  if (!position) position = &transform();
  if (TeRePodObject* pod = Pod()) pod->PlayLimbDetectSound();
  // Gravity would pull against the tween, so it stays off during the flight. The branches that let
  // the limb fall free turn it back on.
  holdLimb(*limb, true);
  Ref<TerePodLimbDetector> self = this;
  Ref<ObjectTypeScript> limbRef = limb;
  Ref<Transform> place = position;
  Tween::Move(limb->gameObject(), position->position(), 1).setEase(Ease::InOutSine).setIgnoreTimeScale(true);
  Tween::Rotate(limb->gameObject(), position->eulerAngles(), 1).setEase(Ease::InOutSine).setIgnoreTimeScale(true);
  auto aim = [self, limbRef](float) {
    if (self && self->glowLightLimbDetection && limbRef) self->glowLightLimbDetection->LookAt(limbRef->transform());
  };
  Tween::Value(gameObject(), 0, 1, 1).setIgnoreTimeScale(true).setOnUpdate(aim).setOnComplete([self, limbRef, place] {
    if (!self) return;
    ObjectTypeScript* l = limbRef.get();
    if (l && place && Vector3::Distance(l->transform().position(), place->position()) <= 0.2f) {
      bool torso = has(l->objectType, "-torso");
      // A limb is attached if a body is held, and a torso arriving at an empty pod becomes the
      // core of a new one. A limb whose body left during the flight also ends in the branch that
      // drops it.
      if (!torso || self->currentBody) {
        if (self->currentBody && self->currentBody->AttachSoloLimb(l)) {
          self->SetTerePodObjectBody(self->currentBody.get());
          // Once the body has gained another limb, the hidden torso it was built from no longer
          // represents it and is discarded.
          self->destroyTorsoCache();
        } else {
          // Refused (its slot was filled meanwhile): it falls free again.
          holdLimb(*l, false);
          l->RestoreRigidBody(false);
        }
      } else {
        l->DestroyRigidBody();
        self->RebuildFullTorso(l);
      }
    } else if (l) {
      holdLimb(*l, false);
      l->RestoreRigidBody(false);
    }
    self->easeLimbBeamHome();
  });
}

void TerePodLimbDetector::easeLimbBeamHome() {
  Ref<Transform> beam = glowLightLimbDetection;
  if (!beam) return;
  Tween::Value(gameObject(), 0, 1, 0.5f)
      .setIgnoreTimeScale(true)
      .setOnUpdate([beam](float) {
        if (!beam) return;
        Quaternion rest = Quaternion::Euler(kBeamRest);
        // Each update closes part of the remaining angle: 16% at a frame time of 0.02 s. The cap
        // at 1 prevents overshoot from 0.125 s upward. Such an approach need not arrive exactly,
        // so the completion sets the rest angles outright.
        beam->setLocalRotation(Quaternion::Slerp(beam->localRotation(), rest, std::min(1.0f, Time::deltaTime() * 8)));
      })
      .setOnComplete([beam] {
        if (beam) beam->setLocalEulerAngles(kBeamRest);
      });
}

// Replaces a loose torso with a full body object that has only its torso slot filled, then hides
// the original.
void TerePodLimbDetector::RebuildFullTorso(ObjectTypeScript* torso) {
  LimbsCollection* catalogue = LimbsCollection::collection.get();
  if (!torso || !catalogue || catalogue->dummyBodyPrefab.empty()) return;
  std::vector<std::string> words = base::Split(torso->objectType, ' ');
  // The part ID is the second word of the type, so "A B-torso" gives "B-torso". A type of one word
  // gives an empty ID.
  std::string partID = words.size() > 1 ? words[1] : "";
  auto* hit = torso->GetComponent<A_HitCollissions>();
  int life = hit ? hit->lifeValue : 0;
  LimbList limbs{kNoLimb, partID, kNoLimb, kNoLimb, kNoLimb, kNoLimb};
  // Index 1 matches the torso entry in the limb list above. A torso with 40 life gives {0, 40, 0,
  // 0, 0, 0}, so damage taken before the rebuild is kept.
  LifeList lives{0, life, 0, 0, 0, 0};
  Transform* at = bodyPosition ? bodyPosition.get() : &transform();
  GameObject* go = InstantiateTemplate(catalogue->dummyBodyPrefab, at->position(), at->rotation());
  auto* body = go ? go->GetComponent<LimbsPartManager>() : nullptr;
  if (!body) {
    if (go) Destroy(go);
    torso->RestoreRigidBody(false);
    return;
  }
  body->modelType = LimbsPartManager::LimbsModelType::Dummy;
  body->LoadLimbsInUse(limbs, lives);
  if (auto* animator = go->GetComponent<Animator>()) {
    if (animator->HasParameter("PoseType")) animator->SetInteger("PoseType", 0);
    animator->setEnabled(true);
  }
  // The new body takes over the torso's identity for saving.
  if (auto* save = go->GetComponent<BodyLimbSaveState>()) save->uID = torso->objectID;
  // Must come before ParentCurrentBody below, which reads this member and returns if it is empty.
  currentBody = body;
  if (auto* ragdoll = go->GetComponent<BasicRagdoll>()) ragdoll->isInAPod = true;
  // The dead tag is one of the conditions in OnTriggerEnter, so without it this body could not be
  // taken in again after leaving.
  go->setTag(tag::DeadTag);
  SetTerePodObjectBody(body);
  TeRePodObject* pod = Pod();
  if (pod && pod->isClosed) ParentCurrentBody();
  // An older hidden torso has to go before the reference is overwritten, or nothing here could
  // destroy it later.
  destroyTorsoCache();
  soloTorsoCache = &torso->gameObject();
  torso->gameObject().SetActive(false);
  // As a child of the pod, the hidden torso travels with it until destroyTorsoCache removes it.
  if (pod) torso->transform().SetParent(&pod->transform());
}

void TerePodLimbDetector::destroyTorsoCache() {
  if (GameObject* cache = soloTorsoCache.get()) Destroy(cache);
  soloTorsoCache = nullptr;
}

// In a closed pod the body's colliders are also switched off and the pod shows its on colour. In
// an open pod only the parent changes.
void TerePodLimbDetector::ParentCurrentBody() {
  LimbsPartManager* body = currentBody.get();
  TeRePodObject* pod = Pod();
  if (!body || !pod) return;
  body->transform().SetParent(&pod->transform());
  if (pod->isClosed) {
    if (auto* d = body->GetComponent<HumanoidDamageSys>()) d->EnableAllColliders(false);
    pod->SetOnColor(true);
  }
}

// Reverses the parenting alone. Collider state and pod colour stay as ParentCurrentBody left them.
void TerePodLimbDetector::UnParentCurrentBody() {
  if (LimbsPartManager* body = currentBody.get()) body->transform().SetParent(nullptr);
}

void TerePodLimbDetector::PlayReadyForTransportAnimation(bool isReady) {
  // Repeated calls with the same state would otherwise restart the tween and make the beam jump
  // back to its starting scale.
  if (isReady == readyForTransportHasPlayed) return;
  if (Transform* beam = glowLightLimbDetection.get()) {
    Ref<Transform> b = beam;
    Tween::Value(gameObject(), isReady ? 2.1f : -1.3f, isReady ? -1.3f : 2.1f, 0.5f)
        .setEase(Ease::InOutQuart)
        .setIgnoreTimeScale(true)
        .setOnUpdate([b](float z) { setLocalZ(b.get(), z); });
  }
  readyForTransportHasPlayed = isReady;
}

void TerePodLimbDetector::BeamUpAnimation() {
  Transform* beam = glowLightLimbDetection.get();
  if (!beam) return;
  auto b = std::make_shared<Ref<Transform>>(beam);  // shared, as in SetColliderSize
  auto setZ = [b](float z) { setLocalZ(b->get(), z); };
  // Starts at -1.3, where the ready animation leaves the beam, so there is no jump if that has
  // played. The second tween waits 1 s, just until this one ends, and the whole takes 1.8 s.
  Tween::Value(gameObject(), -1.3f, -30, 1).setEase(Ease::InSine).setIgnoreTimeScale(true).setOnUpdate(setZ);
  Tween::Value(gameObject(), -30, -1.3f, 0.8f)
      .setEase(Ease::OutSine)
      .setDelay(1)
      .setIgnoreTimeScale(true)
      .setOnUpdate(setZ);
}

void TerePodLimbDetector::HideGlowLights() {
  for (Transform* t : {glowLightBodyDetection.get(), glowLightLimbDetection.get(), detectionGroundIndicator.get()})
    if (t) t->gameObject().SetActive(false);
}

// Only references set up in the scene are listed. The held body, the cached torso and the ready
// flag are run-time state.
void TerePodLimbDetector::Fields(FieldVisitor& v) {
  v("bodyPosition", bodyPosition);
  v("headPos", headPos);
  v("torsoPos", torsoPos);
  v("armLPos", armLPos);
  v("armRPos", armRPos);
  v("legLPos", legLPos);
  v("legRPos", legRPos);
  v("glowLightBodyDetection", glowLightBodyDetection);
  v("glowLightLimbDetection", glowLightLimbDetection);
  v("detectionGroundIndicator", detectionGroundIndicator);
}

}  // namespace game
