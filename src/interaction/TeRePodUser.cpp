// Pod slots of a body, the player's saved pod list and the scene's pod catalogue.
#include "interaction/TeRePodUser.h"

#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/InteractionLinks.h"
#include "interaction/LargeObjectSaveState.h"
#include "interaction/TeRePodObject.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Keeps up to four pods in numbered slots for a body and, on the player, writes the slots out as
// one comma-separated list of saver ids after each assign or remove call. Awake decides whether
// the body is the player's, and the HUD calls, the saving and the delayed load in Start depend on
// that flag. On load, the ids are turned back into pods through the scene catalogue, which
// publishes itself in a static reference when it wakes.
HC_REGISTER_COMPONENT(TeRePodUser)
HC_REGISTER_COMPONENT(TerePodCollection)

namespace {
// An empty result means the pod has no saver, so it can be neither written to the list nor found
// by id.
std::string saverUID(const TeRePodObject& pod) {
  auto* saver = pod.GetComponent<LargeObjectSaveState>();
  return saver ? saver->UID : "";
}
}  // namespace

void TeRePodUser::Awake() {
  isPlayer_ = gameObject().tag() == tag::Player && gameObject().layer() == layer::PlayerBody;
  if (isPlayer_) {
    bodyUID = "Player";
    podUserName = GameDataScript::sudoUser;
    playerControls = GetComponent<ZK_PlayerControls>();
  } else {
    auto* save = GetComponent<BodyLimbSaveState>();
    bodyUID = save ? save->uID : "";
    podUserName = "RobotAI" + bodyUID;
  }
}

void TeRePodUser::Start() {
  if (isPlayer_) InitializeSavedData(1);
}

void TeRePodUser::InitializeSavedData(float delay) { StartRoutine(LoadSavedPods(delay)); }

Routine TeRePodUser::LoadSavedPods(float seconds) {
  co_await WaitRealtime(seconds);
  TerePodCollection* pods = TerePodCollection::collection.get();
  if (!pods) co_return;
  // The split list is a separate vector, so a save made while pods are being assigned cannot
  // disturb this loop. "None" entries and ids missing from the catalogue give null and are
  // skipped.
  for (const std::string& entry : GetSavedAssignedPods())
    if (TeRePodObject* pod = pods->GetTerePod(entry)) pod->AssignPod(this);
}

TeRePodObject* TeRePodUser::PodAt(int slot) const {
  if (slot < 0 || slot >= kSlots) return nullptr;
  return terePods[slot].get();
}

bool TeRePodUser::AssignPod(TeRePodObject* pod, std::string& podName) {
  podName = "None";
  // A pod already held keeps its slot: a list naming it twice must not take two.
  for (int i = 0; i < kSlots && pod; ++i)
    if (terePods[i].get() == pod) {
      podName = bodyUID + "_POD" + std::to_string(i + 1);
      return true;
    }
  bool found = false;
  int passed = 0;
  for (int i = 0; i < kSlots && pod; ++i) {
    // With slots 0 and 1 taken, the pod goes into slot 2, its name ends in "_POD3", and passed is
    // 2, so the help text stays off; it shows only when slot 0 was free.
    if (terePods[i]) {
      ++passed;
      continue;
    }
    isTransporting = false;
    terePods[i] = pod;
    podName = bodyUID + "_POD" + std::to_string(i + 1);
    if (OSD_toggleButtons* hud = isPlayer_ ? interactionhud::Hud() : nullptr) {
      hud->TerePodButtonSetAsAssigned(i, true);
      if (passed == 0) hud->ShowHelpTextTerePod();
    }
    UpdatePodButtonInfo(i, 1);
    found = true;
    break;
  }
  // Reached with a full set or a null pod too: the list is then rewritten from unchanged slots and
  // the result is false with "None".
  SaveAssignedPods();
  return found;
}

bool TeRePodUser::RemovePod(TeRePodObject* pod) {
  bool found = false;
  for (int i = 0; i < kSlots && pod; ++i) {
    if (terePods[i].get() != pod) continue;
    // The other pods are not moved up, so each keeps its slot number and HUD button.
    terePods[i] = nullptr;
    isTransporting = false;
    if (OSD_toggleButtons* hud = isPlayer_ ? interactionhud::Hud() : nullptr) hud->TerePodButtonSetAsAssigned(i, false);
    found = true;
    break;
  }
  SaveAssignedPods();
  return found;
}

void TeRePodUser::SaveAssignedPods() {
  // Only the player's assignments are kept in the save store.
  if (!isPlayer_) return;
  std::string list;
  for (auto& pod : terePods) {
    std::string uid = pod ? saverUID(*pod) : "";
    // One pod with id "A" in slot 1 gives "None,A,None,None" once the last comma is trimmed.
    list += (uid.empty() ? std::string("None") : uid) + ",";
  }
  while (!list.empty() && list.back() == ',') list.pop_back();
  GameDataScript::SavePlayerTerePods(list);
}

std::vector<std::string> TeRePodUser::GetSavedAssignedPods() const {
  return base::Split(GameDataScript::GetPlayerTerePods(), ',');
}

void TeRePodUser::RuntimeState(FieldVisitor& v) const {
  std::string uid = bodyUID;
  bool transporting = isTransporting;
  v("bodyUID", uid);
  v("isTransporting", transporting);
}

void TerePodCollection::Awake() { collection = this; }

TeRePodObject* TerePodCollection::GetTerePod(const std::string& podUID) const {
  // "None" is the empty-slot mark written by SaveAssignedPods, not an id to search for.
  if (podUID.empty() || podUID == "None") return nullptr;
  for (auto& pod : terePods)
    if (pod && saverUID(*pod) == podUID) return pod.get();
  return nullptr;
}

void TerePodCollection::Fields(FieldVisitor& v) { v("terePods", terePods); }

}  // namespace game
