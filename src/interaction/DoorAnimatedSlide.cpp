// Sliding doors, their volumes and their saved lock states.
#include "interaction/DoorAnimatedSlide.h"

#include "body/A_HitCollissions.h"
#include "body/LifeSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(DoorAnimatedSlide)
HC_REGISTER_COMPONENT(DoorAutoTrigger)
HC_REGISTER_COMPONENT(DoorInsideTrigger)
HC_REGISTER_COMPONENT(DoorsStateSave)

// ---- the trap condition ----

bool DoorUnlockConditionAIDeath::IsConditionMet() {
  // Once met, the condition stays met and the robots are no longer looked at.
  if (isAllConditionsMet) return true;
  // An empty list counts as not met, so callers that must tell "no trap" from "robots still alive"
  // ask HasCondition as well.
  if (aiLives.empty()) return false;
  size_t dead = 0;
  for (auto& life : aiLives)
    if (!life || life->isDead) ++dead;  // a robot whose object is gone counts as dead
  // With three robots listed, one destroyed and one dead give 2 of 3, which is not enough.
  if (dead != aiLives.size()) return false;
  isAllConditionsMet = true;
  return true;
}

void DoorUnlockConditionAIDeath::Fields(FieldVisitor& v) {
  v("name", name);
  v("aiLives", aiLives);
  v("isAllConditionsMet", isAllConditionsMet);
}

// ---- the door ----

void DoorAnimatedSlide::Register(TypeBuilder<DoorAnimatedSlide>& t) {
  // The clips call these handlers by name. They are what clears isAnimating after a clip starts;
  // until one runs, OpenDoor and CloseDoor refuse every request.
  t.handler("AnimSetAsOpen", &DoorAnimatedSlide::AnimSetAsOpen);
  t.handler("AnimSetAsClose", &DoorAnimatedSlide::AnimSetAsClose);
}

void DoorAnimatedSlide::Awake() {
  anim_ = GetComponent<Animation>();
  audio_ = GetComponent<AudioSource>();
  LockDoor(isLocked, true);  // lamps and panel show the authored state
}

void DoorAnimatedSlide::Start() {
  // The handle joins pending_, so an opening or a forced close within the six seconds cancels this
  // check too.
  if (doorUnlockCondition.HasCondition()) pending_.push_back(StartRoutine(TrapCheck(6)));
}

Routine DoorAnimatedSlide::TrapCheck(float seconds) {
  co_await WaitRealtime(seconds);
  // A trap door whose robots still live is locked here, and shut with its clip if it stands open.
  if (!doorUnlockCondition.IsConditionMet()) LockDoor(true, false);
}

// Sets the lock, lamps and panel text first, then moves the door to match: locking closes an open
// door, unlocking opens a closed one. With noAnimation it stops before any clip or sound, which
// suits setting up a state at load. If a clip is already running, the door calls return early and
// only the lock, the lamps and the button sound take effect.
void DoorAnimatedSlide::LockDoor(bool lockDoor, bool noAnimation) {
  isLocked = lockDoor;
  for (auto* lamp : {&redIndicatorIN, &redIndicatorOUT, &renIndicatorConsole})
    if (GameObject* go = lamp->get()) go->SetActive(lockDoor);
  for (auto* lamp : {&greenIndicatorIN, &greenIndicatorOUT, &greenIndicatorConsole})
    if (GameObject* go = lamp->get()) go->SetActive(!lockDoor);
  if (controlPanel) controlPanel->description = lockDoor ? "LOCKED" : "UNLOCKED";
  if (noAnimation) return;
  // Passes false because isLocked was set above; with the lock check on, CloseDoor would refuse
  // the door that was just locked.
  if (lockDoor && isOpen) CloseDoor(false);
  else if (!lockDoor && !isOpen) OpenDoor(false);
  playSound(panelButtonSound);
}

// lockCheck true lets the lock refuse the request, with the locked sound; false opens regardless
// of the lock and leaves isLocked unchanged.
void DoorAnimatedSlide::OpenDoor(bool lockCheck) {
  if (isLocked && lockCheck) {
    playSound(lockedSound);
    return;
  }
  // A request during a clip is dropped, not queued. A body standing in the front volume asks again
  // through OnTriggerStay if the door is unlocked.
  if (isAnimating) return;
  playClip(openAnimation);
  playSound(openSound);
  isAnimating = true;
  // Drops a delayed close left by an earlier visitor, which would otherwise shut the door soon
  // after it opened.
  cancelPending();
}

void DoorAnimatedSlide::CloseDoor(bool lockCheck) {
  if ((isLocked && lockCheck) || isAnimating) return;
  playClip(closeAnimation);
  playSound(closeSound);
  isAnimating = true;
}

// Unlike CloseDoor, this ignores both the lock and a running clip, so the trap shuts even while
// the door is still opening.
void DoorAnimatedSlide::ForceClose() {
  cancelPending();
  playClip(closeAnimation);
  playSound(closeSound);
  isAnimating = true;
}

void DoorAnimatedSlide::KeepOpen(bool enable) {
  // Only false does anything: it schedules a close in half a second, which a new opening cancels.
  if (!enable) pending_.push_back(StartRoutine(DelayedClose(0.5f)));
}

Routine DoorAnimatedSlide::DelayedClose(float seconds) {
  co_await Wait(seconds);
  // The state is read after the wait, since the door may have shut meanwhile. The lock check is
  // on, so a door locked while open is left as it stands.
  if (isOpen) CloseDoor(true);
}

void DoorAnimatedSlide::LockPlayerInside(bool isInside) {
  // A door that is already locked is not trapped again, and a door without listed robots never
  // traps.
  if (isLocked || !doorUnlockCondition.HasCondition() || !isInside) return;
  // LockDoor runs without animation here because ForceClose does the closing. The sound routine
  // has to start last: ForceClose cancels everything in pending_ and would stop it.
  LockDoor(true, true);
  ForceClose();
  pending_.push_back(StartRoutine(DelayedLockedSound(0.5f)));
}

Routine DoorAnimatedSlide::DelayedLockedSound(float seconds) {
  co_await Wait(seconds);
  playSound(lockedSound);
}

void DoorAnimatedSlide::AnimSetAsOpen() {
  isOpen = true;
  isAnimating = false;
}

void DoorAnimatedSlide::AnimSetAsClose() {
  isOpen = false;
  isAnimating = false;
}

// Handles of finished routines also stay in the list until it is cleared here.
void DoorAnimatedSlide::cancelPending() {
  for (RoutineHandle h : pending_) StopRoutine(h);
  pending_.clear();
}

void DoorAnimatedSlide::playClip(const std::string& clip) {
  if (anim_) anim_->Play(clip);
}

void DoorAnimatedSlide::playSound(const std::string& sound) {
  if (audio_ && !sound.empty()) audio_->PlayOneShot(sound);
}

void DoorAnimatedSlide::Fields(FieldVisitor& v) {
  v("openAnimation", openAnimation);
  v("closeAnimation", closeAnimation);
  v("lockedSound", lockedSound);
  v("panelButtonSound", panelButtonSound);
  v("openSound", openSound);
  v("closeSound", closeSound);
  v("redIndicatorIN", redIndicatorIN);
  v("redIndicatorOUT", redIndicatorOUT);
  v("renIndicatorConsole", renIndicatorConsole);
  v("greenIndicatorIN", greenIndicatorIN);
  v("greenIndicatorOUT", greenIndicatorOUT);
  v("greenIndicatorConsole", greenIndicatorConsole);
  v("controlPanel", controlPanel);
  v("isOpen", isOpen);
  v("isLocked", isLocked);
  v("doorUnlockCondition", doorUnlockCondition);
}

void DoorAnimatedSlide::RuntimeState(FieldVisitor& v) const {
  bool animating = isAnimating;
  v("isAnimating", animating);
}

// ---- the volumes ----

namespace {
// The hit collider of a body's torso, or null.
A_HitCollissions* torsoOf(Collider& other) {
  // Bodies may carry several hit colliders, so only an object whose name contains "Torso", with
  // that capital, counts. "LowerTorso" passes, "torso" does not.
  auto* hit = other.gameObject().GetComponent<A_HitCollissions>();
  return hit && other.gameObject().name().find("Torso") != std::string::npos ? hit : nullptr;
}

DoorAnimatedSlide* doorOf(const Component& volume) {
  // The volumes must be direct children of the door's object; deeper nesting finds no door and the
  // triggers do nothing.
  Transform* parent = volume.transform().parent();
  return parent ? parent->gameObject().GetComponent<DoorAnimatedSlide>() : nullptr;
}

// Robots open locked doors; everyone else is refused by the lock.
void openFor(DoorAnimatedSlide& door, A_HitCollissions& torso) {
  // The layer is read from the body's root, not from the torso. A torso without a root is treated
  // like anyone else and meets the lock.
  Transform* root = torso.GetRootBodyObject();
  door.OpenDoor(!(root && root->gameObject().layer() == layer::RobotBody));
}
}  // namespace

void DoorAutoTrigger::OnTriggerEnter(Collider& other) {
  A_HitCollissions* torso = torsoOf(other);
  DoorAnimatedSlide* door = doorOf(*this);
  // A locked door is asked too, so that a robot gets through and anyone else hears the locked
  // sound once on entering.
  if (torso && door && !door->isOpen) openFor(*door, *torso);
}

void DoorAutoTrigger::OnTriggerStay(Collider& other) {
  A_HitCollissions* torso = torsoOf(other);
  DoorAnimatedSlide* door = doorOf(*this);
  if (!torso || !door) return;
  // Locked doors are skipped here; otherwise the locked sound would start again on each stay call
  // while someone waits.
  if (!door->isOpen && !door->isLocked) openFor(*door, *torso);
  door->KeepOpen(true);
}

void DoorAutoTrigger::OnTriggerExit(Collider& other) {
  DoorAnimatedSlide* door = doorOf(*this);
  if (torsoOf(other) && door) door->KeepOpen(false);
}

void DoorInsideTrigger::OnTriggerEnter(Collider& other) {
  DoorAnimatedSlide* door = doorOf(*this);
  if (!door || !torsoOf(other) || other.gameObject().layer() != layer::PlayerBody) return;
  // For a door without robots the condition is never met, but LockPlayerInside then returns at
  // once. When the robots are dead, entering unlocks and opens a locked door.
  if (!door->doorUnlockCondition.IsConditionMet()) door->LockPlayerInside(true);
  else if (door->isLocked) door->LockDoor(false, false);
}

// ---- the saved lock states ----

void DoorsStateSave::Awake() { instance = this; }

// The wait lets the doors apply their authored lock in Awake first, which would otherwise
// overwrite the loaded one.
void DoorsStateSave::Start() { StartRoutine(LoadDelay(2)); }

Routine DoorsStateSave::LoadDelay(float seconds) {
  co_await Wait(seconds);
  LoadStates();
}

// The position in the list is the only key. A locked door, an empty slot and an unlocked door give
// "True,False,False", so reordering slideDoors assigns old records to other doors.
std::string DoorsStateSave::BuildRecord() const {
  std::string record;
  for (size_t i = 0; i < slideDoors.size(); ++i) {
    if (i) record += ",";
    record += slideDoors[i] && slideDoors[i]->isLocked ? "True" : "False";
  }
  return record;
}

void DoorsStateSave::SaveStates() { GameDataScript::SaveSlideDoorsState(BuildRecord()); }

void DoorsStateSave::LoadStates() {
  std::string record;
  if (!GameDataScript::GetSlideDoorsState(record)) return;
  std::vector<std::string> values = base::Split(record, ',');
  // A record of another length is ignored as a whole, because its positions can't be matched:
  // three values for four doors change nothing.
  if (values.empty() || values.size() != slideDoors.size()) return;
  for (size_t i = 0; i < values.size(); ++i) {
    bool locked = false;
    // A value that is no boolean leaves that door as it was authored.
    if (slideDoors[i] && base::TryParseBool(base::Trim(values[i]), locked)) slideDoors[i]->LockDoor(locked, true);
  }
}

void DoorsStateSave::Fields(FieldVisitor& v) { v("slideDoors", slideDoors); }

}  // namespace game
