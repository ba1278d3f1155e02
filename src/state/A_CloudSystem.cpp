#include "state/A_CloudSystem.h"

#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/SaveDataInit.h"

namespace game {

HC_REGISTER_COMPONENT(A_CloudSystem)

// Its load must come before any other component of the scene reads the store.
void A_CloudSystem::Register(platform::TypeBuilder<A_CloudSystem>& t) { t.order(-1000); }

void A_CloudSystem::Awake() {
  if (!SaveDataInit::hasInit || GameDataScript::isReloading) GameDataScript::LoadGameData();
}

void A_CloudSystem::Start() {
  GameDataScript::InitialilzeGameSession();
  GameServicesLogIn();
}

void A_CloudSystem::GameServicesLogIn() { GameFileManager::Instance().Authenticate(); }

}  // namespace game
