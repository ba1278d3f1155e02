// The repair pod: repair tick, readiness, status text, cover, assignment and swap.
#include "interaction/TeRePodObject.h"

#include <memory>

#include <algorithm>
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/TeRePodUser.h"
#include "interaction/TerePodLimbDetector.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/NumberText.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(TeRePodObject)
HC_REGISTER_COMPONENT(TeRePodSaveState)

namespace {
bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// "00.0" style: zeros before the point are the least integer digits, after it the decimals.
std::string formatPattern(double value, const std::string& format) {
  // "00.0" has its point at index 2, giving 2 integer digits and 4 - 2 - 1 = 1 decimal. "00" has
  // no point, giving 2 integer digits and no decimals. An empty format still gets 1 integer digit.
  size_t point = format.find('.');
  int intDigits = static_cast<int>(point == std::string::npos ? format.size() : point);
  int decimals = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
  return base::FormatFixed(value, std::clamp(decimals, 0, 20), std::max(intDigits, 1));
}

// Changes only the y scale and keeps x and z. Null is accepted, so callers can pass an expired or
// unassigned reference straight in.
void setLocalY(Transform* t, float y) {
  if (!t) return;
  Vector3 s = t->localScale();
  s.y = y;
  t->setLocalScale(s);
}

void setActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
void setActive(const Ref<Transform>& t, bool on) {
  if (Transform* x = t.get()) x->gameObject().SetActive(on);
}
}  // namespace

void TeRePodObject::Register(TypeBuilder<TeRePodObject>& t) {
  t.handler("SaveContentsPosition", &TeRePodObject::SaveContentsPosition);
  t.handler("DestroyedPodGlass", &TeRePodObject::DestroyedPodGlass);
  t.handler("DestroyedPodControls", &TeRePodObject::DestroyedPodControls);
  t.handler("OpenPod", &TeRePodObject::OpenPod);
  t.handler("ClosePod", &TeRePodObject::ClosePod);
  t.handler("AssignPod", &TeRePodObject::AssignPod);
  t.handler("RemoveAssignment", &TeRePodObject::RemoveAssignment);
}

void TeRePodObject::Awake() {
  audio_ = GetComponent<AudioSource>();
  // Must be set before SetOnColor, whose lamp step reads hasBody: at once if there is no blue bar,
  // otherwise when the bar's tween completes.
  hasBody = false;
  isClosed = true;
  SetOnColor(false);
  if (TerePodLimbDetector* d = limbDetector.get()) d->SetColliderSize(true);
  // The carry collider stays off while the pod works; DestroyedPodControls turns it on.
  if (Collider* c = shellObjCarryCollider.get()) c->setEnabled(false);
}

// For the first 4 s play() drops every clip, so assigning, opening or closing a pod during level
// start makes no sound.
void TeRePodObject::Start() { StartRoutine(StartUpSilenceEnd(4)); }

Routine TeRePodObject::StartUpSilenceEnd(float seconds) {
  co_await Wait(seconds);
  startUpSilence = false;
}

void TeRePodObject::Update() {
  updateTimer += Time::deltaTime();
  if (updateTimer < 1) return;
  // Zeroed instead of reduced by 1, so the excess of a long frame is dropped and a frame never
  // runs more than one tick.
  updateTimer = 0;
  RepairTick();
}

// A missing damage system or torso collider counts as destroyed too, so without a torso to inspect
// the pod cannot become ready.
bool TeRePodObject::torsoDestroyed() const {
  HumanoidDamageSys* d = currentBodyDamageSys.get();
  A_HitCollissions* torso = d ? d->colliderTorso.get() : nullptr;
  return !torso || torso->IsDamaged();
}

// The life share is sampled before RechargeLimbLife, so what this tick repairs reaches the bar,
// the status text and the readiness test on the next tick. A body is therefore reported complete
// one tick after its last recharge.
void TeRePodObject::RepairTick() {
  HumanoidDamageSys* d = currentBodyDamageSys.get();
  if (hasBody && d && currentPodBody) {
    repairPercentage = GetBodyLifePercentage();
    TeRePodUser* user = terePodUser.get();
    // With no user the distance is 0 and so in range; the "POD" test on the assigned name is what
    // then keeps the pod from being ready.
    userDistance = user ? Vector3::Distance(transform().position(), user->transform().position()) : 0;
    isOutOfRange = userDistance > transmissionRadius;
    // The exact comparison with 1 works because GetBodyLifePercentage yields exactly 1 when
    // current life equals or exceeds the maximum.
    bool ready = has(GetAssignedPodName(), "POD") && repairPercentage == 1 && isClosed && !torsoDestroyed() &&
                 !isOutOfRange;
    // Both sounds compare the new result with the previous tick's flag, so they play on a change
    // only. The flag must be overwritten after them. Losing the body clears the flag in the other
    // branch without a sound.
    if (!ready && isReadyForTransport) PlayNotReadyForTransportSound();
    if (ready && !isReadyForTransport) PlayReadyForTransportSound();
    isReadyForTransport = ready;
    if (isClosed && repairPercentage < 1) {
      d->RechargeLimbLife(repairValuePerSec);
      setLocalY(topIndicatorBlue.get(), repairPercentage);
      isRepairing = true;
      AnimateRepairRing(true);
    } else if (repairPercentage == 1) {
      isRepairing = false;
    }
  } else {
    setLocalY(topIndicatorBlue.get(), 0);
    isRepairing = false;
    isReadyForTransport = false;
  }
  // Runs on every tick, with or without a body, so the detector also learns when readiness ends.
  if (TerePodLimbDetector* det = limbDetector.get()) det->PlayReadyForTransportAnimation(isReadyForTransport);
}

// Keeps hasBody, the two body references and the percentage in step; null empties the pod. The
// references can still expire while hasBody is true, which is why other methods test both.
void TeRePodObject::SetBody(LimbsPartManager* body) {
  if (body) {
    hasBody = true;
    currentPodBody = body;
    currentBodyDamageSys = body->GetComponent<HumanoidDamageSys>();
    // Needs hasBody and currentBodyDamageSys already assigned, as it reads them; earlier it would
    // use the previous body or return 0.
    repairPercentage = GetBodyLifePercentage();
  } else {
    hasBody = false;
    currentPodBody = nullptr;
    currentBodyDamageSys = nullptr;
    repairPercentage = 0;
  }
}

float TeRePodObject::GetBodyLifePercentage() const {
  HumanoidDamageSys* d = currentBodyDamageSys.get();
  if (!hasBody || !d) return 0;
  float max = static_cast<float>(d->GetLimbTotalMaxLifeValues());
  float current = static_cast<float>(d->GetLimbTotalCurrentLifeValues());
  if (max <= 0) return 1;  // nothing left that a pod could repair
  // With a maximum of 200 and 150 left this is 1 - 50 / 200 = 0.75. The clamp covers life above
  // the maximum or below zero.
  return std::clamp(1 - (max - current) / max, 0.0f, 1.0f);
}

std::string TeRePodObject::GetBodyLifePercentageString(const std::string& format) const {
  float p = GetBodyLifePercentage() * 100;
  // A full body reads "100" without decimals, while any lower value uses the caller's format.
  return formatPattern(p, p == 100 ? "00" : format);
}

// Takes the part between the first and second underscore: in "X_POD1_Y" these are at 1 and 6, so 4
// characters from index 2 give "POD1". Without a second underscore the rest of the string is
// taken. An ID lacking "POD", such as "NONE", comes back whole, so callers search the result for
// "POD" to tell whether the pod is assigned.
std::string TeRePodObject::GetAssignedPodName() const {
  if (!has(assignedPodID, "POD")) return assignedPodID;
  size_t a = assignedPodID.find('_');
  if (a == std::string::npos) return assignedPodID;
  size_t b = assignedPodID.find('_', a + 1);
  return assignedPodID.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

std::string TeRePodObject::GetTorsoModel() const {
  HumanoidDamageSys* d = currentBodyDamageSys.get();
  if (!hasBody || !d || !d->colliderTorso) return "-NO DATA-";
  auto* info = d->colliderTorso->GetComponent<ObjectTypeScript>();
  if (!info) return "-NO DATA-";
  // The model is the first word of the object name; with no space, find returns npos and the whole
  // name is kept.
  return info->objectName.substr(0, info->objectName.find(' '));
}

// Builds the text from the state left by the last RepairTick, so distance, percentage and repair
// flag can lag by a tick. Detached limbs and the torso are queried live.
std::string TeRePodObject::GetTerepadStatus(bool displayForPod) const {
  HumanoidDamageSys* d = currentBodyDamageSys.get();
  bool body = hasBody && d;
  bool torsoGone = body && torsoDestroyed();
  std::string subject = torsoGone ? "Limbs" : "Body";
  std::string transport = "Unable to transport";
  std::string slot = GetAssignedPodName();
  // Later checks override earlier ones: out of range replaces both "Ready for transport" and "Not
  // Assigned". A destroyed torso skips them all, since such a body cannot be transported whatever
  // its slot.
  if (!torsoGone) {
    transport = "Not Assigned";
    if (has(slot, "POD")) transport = "Ready for transport";
    if (userDistance > transmissionRadius)
      transport = "OUT OF RANGE:\n[ Dist: " + formatPattern(userDistance, "00.0") +
                  " / Limit: " + base::FormatFloat(transmissionRadius) + " ]";
  }
  std::string text;
  // Returning here also guards the code below, which dereferences d without another test.
  if (!body) return isClosed ? "Empty" : "Waiting for a body...";
  if (isClosed) {
    if (!isRepairing && repairPercentage == 1) text = transport;
    else if (isRepairing) {
      text = "Repairing " + subject;
      if (displayForPod) {
        float p = repairPercentage * 100;
        text += ": " + formatPattern(p, p == 100 ? "00" : "00.0") + "%";
      }
    }
  } else {
    // An open pod does not repair, so the life share is computed afresh here instead of taken from
    // the last tick.
    text = subject + " life: " + GetBodyLifePercentageString("00.0") + "%";
  }
  if (displayForPod && has(slot, "POD")) text += "\nASSINGED: " + userName + " [" + slot + "]";

  // One MISSING line names every detached limb; it sits where its first name falls.
  static const char* kNames[] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};
  std::string missing;
  // Index 1, the torso, is left out because its loss is reported by the DAMAGE line.
  for (int s : {0, 2, 3, 4, 5})
    if (d->IsLimbDetached(s)) missing += (missing.empty() ? "\nMISSING: " : ", ") + std::string(kNames[s]);
  // With the head gone the whole list precedes the torso line, otherwise it follows. Head and left
  // arm missing with a destroyed torso gives "MISSING: Head, ArmL" and then "DAMAGE".
  bool headMissing = d->IsLimbDetached(0);
  if (headMissing) text += missing;
  if (torsoGone) text += "\nDAMAGE: Torso unable to repair";
  if (!headMissing) text += missing;

  // Damage takes precedence, so a damaged pod that is also open shows only the damage line.
  if (isDamaged) text += "\nPod is DAMAGED";
  else if (!isClosed) text += "\nPod is OPEN";
  return text;
}

void TeRePodObject::AssignPod(TeRePodUser* user) {
  if (!user) return;
  std::string podName;
  // The user hands out the slot and fills podName. On refusal nothing has been changed here, so an
  // existing assignment stays.
  if (!user->AssignPod(this, podName)) {
    Log::Error("User Pods Full...");
    return;
  }
  PlayAssignSound();
  terePodUser = user;
  assignedPodID = podName;
  userName = user->podUserName;
}

void TeRePodObject::RemoveAssignment(TeRePodUser* user) {
  // The user is told before the pod forgets it. With a null user only the pod's own side is
  // cleared.
  if (terePodUser && user) user->RemovePod(this);
  PlayUnAssignSound();
  assignedPodID = "NONE";
  terePodUser = nullptr;
  userName = "";
}

// The list holds the cover moves and also the timer tweens that carry callbacks. Cancelling both
// keeps a pending close from marking the pod closed after it was opened again.
void TeRePodObject::cancelCover() {
  for (uint64_t id : coverTweens_) Tween::Cancel(id, false);
  coverTweens_.clear();
}

// Moves the cover by its y scale, where 1 is shut and 0.1 open. The callback holds a reference to
// the cover and does nothing once that is gone. Each tween must be recorded in coverTweens_ or
// cancelCover cannot reach it. Time scale is ignored, so the cover moves even while scaled time,
// and with it the repair tick, stands still.
void TeRePodObject::coverTo(float from, float to, float duration, float delay, Ease ease) {
  Ref<Transform> cover = glassCover;
  TweenDescriptor t = Tween::Value(gameObject(), from, to, duration)
                          .setEase(ease)
                          .setDelay(delay)
                          .setIgnoreTimeScale(true)
                          .setOnUpdate([cover](float y) { setLocalY(cover.get(), y); });
  coverTweens_.push_back(t.id());
}

void TeRePodObject::OpenPod() {
  if (isGlassDamaged) return;
  // A new open or close replaces whatever cover steps were still pending.
  cancelCover();
  TerePodLimbDetector* det = limbDetector.get();
  if (hasBody && currentBodyDamageSys) {
    currentBodyDamageSys->EnableAllColliders(true);
    if (det) det->UnParentCurrentBody();
  }
  // Cleared before the cover moves, so repair and readiness stop at once; ClosePod sets it only
  // when its movement ends.
  isClosed = false;
  if (ParticleEmitter* p = pressureReleaseEffect.get()) p->Play();
  PlayPressureReleaseSound();
  if (Transform* cover = glassCover.get()) {
    // The weapons are collected as references first and each is tested again, because dropping one
    // may alter the cover's children or remove another.
    std::vector<Ref<WeaponType>> stuck;
    for (WeaponType* w : cover->gameObject().GetComponentsInChildren<WeaponType>(true)) stuck.emplace_back(w);
    for (auto& w : stuck)
      if (w) w->DropWeaponIgnorePlayerLayer();
  }
  // Timeline in seconds: the cover cracks from 1 to 0.9 during 0 to 0.4, fog and sound start at
  // 0.4 + 0.06 = 0.46, the long slide to 0.1 runs from 0.46 to 1.46, and the detector's collider
  // switches at 1.46. Changing one duration means adjusting the delays after it.
  coverTo(1, 0.9f, 0.4f, 0, Ease::OutQuint);
  Ref<TeRePodObject> self = this;
  // The animated value is unused; this tween serves as a timer for its completion callback.
  TweenDescriptor pause = Tween::Value(gameObject(), 0, 1, 0.06f).setDelay(0.4f).setIgnoreTimeScale(true);
  pause.setOnComplete([self] {
    if (!self) return;
    if (ParticleEmitter* fog = self->fogEffect.get()) fog->Play();
    self->PlayOpenSound();
  });
  coverTweens_.push_back(pause.id());
  coverTo(0.9f, 0.1f, 1, 0.46f, Ease::InOutSine);
  TweenDescriptor done = Tween::Value(gameObject(), 0, 1, 1.46f).setIgnoreTimeScale(true);
  done.setOnComplete([self] {
    if (self && self->limbDetector) self->limbDetector->SetColliderSize(false);
  });
  coverTweens_.push_back(done.id());
  SetOnColor(false);
}

void TeRePodObject::ClosePod() {
  if (isGlassDamaged) return;
  cancelCover();
  // Embedded weapons are removed before the cover starts to shut over the body.
  if (hasBody && currentBodyDamageSys) currentBodyDamageSys->RemoveEmbededWeaponsOnLimbsIgnorePlayerLayer();
  if (TerePodLimbDetector* det = limbDetector.get()) det->SetColliderSize(true);
  if (ParticleEmitter* fog = fogEffect.get()) fog->Stop();
  PlayCloseSound();
  // Starting from the present scale avoids a jump when closing interrupts an opening. Without a
  // cover, 0.1 stands for the open position.
  float from = glassCover ? glassCover->localScale().y : 0.1f;
  coverTo(from, 1, 1, 0, Ease::InOutSine);
  Ref<TeRePodObject> self = this;
  TweenDescriptor done = Tween::Value(gameObject(), 0, 1, 1).setIgnoreTimeScale(true);
  // Runs after 1 s, together with the end of the cover move. Until then the pod counts as open and
  // repairs nothing. hasBody is read at this moment, so a body that arrived or left during closing
  // is taken into account.
  done.setOnComplete([self] {
    if (!self) return;
    self->isClosed = true;
    self->SetOnColor(self->hasBody);
    if (self->limbDetector) self->limbDetector->ParentCurrentBody();
  });
  coverTweens_.push_back(done.id());
}

// Switching on sets the lamps first and then raises the bar; switching off drains the bar and
// changes the lamps when it is empty. The lamps follow hasBody, not isOn, so an open pod still
// holding a body shows blue.
void TeRePodObject::SetOnColor(bool isOn) {
  if (Transform* red = topIndicatorRed.get()) red->setLocalScale({1, 1, 1});
  // One shared handle for every copy of the callback (release builds misread
  // the copies' handle releases as a use after free).
  auto self = std::make_shared<Ref<TeRePodObject>>(this);
  auto lamps = [self] {
    TeRePodObject* pod = self->get();
    if (!pod) return;
    setActive(pod->indicatorBlue, pod->hasBody);
    setActive(pod->indicatorRed, !pod->hasBody);
  };
  if (isOn) {
    lamps();
    blueBarTo(repairPercentage, nullptr);
  } else {
    blueBarTo(0, lamps);
  }
}

// Starts from the bar's present height, so it continues smoothly from a value set by RepairTick.
// Without a bar the follow-up still runs, at once, so the lamps are not left stale. These tweens
// are not in coverTweens_, so cancelCover leaves them running.
void TeRePodObject::blueBarTo(float to, std::function<void()> then) {
  Transform* bar = topIndicatorBlue.get();
  if (!bar) {
    if (then) then();
    return;
  }
  Ref<Transform> barRef = bar;
  TweenDescriptor t = Tween::Value(gameObject(), bar->localScale().y, to, 0.4f)
                          .setEase(Ease::InOutSine)
                          .setIgnoreTimeScale(true)
                          .setOnUpdate([barRef](float y) { setLocalY(barRef.get(), y); });
  if (then) t.setOnComplete(std::move(then));
}

void TeRePodObject::AnimateRepairRing(bool enable) {
  // Passing false does not stop a running sweep; it simply starts none. The flag prevents
  // overlapping sweeps from moving the ring against each other.
  if (!enable || repairAnimationLoop) return;
  repairAnimationLoop = true;
  PlayBodyRepairSound();
  Ref<TeRePodObject> self = this;
  auto ring = std::make_shared<Ref<Transform>>(repairRing);  // shared, as in SetOnColor
  auto setY = [ring](float y) {
    if (Transform* r = ring->get()) {
      Vector3 p = r->localPosition();
      p.y = y;
      r->setLocalPosition(p);
    }
  };
  // Up for 0.3 s and back for 0.3 s makes 0.6 s, shorter than the 1 s tick at normal time scale,
  // so each repairing tick can start a new sweep and sound.
  Tween::Value(gameObject(), 0.33f, 2.2f, 0.3f).setEase(Ease::InOutSine).setIgnoreTimeScale(true).setOnUpdate(setY);
  Tween::Value(gameObject(), 2.2f, 0.33f, 0.3f)
      .setEase(Ease::InOutSine)
      .setDelay(0.3f)
      .setIgnoreTimeScale(true)
      .setOnUpdate(setY)
      .setOnComplete([self] {
        if (!self) return;
        self->repairAnimationLoop = false;
        // Uses the body held when the sweep ends, which may not be the one it began with.
        if (self->currentBodyDamageSys) self->currentBodyDamageSys->RemoveRedDamageFillColor();
      });
}

void TeRePodObject::SwitchBody(LimbsPartManager* otherBody) {
  LimbsPartManager* podBody = currentPodBody.get();
  HumanoidDamageSys* podDamage = currentBodyDamageSys.get();
  auto* otherDamage = otherBody ? otherBody->GetComponent<HumanoidDamageSys>() : nullptr;
  LimbsCollection* catalogue = LimbsCollection::collection.get();
  // Checked before anything is loaded, so a missing part leaves both bodies as they were. The
  // catalogue is not required: without it or its dummy prefab the user's lists are used directly.
  if (!hasBody || !podBody || !podDamage || !otherDamage) return;
  // Limbs and lives of both bodies are read before either is loaded; loading one first would
  // overwrite what the other has to receive.
  LimbList podLimbs = podBody->GetCurrentPartIDs();
  LifeList podLives = podDamage->GetLimbLifeValues();
  LimbList userLimbs = otherBody->GetCurrentPartIDs();
  LifeList userLives = otherDamage->GetLimbLifeValues();

  // The user's lists pass through a temporary body so they come back normalised.
  LimbList tempLimbs = userLimbs;
  LifeList tempLives = userLives;
  GameObject* temp = catalogue && !catalogue->dummyBodyPrefab.empty()
                         ? InstantiateTemplate(catalogue->dummyBodyPrefab, podBody->transform().position(),
                                               podBody->transform().rotation())
                         : nullptr;
  auto* tempLimbsMgr = temp ? temp->GetComponent<LimbsPartManager>() : nullptr;
  auto* tempDamage = temp ? temp->GetComponent<HumanoidDamageSys>() : nullptr;
  if (tempLimbsMgr && tempDamage) {
    // The temporary body stands at the pod body's position, so its colliders are switched off
    // before it takes on limbs.
    tempDamage->EnableAllColliders(false);
    tempLimbsMgr->HideCurrentLimbs();
    tempLimbsMgr->modelType = LimbsPartManager::LimbsModelType::Dummy;
    tempLimbsMgr->LoadLimbsInUse(userLimbs, userLives);
    tempLimbs = tempLimbsMgr->GetCurrentPartIDs();
    tempLives = tempDamage->GetLimbLifeValues();
  }
  otherBody->LoadLimbsInUse(podLimbs, podLives);
  otherBody->CheckPlayerDetachedLimbs(podLives);
  podBody->LoadLimbsInUse(tempLimbs, tempLives);
  // Colliders are disabled after the load, so the setting applies to the limbs just fitted. Saving
  // comes next and records the swapped body, not the old one.
  podDamage->EnableAllColliders(false);
  SaveBodyData();
  if (temp) Destroy(temp);
}

void TeRePodObject::ShowUserBeamUp(Transform* userTransform) {
  Transform* beam = userBeamUp.get();
  if (!beam || !userTransform) return;
  beam->gameObject().SetActive(true);
  Ref<Transform> beamRef = beam;
  Ref<Transform> user = userTransform;
  Ref<TeRePodObject> self = this;
  // Position and rotation are read from the user at every step, so the beam follows a moving user,
  // 6 units above and turned 90 degrees about x. If the user disappears the beam stops updating,
  // but the completion below still hides it.
  auto step = [beamRef, user](float z) {
    Transform* b = beamRef.get();
    Transform* u = user.get();
    if (!b || !u) return;
    Vector3 s = b->localScale();
    s.z = z;
    b->setLocalScale(s);
    b->setPosition(u->position() + Vector3{0, 6, 0});
    b->setRotation(u->rotation() * Quaternion::Euler({90, 0, 0}));
  };
  // The beam stretches from 5 to 8 in 0.8 s, then shrinks to 2 in the next 0.8 s, and is hidden
  // after 1.6 s and moved back to the pod.
  Tween::Value(gameObject(), 5, 8, 0.8f).setEase(Ease::InOutSine).setIgnoreTimeScale(true).setOnUpdate(step);
  Tween::Value(gameObject(), 8, 2, 0.8f)
      .setEase(Ease::InOutSine)
      .setDelay(0.8f)
      .setIgnoreTimeScale(true)
      .setOnUpdate(step)
      .setOnComplete([beamRef, self] {
        if (!beamRef || !self) return;
        beamRef->gameObject().SetActive(false);
        beamRef->setPosition(self->transform().position());
      });
  if (TerePodLimbDetector* det = limbDetector.get()) det->BeamUpAnimation();
}

// Does nothing for an empty pod or a body without a BodyLimbSaveState, so callers need no check of
// their own.
void TeRePodObject::SaveBodyData() {
  LimbsPartManager* body = currentPodBody.get();
  if (!hasBody || !body) return;
  auto* save = body->GetComponent<BodyLimbSaveState>();
  if (!save) return;
  save->ClearStartUpHold();
  save->SaveBodyLifeAndPos();
  save->SaveLimbs(body->GetLimbsInUse());
}

void TeRePodObject::DestroyedPodGlass() {
  // A close still under way would otherwise finish later, set isClosed and take the body back in.
  cancelCover();
  if (hasBody && currentBodyDamageSys) {
    // The body is made solid and released from the pod before the ragdoll hit is applied to it.
    currentBodyDamageSys->EnableAllColliders(true);
    if (limbDetector) limbDetector->UnParentCurrentBody();
    currentBodyDamageSys->RagDollImpactHit();
  }
  isClosed = false;
  if (ParticleEmitter* p = pressureReleaseEffect.get()) {
    p->Play();
    Ref<Transform> pt = &p->transform();
    Ref<TeRePodObject> self = this;
    // The burst grows from scale 1 to 3 over 1 s, and the fog starts when it has finished.
    Tween::Value(gameObject(), 1, 3, 1)
        .setEase(Ease::InOutSine)
        .setIgnoreTimeScale(true)
        .setOnUpdate([pt](float s) {
          if (pt) pt->setLocalScale({s, s, s});
        })
        .setOnComplete([self] {
          if (self && self->fogEffect) self->fogEffect->Play();
        });
  }
  PlayPressureReleaseSound();
  if (limbDetector) setActive(limbDetector->detectionGroundIndicator, false);
  // OpenPod and ClosePod return early once this is set, and nothing in this class clears it. The
  // pod thus stays open, and since repair requires isClosed, it no longer repairs.
  isGlassDamaged = true;
}

void TeRePodObject::DestroyedPodControls() {
  isDamaged = true;
  if (Collider* c = shellObjCarryCollider.get()) c->setEnabled(true);
  // Passing the current user lets it drop the pod from its side as well; the pod then holds "NONE"
  // and cannot become ready.
  RemoveAssignment(terePodUser.get());
  setActive(topLightProj, false);
  setActive(bottomLightProj, false);
  setActive(topIndicatorRed, false);
  setActive(topIndicatorBlue, false);
  setActive(repairRing, false);
  if (TerePodLimbDetector* det = limbDetector.get()) {
    det->HideGlowLights();
    // The glow lights are hidden while the detector is still active, then its whole object is
    // switched off.
    det->gameObject().SetActive(false);
  }
  if (ParticleEmitter* fog = fogEffect.get()) fog->gameObject().SetActive(false);
}

void TeRePodObject::play(const std::string& clip, float volume) {
  if (startUpSilence || !audio_ || clip.empty()) return;
  // Pitch belongs to the source, not the clip, so it is reset in case something else changed it.
  audio_->pitch = 1;
  audio_->PlayOneShot(clip, volume);
}

// Lists the references, clips and settings of the pod. Apart from isClosed, run-time state such as
// the assignment, the body and the damage flags is not included.
void TeRePodObject::Fields(FieldVisitor& v) {
  v("limbDetector", limbDetector);
  v("glassCover", glassCover);
  v("indicatorRed", indicatorRed);
  v("indicatorBlue", indicatorBlue);
  v("topLightProj", topLightProj);
  v("bottomLightProj", bottomLightProj);
  v("topIndicatorRed", topIndicatorRed);
  v("topIndicatorBlue", topIndicatorBlue);
  v("repairRing", repairRing);
  v("userBeamUp", userBeamUp);
  v("fogEffect", fogEffect);
  v("pressureReleaseEffect", pressureReleaseEffect);
  v("openSound", openSound);
  v("pressureReleaseSound", pressureReleaseSound);
  v("closeSound", closeSound);
  v("repairingSound", repairingSound);
  v("assignSound", assignSound);
  v("unAssignSound", unAssignSound);
  v("readyForTransportSound", readyForTransportSound);
  v("notReadyForTransportSound", notReadyForTransportSound);
  v("bodyMoveSound", bodyMoveSound);
  v("limbMoveSound", limbMoveSound);
  v("shellObjCarryCollider", shellObjCarryCollider);
  v("podType", podType);
  v("transmissionRadius", transmissionRadius);
  v("repairValuePerSec", repairValuePerSec);
  v("isClosed", isClosed);
}

void TeRePodObject::RuntimeState(FieldVisitor& v) const {
  // The visitor is given local copies because this method is const; anything it wrote to them
  // would not reach the pod.
  std::string id = assignedPodID;
  bool body = hasBody, repairing = isRepairing, ready = isReadyForTransport;
  float pct = repairPercentage;
  v("assignedPodID", id);
  v("hasBody", body);
  v("isRepairing", repairing);
  v("isReadyForTransport", ready);
  v("repairPercentage", pct);
}

}  // namespace game
