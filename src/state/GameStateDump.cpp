/*
 * Hands the static flags and counters of two state classes to a FieldVisitor, one named struct for
 * each class. Values are first copied into locals, so nothing the visitor does to its arguments
 * reaches the live state.
 */
#include "state/GameStateDump.h"

#include "platform/core/Fields.h"
#include "state/GameDataScript.h"
#include "state/ZK_GameData.h"

namespace game {

void DumpStaticState(platform::FieldVisitor& v) {
  v.visitStruct("GameDataScript", [](platform::FieldVisitor& s) {
    using G = GameDataScript;
    bool paused = G::isGamePaused, saving = G::isSaving, reloading = G::isReloading,
         deleting = G::isDeletingAllData, immunitiesOff = G::disableSPbulletImmunities;
    // The collision type is cast to int so that it is visited as a plain number, like the two
    // counters beside it.
    int boss = G::bossCombatMode, combat = G::inCombatCount, collision = static_cast<int>(G::activeCollisionType);
    std::string user = G::sudoUser;
    s("isGamePaused", paused);
    s("isSaving", saving);
    s("isReloading", reloading);
    s("isDeletingAllData", deleting);
    s("disableSPbulletImmunities", immunitiesOff);
    s("bossCombatMode", boss);
    s("inCombatCount", combat);
    s("activeCollisionType", collision);
    s("sudoUser", user);
  });
  v.visitStruct("ZK_GameData", [](platform::FieldVisitor& s) {
    bool sound = ZK_GameData::isSoundOn, music = ZK_GameData::isMusicOn;
    s("isSoundOn", sound);
    s("isMusicOn", music);
  });
}

}  // namespace game
