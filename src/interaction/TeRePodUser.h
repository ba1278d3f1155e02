// The pods a robot body has assigned to it (four slots), and on the player the
// saved list of those pods ("PlayerTerePods"). TerePodCollection is the scene's
// catalogue through which saved pod ids become pods again.
#pragma once
#include <array>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace game {

class TeRePodObject;
class ZK_PlayerControls;

class TeRePodUser : public platform::Component {
  HC_COMPONENT(TeRePodUser, platform::Component)
  static constexpr int kSlots = 4;

  std::string podUserName = "PodUser";
  std::array<platform::Ref<TeRePodObject>, kSlots> terePods;
  std::string bodyUID;
  platform::Ref<ZK_PlayerControls> playerControls;  // the player's only
  bool isTransporting = false;
  int currentPodIndex = 0;

  // The first free slot takes the pod; false (and "None") when all four are taken.
  bool AssignPod(TeRePodObject* pod, std::string& podName);
  bool RemovePod(TeRePodObject* pod);
  void InitializeSavedData(float delay);
  void SaveAssignedPods();
  std::vector<std::string> GetSavedAssignedPods() const;
  bool IsTransporting() const { return isTransporting; }
  bool IsPlayerUser() const { return isPlayer_; }
  // The slot's pod, null when empty or gone.
  TeRePodObject* PodAt(int slot) const;
  // The pod's torso model and its menu status, as the HUD's pod menu shows them.
  static std::string PodInfoText(const TeRePodObject& pod);
  void UpdatePodButtonInfo(int buttonIndex, float delay);
  void UpdatePodButtonInfo(int buttonIndex);

  // The body swap: started by a tap on a ready pod's button; the two steps
  // after it are the swap clip's events.
  void PlaySwitchBodyAnimation(int animType);
  void TerePodBodyFloat();
  void TerePodSwapBody();
  // The pod the running swap was started with (it holds for the whole swap).
  TeRePodObject* SwapPod() const { return swapPod_.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<TeRePodUser>& t);

  platform::Routine LoadSavedPods(float seconds);

 private:
  void startSwap(int slot, TeRePodObject& pod);
  platform::Routine TransportWindow(float seconds);
  platform::Routine LiftBody(float seconds);
  platform::Routine ResetRootTargetFor(float seconds);
  platform::Routine ResetAirTimeAfter(float seconds);
  platform::Routine UpdateInfoAfter(int slot, float seconds);
  bool isPlayer_ = false;
  platform::Ref<TeRePodObject> swapPod_;
  int swapSlot_ = -1;
  platform::RoutineHandle transportWindow_{};
};

class TerePodCollection : public platform::Component {
  HC_COMPONENT(TerePodCollection, platform::Component)
  std::vector<platform::Ref<TeRePodObject>> terePods;
  static inline platform::Ref<TerePodCollection> collection;

  // The first pod whose large-object saver carries the id, or null.
  TeRePodObject* GetTerePod(const std::string& podUID) const;
  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
