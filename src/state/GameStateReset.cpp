/*
 * Returns static state to its starting values, through a class's own reset function where one is
 * called here and by direct assignment otherwise.
 */
#include "state/GameStateReset.h"

#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/SaveDataInit.h"
#include "state/ZK_GameData.h"
#include "terminal/MobileAdsWrapper.h"
#include "terminal/PlayGameTerminal.h"

namespace game {

void ResetGameState() {
  GameDataScript::ResetAllState();
  GameFileManager::ResetInstance();
  SaveDataInit::hasInit = false;
  SaveDataInit::savedConsoleText.clear();
  PlayGameTerminal::sharedConsoleString.clear();
  MobileAdsWrapper::ResetStaticState();
  // Sound and music start switched on, so their reset value is true.
  ZK_GameData::isSoundOn = ZK_GameData::isMusicOn = true;
}

}  // namespace game
