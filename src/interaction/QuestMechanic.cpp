/*
 * Runs level goals: LateUpdate feeds Check, which after an initial 3 s hold polls the goals every
 * frame and starts a delayed routine for each one newly reached. Once the number of reached goals
 * equals the list size, the quest switches its own objects and disables itself, which ends the
 * polling.
 */
#include "interaction/QuestMechanic.h"

#include "body/A_HitCollissions.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(QuestMechanic)

namespace {
void setAll(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (auto& o : objects)
    if (o) o->SetActive(active);
}
}  // namespace

bool GameMechanic::CheckMechanicUpdate() {
  if (mechanicIsDone) return true;
  // With nothing to monitor, a goal counts as reached only if its flag is already set.
  if (livesToMonitor.empty()) return false;
  // A hit collider whose object is gone reads as destroyed.
  for (auto& hit : livesToMonitor)
    if (hit && hit->lifeValue != 0) return false;
  mechanicIsDone = true;
  return true;
}

void GameMechanic::Fields(FieldVisitor& v) {
  v("livesToMonitor", livesToMonitor);
  v("disableOnDeath", disableOnDeath);
  v("activateOnDeath", activateOnDeath);
  v("mechanicIsDone", mechanicIsDone);
}

void QuestMechanic::LateUpdate() { Check(Time::deltaTime()); }

void QuestMechanic::Check(float dt) {
  updateTimer += dt;
  if (updateTimer < 3) return;
  size_t reached = 0;
  for (size_t i = 0; i < mechanics.size(); ++i) {
    // Read before the check latches the flag, so a goal starts its routine once and one already
    // done starts none.
    bool wasDone = mechanics[i].mechanicIsDone;
    if (!mechanics[i].CheckMechanicUpdate()) continue;
    ++reached;
    if (!wasDone) StartRoutine(ActivateOnDeathDelay(i, 2));
  }
  if (reached != mechanics.size()) return;
  setAll(objectsToShow, true);
  setAll(objectsToHide, false);
  setEnabled(false);
}

Routine QuestMechanic::ActivateOnDeathDelay(size_t goal, float delay) {
  co_await Wait(delay);
  // The index is tested again after each wait, since the list can change in between.
  if (goal < mechanics.size()) setAll(mechanics[goal].disableOnDeath, false);
  co_await Wait(delay + 2);
  if (goal < mechanics.size()) setAll(mechanics[goal].activateOnDeath, true);
}

void QuestMechanic::Fields(FieldVisitor& v) {
  v("mechanics", mechanics);
  v("objectsToShow", objectsToShow);
  v("objectsToHide", objectsToHide);
}

}  // namespace game
