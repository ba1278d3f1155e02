// The game scene's bootstrap: reloads the save when the boot scene did not
// run or the scene is restarting, starts the play-time clock and signs in.
#pragma once
#include "platform/core/Component.h"

namespace game {

class A_CloudSystem : public platform::Component {
  HC_COMPONENT(A_CloudSystem, platform::Component)
 public:
  void Awake() override;
  void Start() override;
  void GameServicesLogIn();
  void AltCloudLogIn() {}
  void AltStoreLogIn() {}
  static void Register(platform::TypeBuilder<A_CloudSystem>& t);
};

}  // namespace game
