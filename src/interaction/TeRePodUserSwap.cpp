// The player's pod user each frame: the HUD pod buttons follow the assigned
// pods, their taps and menu choices act on them, and a tap on a ready pod
// swaps the player's limbs with the pod body's.
#include "body/LimbsPartManager.h"
#include "interaction/InteractionLinks.h"
#include "interaction/TeRePodObject.h"
#include "interaction/TeRePodUser.h"
#include "interaction/TerePodActionButtons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/ik/PlayerIKMechanics.h"
#include "player/sound/PlayerSoundEffects.h"
#include "player/weapons/PlayerWeapons.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
// Runs the player's side of the pods: each frame it pushes pod state to the HUD buttons and reads
// back menu choices, taps and long presses. A tap on a ready pod starts a swap, which remembers
// the pod and slot, plays the clip and holds off further button handling for a short window. The
// clip then drives the rest by name: TerePodBodyFloat lifts the body and TerePodSwapBody exchanges
// the limbs. The waits and loops use real, unscaled time, so a changed time scale does not stretch
// them.
constexpr float kTransportWindow = 2;
constexpr float kLiftTime = 1.4f;
constexpr float kMovePause = 1.3f;
constexpr float kFootIKPause = 1.7f;
constexpr float kAirTimeReset = 1;
constexpr Color kRepairing{1, 0, 0, 1};
constexpr Color kIdle{0, 1, 0, 1};
}  // namespace

void TeRePodUser::Register(TypeBuilder<TeRePodUser>& t) {
  // These names are the link to the clip's events, so renaming one here means renaming it in the
  // clip as well.
  t.handler("TerePodBodyFloat", &TeRePodUser::TerePodBodyFloat);
  t.handler("TerePodSwapBody", &TeRePodUser::TerePodSwapBody);
}

std::string TeRePodUser::PodInfoText(const TeRePodObject& pod) {
  return pod.GetTorsoModel() + "\n" + pod.GetTerepadStatus(false);
}

void TeRePodUser::UpdatePodButtonInfo(int buttonIndex, float delay) {
  if (!isPlayer_) return;
  StartRoutine(UpdateInfoAfter(buttonIndex, delay));
}

// The pod is looked up after the wait, so a slot emptied in the meantime writes no text.
Routine TeRePodUser::UpdateInfoAfter(int slot, float seconds) {
  co_await WaitRealtime(seconds);
  UpdatePodButtonInfo(slot);
}

void TeRePodUser::UpdatePodButtonInfo(int buttonIndex) {
  TeRePodObject* pod = PodAt(buttonIndex);
  OSD_toggleButtons* hud = isPlayer_ ? interactionhud::Hud() : nullptr;
  if (pod && hud) hud->TerePodStoreInfoText(buttonIndex, PodInfoText(*pod));
}

void TeRePodUser::Update() {
  if (!isPlayer_ || !playerControls) return;
  OSD_toggleButtons* hud = interactionhud::Hud();
  if (!hud) return;
  // Returning here keeps taps from being read during the window, so a second swap cannot start
  // from a button while isTransporting is set.
  if (isTransporting) {
    hud->TerePodButtonSetReadyToTransport(currentPodIndex, false, true);
    return;
  }
  for (int i = 0; i < kSlots; ++i) {
    TeRePodObject* pod = PodAt(i);
    if (!pod) continue;
    if (pod->isRepairing)
      hud->TerePodButtonSetText(i, pod->GetBodyLifePercentageString("00") + "%", kRepairing);
    else
      hud->TerePodButtonSetText(i, "POD" + std::to_string(i + 1), kIdle);
    hud->TerePodButtonSetReadyToTransport(i, pod->isReadyForTransport, true);
    hud->TerePodShowSetOutOfRange(i, pod->isOutOfRange);
    currentPodIndex = i;

    std::string action;
    if (hud->TerePodSubActionButtonRelase(i, action)) {
      if (action == TerePodActionButtons::kRemoveAction) {
        pod->RemoveAssignment(this);
        // Ends this slot's turn for the frame, so the button release is not also taken as a tap on
        // the pod just removed.
        continue;
      }
      if (action == TerePodActionButtons::kInfoAction) hud->TerePodShowSubActionInfoText(i, PodInfoText(*pod));
    }
    if (hud->TerePodButtonJustReleased(i)) {
      if (pod->isReadyForTransport) {
        startSwap(i, *pod);
        // Leaves the whole update, since the slots after this one must not react to input once a
        // swap has begun.
        return;
      }
      Log::Info("Show Terepod Info");
      hud->TerePodShowSubActionsWithInfo(i, PodInfoText(*pod));
    } else if (hud->TerePodButtonLongPressed(i)) {
      hud->TerePodShowSubActionInfoText(i, PodInfoText(*pod));
    }
  }
}

void TeRePodUser::startSwap(int slot, TeRePodObject& pod) {
  isTransporting = true;
  currentPodIndex = slot;
  // The clip's events come later, maybe after the window: they act on this pod.
  swapPod_ = &pod;
  // Kept apart from currentPodIndex, which Update moves on once the window ends. With pods in
  // slots 0 and 2 and a swap from slot 0, currentPodIndex becomes 2 while swapSlot_ stays 0 for
  // the final text refresh.
  swapSlot_ = slot;
  PlaySwitchBodyAnimation(pod.podType);
}

void TeRePodUser::PlaySwitchBodyAnimation(int animType) {
  ZK_PlayerControls* controls = playerControls.get();
  if (controls && controls->isCarryObject) neighbour::Call(gameObject(), "UnparentCarryObject", Value(false));
  // Stays set until LiftBody finishes, which happens only after the clip has called
  // TerePodBodyFloat.
  if (controls) controls->isBodyLiftUp = true;
  if (auto* weapons = GetComponent<PlayerWeapons>()) {
    weapons->DropGunHandWeapon();
    weapons->DropKnifeHandWeapon();
  }
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->PlayTerePodBodySwap(animType);
  if (auto* ik = GetComponent<PlayerIKMechanics>()) ik->ResetRootTargetYPos();
  // An older window still waiting would clear isTransporting too early for the new swap, so it is
  // stopped first.
  StopRoutine(transportWindow_);
  transportWindow_ = StartRoutine(TransportWindow(kTransportWindow));
}

Routine TeRePodUser::TransportWindow(float seconds) {
  co_await WaitRealtime(seconds);
  isTransporting = false;
}

void TeRePodUser::TerePodBodyFloat() {
  TeRePodObject* pod = swapPod_.get();
  if (!pod) return;  // no swap of ours is running
  if (ZK_PlayerControls* controls = playerControls.get()) controls->PauseCharacterMove(kMovePause);
  if (OSD_toggleButtons* hud = interactionhud::Hud()) hud->PauseMovementSec(kMovePause);
  pod->ShowUserBeamUp(&transform());
  if (auto* ik = GetComponent<PlayerIKMechanics>()) ik->PauseFootIK(kFootIKPause);
  StartRoutine(LiftBody(kLiftTime));
  StartRoutine(ResetRootTargetFor(kFootIKPause));
  StartRoutine(ResetAirTimeAfter(kAirTimeReset));
}

// Asks the mover for one unit of height per unscaled second, so the 1.4 second lift adds up to
// about 1.4 units, a little more if the last frame overshoots.
Routine TeRePodUser::LiftBody(float seconds) {
  for (float t = 0; t < seconds; t += Time::unscaledDeltaTime()) {
    if (auto* mover = GetComponent<CharacterMover>()) mover->Move({0, Time::unscaledDeltaTime(), 0});
    co_await NextFrame();
  }
  if (ZK_PlayerControls* controls = playerControls.get()) controls->isBodyLiftUp = false;
}

// Repeats the reset each frame for the same 1.7 seconds that TerePodBodyFloat asks the foot IK to
// pause.
Routine TeRePodUser::ResetRootTargetFor(float seconds) {
  for (float t = 0; t < seconds; t += Time::unscaledDeltaTime()) {
    if (auto* ik = GetComponent<PlayerIKMechanics>()) ik->ResetRootTargetYPos();
    co_await NextFrame();
  }
}

Routine TeRePodUser::ResetAirTimeAfter(float seconds) {
  co_await WaitRealtime(seconds);
  if (auto* ground = GetComponent<GroundSlopeDetection>()) ground->ResetAirTime(0);
}

void TeRePodUser::TerePodSwapBody() {
  TeRePodObject* pod = swapPod_.get();
  const int slot = swapSlot_;
  // Cleared before the exchange, so a repeated clip event finds no pod and cannot swap the limbs
  // back. The local copies carry the pod and slot through the rest of the method.
  swapPod_ = nullptr;
  swapSlot_ = -1;
  if (!pod) return;
  pod->SwitchBody(GetComponent<LimbsPartManager>());
  if (CameraPPManager* hub = CameraPPManager::OnPlayer(gameObject())) hub->TransferTorsoEffects();
  if (auto* sounds = GetComponent<PlayerSoundEffects>()) sounds->PlayTorsoRevive();
  if (auto* ground = GetComponent<GroundSlopeDetection>()) ground->ResetAirTime(0);
  // Refreshes the text at once, after SwitchBody, so it is built from the pod's state following
  // the exchange.
  UpdatePodButtonInfo(slot);
}

}  // namespace game
