// Limbs worn by a body: the start-up load by model type, equipping, drops,
// attaching a loose limb, and the player's limb save and status lines.
#include "body/LimbsPartManager.h"

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/CharacterMeshParts.h"
#include "body/DamagedFillColor.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbDropsManager.h"
#include "body/LimbAbilities.h"
#include "body/LimbsCollection.h"
#include "enemies/AI_Weapons.h"
#include "enemies/GlowEyesAnimations.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlayerPowerUps.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayGameTerminal.h"

namespace game {

using namespace platform;

// Keeps a body's six limb slots (head, torso, left and right arm, left and right leg) in two
// arrays that must change together: part IDs, with kNoLimb for an empty slot, and the model
// objects shown for them. Some time after Start, LoadInitialData picks the limbs by model type and
// saved data, and wearPart passes each one on to the ability manager and the damage system, using
// the catalogue's data. Later, DropCurrentLimb and AttachSoloLimb change single slots and update
// the saves. Drops are recorded only once isInitialized is set, which happens after the load.
HC_REGISTER_COMPONENT(LimbsPartManager)

void LimbsPartManager::Register(TypeBuilder<LimbsPartManager>& t) {
  // Routines started through a routine:: name are tied to their methods here, so a new one started
  // that way needs its own entry.
  t.routine(routine::LoadInitialDataDelay, &LimbsPartManager::LoadInitialDataDelay);
  t.routine(routine::SetAsInitialized, &LimbsPartManager::SetAsInitialized);
  t.routine(routine::AnimatorOffDelay, &LimbsPartManager::AnimatorOffDelay);
  t.routine(routine::ShowLimbsDelay, &LimbsPartManager::ShowLimbsDelay);
  RegisterReplacementHandlers(t);
}

namespace {
LimbsCollection* catalogue() { return LimbsCollection::collection.get(); }
// The result has six entries in slot order: a short list is filled up with kNoLimb and extra
// entries are ignored.
LimbList toList(const std::vector<std::string>& v) {
  LimbList out;
  out.fill(kNoLimb);
  for (size_t i = 0; i < out.size() && i < v.size(); ++i) out[i] = v[i];
  return out;
}
// Missing entries become 0, which elsewhere means a lost limb. An absent save therefore looks like
// a dead body, and callers must check separately whether lives were saved.
LifeList toLives(const std::vector<int>& v) {
  LifeList out{};
  for (size_t i = 0; i < out.size() && i < v.size(); ++i) out[i] = v[i];
  return out;
}
// Slot from the words without the dash, first match, else 0.
int wordSlot(const std::string& partID) {
  // The order of the words is the slot order, so an ID containing "armR" gives 3.
  static const char* kWords[] = {"head", "torso", "armL", "armR", "legL", "legR"};
  for (int s = 0; s < kLimbSlots; ++s)
    if (partID.find(kWords[s]) != std::string::npos) return s;
  return 0;
}
}  // namespace

// Empty slots are recognised by comparing with kNoLimb, so the array must hold it before the first
// load.
LimbsPartManager::LimbsPartManager() { partIDs_inUse.fill(kNoLimb); }

void LimbsPartManager::Awake() {
  // The flag is also listed in Fields; clearing it here keeps a stored value from counting before
  // this body has loaded.
  isInitialized = false;
  damageSys_ = GetComponent<HumanoidDamageSys>();
  // The eyes of all sets are moved, not just those of the worn head, because a later load may take
  // the head from any set.
  if (damageSys_ && damageSys_->colliderHead)
    if (Transform* bone = damageSys_->colliderHead->transform().parent())
      for (auto& set : charLimbParts)
        if (set) set->MoveGlowEyesToHead(*bone);
  // The player's head sways with secondary motion; its eyes must not.
  if (modelType == LimbsModelType::Player)
    if (auto* eyes = GetComponent<GlowEyesAnimations>())
      for (auto& set : charLimbParts)
        if (set) eyes->AddSecondaryMotionExclusions(set->glowEyes);
}

// An empty list still replaces the old one, so the eyes of a former head are not kept, but nothing
// is lit.
void LimbsPartManager::wakeHeadEyes(const std::vector<Ref<GameObject>>& eyes) {
  glowEyes = eyes;
  if (glowEyes.empty()) return;
  if (auto* glow = GetComponent<GlowEyesAnimations>()) glow->EnableGlowEyes(glowEyes);
}

// Limbs load 1.3 seconds of real time after Start, and Finish sets isInitialized one second later:
// about 2.3 seconds in all at normal speed.
void LimbsPartManager::Start() { StartRoutine(routine::LoadInitialDataDelay, 1.3f); }

Routine LimbsPartManager::LoadInitialDataDelay(float seconds) {
  co_await WaitRealtime(seconds);
  LoadInitialData();
}

// ---- queries ----

GameObject* LimbsPartManager::GetLimbInUse(int slot) const {
  if (slot < 0 || slot >= kLimbSlots) return nullptr;
  return parts_inUse[slot].get();
}

int LimbsPartManager::GetLimbIndex(const std::string& limbPartID) const { return LimbSlotOf(limbPartID); }

// Tells whether the slot is filled, not whether this very part is worn: with any left arm on, an
// ID containing "armL" gives true.
bool LimbsPartManager::CheckLimbExist(const std::string& partID) const {
  return partIDs_inUse[wordSlot(partID)] != kNoLimb;
}

std::string LimbsPartManager::GetCurrentLimbName(int limbIndex) const {
  if (limbIndex < 0 || limbIndex >= kLimbSlots || !catalogue()) return {};
  return catalogue()->GetLimbName(partIDs_inUse[limbIndex]);
}

void LimbsPartManager::GetCollectionLifeValues(int limbIndex, int& lifeValue, int& lifeMax) const {
  // Cleared first, so a bad index or a missing catalogue gives 0 of 0 instead of leaving the
  // caller's old numbers.
  lifeValue = lifeMax = 0;
  if (limbIndex >= 0 && limbIndex < kLimbSlots && catalogue())
    catalogue()->GetLimbLifeValues(partIDs_inUse[limbIndex], lifeValue, lifeMax);
}

// The first set whose object name contains the model decides. If that set lacks the part the
// result is null and no later set is tried; eyesModel is written only when a set matches.
GameObject* LimbsPartManager::GetLimb(const std::string& partID, std::vector<Ref<GameObject>>* eyesModel) const {
  std::string model = LimbModelOf(partID);
  for (auto& set : charLimbParts)
    if (set && set->gameObject().name().find(model) != std::string::npos) {
      if (eyesModel) *eyesModel = set->glowEyes;
      return set->GetLimbPartObject(partID);
    }
  return nullptr;
}

std::string LimbsPartManager::GetEnabledAbilities(std::string& details, int limbIndex,
                                                  const std::string& joinString) const {
  // Cleared first, so a slot without an ability record doesn't leave the caller with an earlier
  // limb's text.
  details.clear();
  LimbAbilities* record = abilityManager.GetLimbAbilityRef(limbIndex);
  return record ? record->GetAllEnabledAbilities(details, joinString) : std::string();
}

std::string LimbsPartManager::GetEnabledAbilities(std::string& details, const std::string& limbPartID,
                                                  const std::string& joinString) const {
  return GetEnabledAbilities(details, GetLimbIndex(limbPartID), joinString);
}

// ---- equipping ----

void LimbsPartManager::wearPart(int slot, const std::string& partID, GameObject* part, int life, bool oneArgForm) {
  // Puts one part into a slot. The slot arrays and the ability record are set even without
  // catalogue data; life, flags and object info need both a damage system and a catalogue collider
  // record. With oneArgForm the life argument is ignored and the catalogue's life is used.
  parts_inUse[slot] = part;
  partIDs_inUse[slot] = partID;
  if (part) part->SetActive(true);
  LimbData data = catalogue() ? catalogue()->GetLimbData(partID) : LimbData{};
  abilityManager.SetLimbAbilityRef(slot, data.limbAbilities);
  HumanoidDamageSys* d = damageSys_.get();
  if (!d || !data.hitCollData) return;
  if (oneArgForm) life = data.hitCollData->lifeValue;
  // A player torso saved spent comes back at half its catalogue life.
  if (!oneArgForm && modelType == LimbsModelType::Player && slot == 1 && life <= 0)
    life = data.hitCollData->lifeValue / 2;
  d->SetLimbLifeValues(partID, life, data.hitCollData->maxLifeValue);
  d->SetAllFlags(partID, *data.hitCollData);
  // Object info is linked to the shown part for bodies other than the player; the player's slots
  // skip this.
  if (modelType != LimbsModelType::Player && data.objType) {
    data.objType->remoteOutline = part;
    d->SetLimbObjectType(slot, data.objType);
  }
}

// Clears the slots the caller asked to leave empty, so that limbs from an earlier load don't
// linger, and marks them detached, which AttachSoloLimb requires before it fills a slot.
void LimbsPartManager::finishEquip(const LimbList& limbsToLoad) {
  UpdateAbilityReferences();
  for (int i = 0; i < kLimbSlots; ++i)
    if (limbsToLoad[i] == kNoLimb) {
      partIDs_inUse[i] = kNoLimb;
      parts_inUse[i] = nullptr;
      if (damageSys_) damageSys_->SetLimbAsDetached(i);
    }
  // Comes after the slots are settled, since it reads the torso's ID.
  SetGender();
}

// Dresses the body with saved lives. Limbs may come from different sets, so every set is visited:
// its parts are turned off, then the wanted ones it owns are turned on. List and lives share the
// slot order, so savedLiveValues[3] belongs to limbsToLoad[3].
void LimbsPartManager::LoadLimbsInUse(const LimbList& limbsToLoad, const LifeList& savedLiveValues) {
  if (damageSys_) damageSys_->ResetLifeValues();
  for (auto& set : charLimbParts) {
    if (!set) continue;
    set->ActivateAllParts(false);
    for (int i = 0; i < kLimbSlots; ++i) {
      const std::string& id = limbsToLoad[i];
      // A set is recognised by its object's name, which must contain the model part of the ID;
      // renaming a set's object breaks the match.
      if (id == kNoLimb || set->gameObject().name().find(LimbModelOf(id)) == std::string::npos) continue;
      GameObject* part = set->GetLimbPartObject(id);
      if (!part) continue;
      wearPart(i, id, part, savedLiveValues[i], false);
      if (i == 0) wakeHeadEyes(set->glowEyes);
    }
  }
  finishEquip(limbsToLoad);
}

// Dresses the body with the catalogue's lives. The slot comes from the word in the ID, but
// finishEquip still reads the list by position, so the list must be in slot order here too.
void LimbsPartManager::LoadLimbsInUse(const LimbList& limbsToLoad) {
  if (damageSys_) damageSys_->ResetLifeValues();
  for (auto& set : charLimbParts) {
    if (!set) continue;
    set->ActivateAllParts(false);
    for (const std::string& id : limbsToLoad) {
      if (id == kNoLimb || set->gameObject().name().find(LimbModelOf(id)) == std::string::npos) continue;
      GameObject* part = set->GetLimbPartObject(id);
      if (!part) continue;
      int slot = wordSlot(id);
      wearPart(slot, id, part, 0, true);
      if (slot == 0) wakeHeadEyes(set->glowEyes);
    }
  }
  finishEquip(limbsToLoad);
}

// Takes over the parts of a set as they stand: it fills the slots, ability records and lives but
// turns no part on or off. A null savedLifeValues means the catalogue's lives.
void LimbsPartManager::SaveLimbsToCache(CharacterMeshParts& parts, const LifeList* savedLifeValues) {
  HumanoidDamageSys* d = damageSys_.get();
  for (int s = 0; s < kLimbSlots; ++s) {
    std::string id = parts.GetPartID(s).value_or(kNoLimb);
    GameObject* part = parts.GetLimbPartObject(s);
    partIDs_inUse[s] = id;
    parts_inUse[s] = part;
    LimbData data = catalogue() ? catalogue()->GetLimbData(id) : LimbData{};
    abilityManager.SetLimbAbilityRef(LimbSlotOf(id), data.limbAbilities);
    if (!d || !data.hitCollData) continue;
    if (data.objType) {
      data.objType->remoteOutline = part;
      d->SetLimbObjectType(s, data.objType);
    }
    // Saved lives are restored with their consequences; without them the catalogue's.
    if (savedLifeValues) {
      d->SetLimbLifeValues(id, (*savedLifeValues)[s], data.hitCollData->maxLifeValue);
      d->SetAllFlags(id, *data.hitCollData);
    } else {
      d->SetLimbLifeValuesNoDetachCheck(id, data.hitCollData->lifeValue, data.hitCollData->maxLifeValue);
    }
  }
}

// The torso alone decides, whatever the other limbs are; the player's animations are told as well.
void LimbsPartManager::SetGender() {
  isFemale = partIDs_inUse[1].find("Model_F") != std::string::npos;
  if (modelType == LimbsModelType::Player)
    if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->SetAsFemale(isFemale);
}

// Drops the records of detached limbs before the active abilities are rebuilt, or a lost limb
// would still count. The torso, slot 1, is left out and keeps its record.
void LimbsPartManager::UpdateAbilityReferences() {
  if (HumanoidDamageSys* d = damageSys_.get())
    for (int s : {0, 2, 3, 4, 5})
      if (d->IsLimbDetached(s)) abilityManager.SetLimbAbilityRef(s, nullptr);
  abilityManager.UpdateAllActiveAbilites();
}

// ---- start-up ----

void LimbsPartManager::setStartPose(int pose) {
  // Animators without this parameter are left alone. This file passes -1 for a robot that stays
  // active, 0 for a dead one and passivePose for a lying body.
  if (auto* animator = GetComponent<Animator>())
    if (animator->HasParameter("StartPose")) animator->SetInteger("StartPose", pose);
}

// Wears the first set as it is, with the catalogue's lives, and turns the others off so that two
// models don't show at once. Slots the set doesn't fill get kNoLimb and a null model.
void LimbsPartManager::loadOwnFirstSet() {
  CharacterMeshParts* set = charLimbParts.empty() ? nullptr : charLimbParts[0].get();
  if (!set) return;
  for (auto& s : charLimbParts)
    if (s && s.get() != set) s->ActivateAllParts(false);
  for (int s = 0; s < kLimbSlots; ++s) {
    std::string id = set->GetPartID(s).value_or(kNoLimb);
    wearPart(s, id, set->GetLimbPartObject(s), 0, true);
  }
  glowEyes = set->glowEyes;
  UpdateAbilityReferences();
}

void LimbsPartManager::LoadInitialData() {
  auto* save = GetComponent<BodyLimbSaveState>();
  std::optional<std::vector<int>> savedRaw = save ? save->GetLifeValues() : std::nullopt;
  // Kept apart from the values because toLives turns a missing save into six zeros.
  bool hasLives = savedRaw.has_value();
  LifeList saved = toLives(savedRaw.value_or(std::vector<int>{}));
  // One rule with the body's own loading: a transform at the origin was never saved.
  bool hasTransform = save && save->HasSavedTranform();
  // Also true when nothing was saved, so it is only used where hasLives is known to hold.
  bool othersZero = saved[0] == 0 && saved[2] == 0 && saved[3] == 0 && saved[4] == 0 && saved[5] == 0;

  // Branches that return have destroyed this object or given its place to a dummy, so they must
  // skip Finish; those that break go on to it.
  switch (modelType) {
    case LimbsModelType::AI:
      if (passiveModels.empty()) {
        loadOwnFirstSet();
        // Without saved lives this is a fresh robot: it keeps the catalogue's values and stays
        // active.
        if (!hasLives) {
          setStartPose(-1);
          break;
        }
        // A dead robot gives way to a lifeless body, at its saved place or its own.
        if ((saved[1] > 0 && hasTransform) || saved[1] == 0) {
          // A torso life of 120 with a saved transform leads here, as does a life of 0 with or
          // without one. False means no dummy could be built, and loading goes on with the robot
          // itself.
          if (ShowAIDummyBodyFromSavedData()) return;
        }
        // A robot saved with nothing but its torso had given way to that loose
        // torso, which the limb drops bring back: the robot does not stand up again.
        if (othersZero) {
          Destroy(gameObject());
          return;
        }
        // Reached by a robot that keeps its own body: the set is already on, so only its lives are
        // replaced by the saved ones.
        if (!charLimbParts.empty() && charLimbParts[0]) SaveLimbsToCache(*charLimbParts[0], &saved);
        if (saved[1] <= 0 && othersZero) {
          Destroy(gameObject());
          return;
        }
        ChecksForAItypes(saved);
        break;
      }
      // A robot with passiveModels is dressed from a list like a passive body; the checks on
      // modelType below separate the two again.
      [[fallthrough]];
    case LimbsModelType::Passive: {
      std::vector<std::string> savedLimbs = save ? save->GetSavedLimbs().value_or(std::vector<std::string>{})
                                                 : std::vector<std::string>{};
      bool hasLimbs = !savedLimbs.empty();
      setStartPose(passivePose);
      if (damageSys_) damageSys_->SetAllLimbScale(passiveModelsScale);
      // Saved limbs come first, then passiveModels. If both are empty, the IDs of the first set
      // are used.
      LimbList limbs = hasLimbs ? toList(savedLimbs) : ParseLimbList(passiveModels);
      if (!hasLimbs && passiveModels.empty() && !charLimbParts.empty() && charLimbParts[0])
        for (int s = 0; s < kLimbSlots; ++s) limbs[s] = charLimbParts[0]->GetPartID(s).value_or(kNoLimb);
      if (hasLives) {
        LoadLimbsInUse(limbs, saved);
        // The torso counts differently by type: saved lives of 0, 50, 0, 0, 0, 0 keep a passive
        // body but remove a robot. A passive body goes only when its torso is spent too.
        if ((saved[1] <= 0 || modelType == LimbsModelType::AI) && othersZero) {
          Destroy(gameObject());
          return;
        }
      } else {
        LoadLimbsInUse(limbs);
      }
      // A robot with a living torso and a saved place stays active only if it still has the torso
      // named in passiveModels. With another torso it gives way to a dummy body, as does one whose
      // torso life is 0.
      bool isAI = modelType == LimbsModelType::AI;
      if (isAI && hasLives && hasTransform && saved[1] > 0 && limbs[1] == ParseLimbList(passiveModels)[1]) {
        setStartPose(-1);
      } else if (isAI && hasLives && ((saved[1] > 0 && hasTransform) || saved[1] == 0)) {
        if (ShowAIDummyBodyFromSavedData()) return;
      }
      if (hasLives) ChecksForAItypes(saved);
      if (modelType == LimbsModelType::Passive) gameObject().setTag(tag::DeadTag);
      break;
    }
    case LimbsModelType::Player: {
      if (damageSys_) damageSys_->SetAllLimbScale(1.0f);
      // Lives and limbs are saved as two lists in the same slot order, as SavePlayerLimbsData
      // writes them, and are joined again by index.
      LifeList lives = toLives(GameDataScript::GetPlayerLife());
      LoadLimbsInUse(toList(GameDataScript::GetPlayerLimbs()), lives);
      if (damageSys_ && lives[0] == 0) damageSys_->DetachHeadCameraEffects();
      if (damageSys_ && (lives[4] == 0 || lives[5] == 0)) {
        // Without a leg the player starts lying down.
        if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->SetStartAnimation(1);
        damageSys_->isImmobilized = true;
      }
      // Runs after the load with the saved values, so limbs lost or badly hurt in an earlier
      // session are reported again.
      for (int s = 0; s < kLimbSlots; ++s) ShowPlayerStatusMsg(s, lives[s]);
      break;
    }
    case LimbsModelType::Dummy:
      // Nothing is loaded here: the code that made the dummy puts its limbs on.
      Log::Info(">>> Dummy Body Created");
      break;
  }
  Finish();
}

void LimbsPartManager::Finish() {
  // The body may be destroyed within the half second before the callback, so the callback holds a
  // Ref and tests it rather than using this directly.
  Ref<LimbsPartManager> self(this);
  Tween::Value(gameObject(), 0, 1, 0.5f).setOnComplete([self] {
    if (self)
      self->gameObject().SendMessage(message::SetAbilities, self->abilityManager.activeStandardAbilities.sa_Stamina,
                                     SendMessageOptions::DontRequireReceiver);
  });
  SetAsInitalized(1);
}

// Brings a robot's pose and weapons into line with its saved lives; other model types are left
// alone. A spent torso means dead and ends the check, so the arms are looked at only on a living
// robot.
void LimbsPartManager::ChecksForAItypes(const LifeList& saved) {
  if (modelType != LimbsModelType::AI) return;
  auto* weapons = GetComponent<AI_Weapons>();
  // The weapons a saved robot had lost are in the weapon drops already: none fall again.
  if (saved[1] == 0) {
    setStartPose(0);
    if (weapons) weapons->DestroyAllWeapons();
    if (auto* life = GetComponent<LifeSys>()) life->SetAsDead();
    gameObject().setTag(tag::DeadTag);
    return;
  }
  // Slot 2 goes with the knife hand and slot 3 with the gun hand: with lives of 0 for the left arm
  // and 60 for the right, only the knife-hand weapon goes.
  if (weapons && saved[2] == 0) weapons->DestroyKnifeHandWeapon();
  if (weapons && saved[3] == 0) weapons->DestroyGunHandWeapon();
}

// True means this robot has been marked for destruction and the caller must stop loading it. False
// means nothing was built or destroyed, and the caller goes on.
bool LimbsPartManager::ShowAIDummyBodyFromSavedData() {
  auto* save = GetComponent<BodyLimbSaveState>();
  LimbsCollection* cat = catalogue();
  if (!save || !cat || cat->dummyBodyPrefab.empty() || !TemplateExists(cat->dummyBodyPrefab)) return false;
  std::vector<int> lives = save->GetLifeValues().value_or(std::vector<int>{});
  LifeList l = toLives(lives);
  // Missing lives would also read as zeros here, so callers ask only when lives were saved.
  if (l[0] == 0 && l[2] == 0 && l[3] == 0 && l[4] == 0 && l[5] == 0) {
    // Nothing but the torso was left: that torso lies in the world on its own
    // (or is gone), so no body is built and the robot does not come back.
    ChecksForAItypes(l);
    Destroy(gameObject());
    return true;
  }
  Vector3 pos = transform().position();
  Quaternion rot = transform().rotation();
  if (!save->GetSavedTransform(pos, rot)) {
    // The failed call was handed both variables to write to, so they are set again from the
    // robot's own place.
    pos = transform().position();
    rot = transform().rotation();
  }
  std::vector<std::string> limbs = save->GetSavedLimbs().value_or(std::vector<std::string>{});
  bool hasLimbs = !limbs.empty();
  // Starts the dummy a quarter unit along the body's own up axis: upright at height 2 it appears
  // at 2.25, while for a tilted body the shift tilts too.
  GameObject* dummy = InstantiateTemplate(cat->dummyBodyPrefab, pos + rot * Vector3{0, 0.25f, 0}, rot);
  if (!dummy) return false;
  dummyBodyPreload = dummy;
  dummy->setName(gameObject().name());
  if (auto* dummySave = dummy->GetComponent<BodyLimbSaveState>()) {
    // With the robot's save id, the dummy reads and writes the robot's entries from now on.
    dummySave->uID = save->uID;
    dummySave->ragdollOnStart = save->ragdollOnStart;
  }
  if (auto* other = dummy->GetComponent<LimbsPartManager>()) {
    other->modelType = LimbsModelType::Dummy;
    // Without saved limbs the dummy gets the ones this robot wears now, so the robot must not be
    // cleared before this.
    other->LoadLimbsInUse(hasLimbs ? toList(limbs) : partIDs_inUse, toLives(lives));
    if (auto* animator = dummy->GetComponent<Animator>())
      if (animator->HasParameter("PoseType")) animator->SetInteger("PoseType", 0);
    // Left as Passive, the dummy takes the passive branch in its own delayed load, and
    // SetAsInitialized does the damage check and animator shut-off meant for lying bodies.
    other->modelType = LimbsModelType::Passive;
    other->SetAsInitalized(1);
  }
  // For a spent torso this destroys the weapons and marks the robot dead before the object itself
  // goes.
  ChecksForAItypes(toLives(lives));
  Destroy(gameObject());
  return true;
}

// Starts the routine registered as SetAsInitialized; the two names differ by one letter, so take
// care which one is called.
void LimbsPartManager::SetAsInitalized(float delay) { StartRoutine(routine::SetAsInitialized, delay); }

Routine LimbsPartManager::SetAsInitialized(float seconds) {
  co_await Wait(seconds);
  // From here on DropCurrentLimb records dropped limbs and saves. Only passive bodies go on to the
  // steps below.
  isInitialized = true;
  if (modelType != LimbsModelType::Passive) co_return;
  if (damageSys_) damageSys_->CheckAllForRedlineDamage();
  StartRoutine(routine::AnimatorOffDelay, 6.0f);
}

// Started six seconds after a passive body is initialized, about 8.3 seconds after Start, which
// leaves the animator time to take up the start pose before it stops.
Routine LimbsPartManager::AnimatorOffDelay(float seconds) {
  co_await Wait(seconds);
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(false);
}

// ---- player ----

void LimbsPartManager::CheckPlayerDetachedLimbs(const LifeList& lifeValues) {
  if (damageSys_) {
    if (lifeValues[0] != 0) damageSys_->AttachHeadCameraEffects();
    else damageSys_->DetachHeadCameraEffects();
  }
  // Exactly 0 in either leg slot counts as lost. The result goes to animation, controls, damage
  // system and life system alike, so that they agree on whether the player is prone.
  bool legLost = lifeValues[4] == 0 || lifeValues[5] == 0;
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->SetProneStateNoAnim(legLost);
  if (auto* controls = GetComponent<ZK_PlayerControls>()) controls->isProning = legLost;
  if (damageSys_) damageSys_->isImmobilized = legLost;
  if (auto* life = GetComponent<LifeSys>()) life->isProning = legLost;
}

void LimbsPartManager::ShowPlayerStatusMsg(int limbIndex, int lifeValue) {
  static const char* kPart[] = {"Head", "Body", "Left Arm", "Right Arm", "Left Leg", "Right Leg"};
  // Lives above 100 give no message. At 0 a left arm reads "<?> Missing Left Arm", but the torso
  // is never called missing and reads "<!> Body Damage Critical", as it would at 100.
  if (limbIndex < 0 || limbIndex >= kLimbSlots || lifeValue > 100) return;
  std::string text = lifeValue == 0 && limbIndex != 1 ? std::string("<?> Missing ") + kPart[limbIndex]
                                                      : std::string("<!> ") + kPart[limbIndex] + " Damage Critical";
  PlayGameTerminal::ConsoleText(text, GameDataScript::ConsoleDisplayType::SYSTEM);
}

// Empty slots are written too, as kNoLimb, so that position still gives the slot when the lists
// are read back.
void LimbsPartManager::SavePlayerLimbsData() {
  if (modelType != LimbsModelType::Player || !damageSys_) return;
  LifeList lives = damageSys_->GetLimbLifeValues();
  std::vector<int> lifeValues(lives.begin(), lives.end());
  GameDataScript::SavePlayerLife(lifeValues);
  GameDataScript::SavePlayerLimbs(std::vector<std::string>(partIDs_inUse.begin(), partIDs_inUse.end()));
  Log::Info("Player Body Saved");
}

// ---- taking limbs off ----

void LimbsPartManager::RemoveLimbData(int limbIndex) {
  // A slot without a model is left entirely as it is, its ID included. Otherwise the part is only
  // switched off, not destroyed, because it belongs to the body's set and can be worn again.
  if (limbIndex < 0 || limbIndex >= kLimbSlots || !parts_inUse[limbIndex]) return;
  parts_inUse[limbIndex]->SetActive(false);
  parts_inUse[limbIndex] = nullptr;
  partIDs_inUse[limbIndex] = kNoLimb;
}

// Turns a worn limb into a loose copy with the given life and empties the slot. The slot is
// emptied even when no copy can be made; the result is then null.
GameObject* LimbsPartManager::DropCurrentLimb(int limbIndex, int lifeValue) {
  if (limbIndex < 0 || limbIndex >= kLimbSlots) return nullptr;
  // The lost limb may have granted the running ability: end it before the row is rebuilt.
  if (modelType == LimbsModelType::Player)
    if (auto* powerUps = GetComponent<PlayerPowerUps>()) powerUps->StopActiveAbility();
  LimbsCollection* cat = catalogue();
  const std::string partID = partIDs_inUse[limbIndex];
  GameObject* limb = cat && partID != kNoLimb ? cat->GetLimbWithMeshCollider(partID) : nullptr;
  HumanoidDamageSys* d = damageSys_.get();
  if (limb && d) {
    // The copy comes from the catalogue, so the life the limb had left has to be written onto it.
    if (auto* hit = limb->GetComponent<A_HitCollissions>()) hit->lifeValue = lifeValue;
    limb->SetActive(true);
    if (auto* info = limb->GetComponent<ObjectTypeScript>()) info->IgnorePlayerLayerUntilKinematic();
    auto [upper, lower] = d->SlotColliders(limbIndex);
    // Arms fall from the lower collider if there is one, other limbs from the upper; without a
    // collider the body's own place is used.
    A_HitCollissions* at = (limbIndex == 2 || limbIndex == 3) && lower ? lower : upper;
    Transform& place = at ? at->transform() : transform();
    Quaternion rot = limbIndex <= 1 ? transform().rotation() : place.rotation();
    // Head and torso take the body's rotation, arms that of their collider. Legs are turned from
    // theirs: a collider at (10, 20, 30) gives (-170, -160, 120) for the left leg and (-170, -160,
    // -60) for the right.
    if (limbIndex >= 4) {
      Vector3 e = place.rotation().eulerAngles();
      rot = Quaternion::Euler(e + Vector3{-180, -180, limbIndex == 4 ? 90.0f : -90.0f});
    }
    limb->transform().SetPositionAndRotation(place.position(), rot);
    limb->transform().setLocalScale(d->GetLimbScale(limbIndex));
    if (auto* rb = limb->GetComponent<Rigidbody>()) {
      // Legs are pushed along the body's forward direction and the head gets a short upward kick;
      // arms and torso get no push.
      if (limbIndex >= 4) rb->AddForce(transform().forward() * 80);
      if (limbIndex == 0) rb->AddForce(Vector3{0, 3, 0}, ForceMode::Impulse);
    }
    if (limbIndex == 1)
      if (auto* info = limb->GetComponent<ObjectTypeScript>()) {
        // A loose torso keeps its body's save id, under which its entries are kept.
        if (modelType != LimbsModelType::Player)
          if (auto* save = GetComponent<BodyLimbSaveState>()) info->objectID = save->uID;
        if (lifeValue <= 0) {
          limb->AddComponent<DamagedFillColor>();
          // The test keeps the suffix from being added twice.
          if (info->objectName.find("Damaged") == std::string::npos) info->objectName += " (Damaged)";
        }
      }
  }
  abilityManager.RemoveLimbAbilityRef(limbIndex);
  RemoveLimbData(limbIndex);
  // Limbs dropped before start-up has finished are not recorded in the drops or saved.
  if (isInitialized) {
    auto* save = GetComponent<BodyLimbSaveState>();
    LimbDropsManager* drops = LimbsCollection::collection ? LimbsCollection::collection->GetComponent<LimbDropsManager>()
                                                          : nullptr;
    ObjectTypeScript* looseInfo = limb ? limb->GetComponent<ObjectTypeScript>() : nullptr;
    if (save && save->isActiveAndEnabled()) {
      if (drops && looseInfo) drops->AddToLimbDrops(looseInfo);
      // The loss of the torso is added to the drops like other limbs, but doesn't save the life
      // values here.
      if (limbIndex != 1) save->SaveLifeValues();
    } else if (!save && modelType == LimbsModelType::Player) {
      Log::Info(">>> Player Limb Saving");
      if (drops && looseInfo) drops->AddToLimbDrops(looseInfo);
      UpdateAbilityReferences();
    }
  }
  return limb;
}

// ---- attaching ----

bool LimbsPartManager::AttachSoloLimb(ObjectTypeScript* limb) {
  // Puts a loose limb into an empty slot and destroys the loose object. False means it was
  // refused, with the slots unchanged and the limb left in the world.
  HumanoidDamageSys* d = damageSys_.get();
  if (!limb || !d) return false;
  // The second word of the type string is the part ID.
  std::string type = limb->objectType;
  // For "Limb ID rest" the first cut leaves "ID rest" and the second leaves "ID". A string without
  // a space is used whole.
  size_t sp = type.find(' ');
  std::string partID = sp == std::string::npos ? type : type.substr(sp + 1);
  partID = partID.substr(0, partID.find(' '));
  int slot = LimbSlotOf(partID);
  if (slot < 0) return false;
  // A filled slot refuses the limb, a torso included: a worn torso is never swapped for a loose one.
  if (slot == 1 ? partIDs_inUse[1] != kNoLimb && !d->isTorsoDetached : !d->IsLimbDetached(slot)) return false;
  auto* hit = limb->GetComponent<A_HitCollissions>();
  limbToAttach_Ahit = hit;
  std::vector<Ref<GameObject>> eyes;
  // The shown model comes from this body's own sets, so a limb whose model the body doesn't have
  // can't be attached.
  GameObject* part = GetLimb(partID, &eyes);
  if (!part) return false;
  parts_inUse[slot] = part;
  partIDs_inUse[slot] = partID;
  part->SetActive(true);
  // The life the loose limb had left is carried over, not the catalogue's; without a collider
  // record neither life nor flags are set.
  if (hit) {
    d->RestoreLimbLife(partID, hit->lifeValue, hit->maxLifeValue);
    d->SetAllFlags(partID, *hit);
  }
  d->SetLimbScale(partID, {1, 1, 1});
  LimbData data = catalogue() ? catalogue()->GetLimbData(partID) : LimbData{};
  abilityManager.SetLimbAbilityRef(slot, data.limbAbilities);
  UpdateAbilityReferences();
  if (slot == 0) wakeHeadEyes(eyes);
  limb->remoteOutline = part;
  d->SetLimbObjectType(slot, limb);
  d->CheckForRedlineDamage(slot);
  // The pending pick-up is cleared because the limb it points to is destroyed next.
  limbPickUpCache = nullptr;
  limbToAttach_lifeValue = 0;
  limbToAttach_Ahit = nullptr;
  limbToAttach_partID.clear();
  Destroy(limb->gameObject());
  // Saved last, when slots and lives already include the new limb.
  if (auto* save = GetComponent<BodyLimbSaveState>()) {
    save->SaveBodyLifeAndPos();
    save->SaveLimbs(GetLimbsInUse());
  }
  return true;
}

void LimbsPartManager::ResetBodyForces(float delay, float duration) {
  if (auto* ragdoll = GetComponent<BasicRagdoll>()) ragdoll->ResetForces(delay, duration);
}

// ---- showing and hiding ----

void LimbsPartManager::HideCurrentLimbs() {
  // Only the models are hidden; IDs, lives and abilities stay, so ShowCurrentLimbs can undo it.
  for (auto& p : parts_inUse)
    if (p) p->SetActive(false);
}

void LimbsPartManager::ShowCurrentLimbs() {
  for (auto& p : parts_inUse)
    if (p) p->SetActive(true);
}

void LimbsPartManager::ShowCurrentLimb(bool show, int limbIndex) {
  if (GameObject* p = GetLimbInUse(limbIndex)) p->SetActive(show);
}

void LimbsPartManager::HideCurrentLimbs(float duration) {
  HideCurrentLimbs();
  StartRoutine(routine::ShowLimbsDelay, duration);
}

// Shows the limbs worn when the wait ends, which may differ from those that were hidden. The wait
// is in real time, so it also ends while game time stands still.
Routine LimbsPartManager::ShowLimbsDelay(float seconds) {
  co_await WaitRealtime(seconds);
  ShowCurrentLimbs();
}

// The order within charLimbParts matters: its first entry is the model a body wears when no limbs
// are saved or listed.
void LimbsPartManager::Fields(FieldVisitor& v) {
  v("charLimbParts", charLimbParts);
  v("modelType", modelType);
  v("passiveModels", passiveModels);
  v("passiveModelsScale", passiveModelsScale);
  v("passivePose", passivePose);
  v("isFemale", isFemale);
  v("isInitialized", isInitialized);
}

// The worn limbs are given out as one text, separate from the settings in Fields, because they
// change while the game runs.
void LimbsPartManager::RuntimeState(FieldVisitor& v) const {
  std::string worn = LimbListText(partIDs_inUse);
  v("partIDs_inUse", worn);
}

}  // namespace game
