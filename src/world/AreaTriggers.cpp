#include "world/AreaTriggers.h"

#include <string>

#include "body/A_HitCollissions.h"
#include "enemies/AI_MainControl.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "world/DayNightCycle.h"

namespace game {

HC_REGISTER_COMPONENT(AreaTrigger)
HC_REGISTER_COMPONENT(IndoorEnvironment)
HC_REGISTER_COMPONENT(OutdoorEnableTriggers)
HC_REGISTER_COMPONENT(OutsideObjectsDisabler)
HC_REGISTER_COMPONENT(EnvironmentParticles)

namespace {
constexpr float kRobotsOffDelay = 6;   // scaled seconds after start
constexpr float kInsideCheckDelay = 7;  // real seconds after start
constexpr float kColliderDelay = 5;     // real seconds after start
constexpr float kRobotSleepDelay = 20;  // real seconds after the player left

void SetAllActive(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
  for (const auto& o : objects)
    if (o) o->SetActive(active);
}

// The robot's brain and animation driver take these by handler name, so a robot
// built without them is simply left as it is.
void SendToRobot(AI_MainControl& robot, const std::string& handler, const platform::Value& arg = {}) {
  robot.gameObject().SendMessage(handler, arg, platform::SendMessageOptions::DontRequireReceiver);
}
}  // namespace

// --- shared area volume ---------------------------------------------------------

bool AreaTrigger::IsPlayerTorso(platform::Collider& other) {
  auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit || other.gameObject().name().find("ColliderTorso") == std::string::npos) return false;
  platform::Transform* root = hit->GetRootBodyObject();
  return root && IsPlayerBody(root->gameObject());
}

void AreaTrigger::Start() {
  SetAreaActive(false);
  // Off until the physics has settled, so a player who starts inside enters anew.
  if (auto* own = GetComponent<platform::Collider>()) own->setEnabled(false);
  StartRoutine(RobotsOffDelay(kRobotsOffDelay));
  StartRoutine(PlayerInsideCheck(kInsideCheckDelay));
  StartRoutine(ColliderEnableDelay(kColliderDelay));
}

platform::Routine AreaTrigger::RobotsOffDelay(float delay) {
  co_await platform::Wait(delay);
  if (!isPlayerIn) SwitchRobots(false);
}

platform::Routine AreaTrigger::PlayerInsideCheck(float delay) {
  co_await platform::WaitRealtime(delay);
  if (!isPlayerIn) co_return;
  SetAreaActive(true);
  SwitchRobots(true);
}

platform::Routine AreaTrigger::ColliderEnableDelay(float delay) {
  co_await platform::WaitRealtime(delay);
  if (auto* own = GetComponent<platform::Collider>()) own->setEnabled(true);
}

void AreaTrigger::OnTriggerEnter(platform::Collider& other) {
  if (isPlayerIn || !IsPlayerTorso(other)) return;
  PlayerEntered();
  SetAreaActive(true);
  SwitchRobots(true);
  isPlayerIn = true;
}

void AreaTrigger::OnTriggerExit(platform::Collider& other) {
  if (!isPlayerIn || !IsPlayerTorso(other)) return;
  isPlayerIn = false;
  PlayerLeft();
  SetAreaActive(false);
  ResetRobots();
}

// A robot that joined combat before it is put to sleep would stay counted, and
// every save would be refused: it goes back to idle (out of combat) first.
void AreaTrigger::SwitchRobots(bool active) {
  for (const auto& robot : aiRobots) {
    if (!robot) continue;
    platform::GameObject& body = robot->gameObject();
    platform::Tween::Cancel(body);
    if (WakesNeutralSenses() || !body.CompareTag(tag::NeutralTag)) SendToRobot(*robot, "EnableSensingAbility", true);
    if (!active && body.activeInHierarchy()) SendToRobot(*robot, "ResetFlagsToIdle");
    body.SetActive(active);
  }
}

void AreaTrigger::ResetRobots() {
  for (const auto& robot : aiRobots) {
    if (!robot || !robot->gameObject().activeInHierarchy()) continue;
    SendToRobot(*robot, "EnableSensingAbility", false);
    SendToRobot(*robot, "ResetFlagsToIdle");
    platform::Ref<platform::GameObject> body(&robot->gameObject());
    platform::Tween::Value(*body, 0, 1, kRobotSleepDelay).setIgnoreTimeScale(true).setOnComplete([body] {
      if (body) body->SetActive(false);
    });
  }
}

// --- building ------------------------------------------------------------------------

void IndoorEnvironment::Fields(platform::FieldVisitor& v) {
  v("indoorLights", indoorLights);
  v("isPitchBlack", isPitchBlack);
  v("aiRobots", aiRobots);
  v("childOBjects", childOBjects);
  v("isPlayerIn", isPlayerIn);
}

void IndoorEnvironment::SetAreaActive(bool active) {
  SetAllActive(indoorLights, active);
  SetAllActive(childOBjects, active);
}

void IndoorEnvironment::PlayerEntered() {
  if (DayNightCycle* cycle = DayNightCycle::instance.get()) {
    cycle->isIndoors = true;
    cycle->isPitchBlack = isPitchBlack;
  }
}

void IndoorEnvironment::PlayerLeft() {
  if (DayNightCycle* cycle = DayNightCycle::instance.get()) {
    cycle->isPitchBlack = false;
    cycle->isIndoors = false;
  }
}

// Refreshed every frame, so leaving an overlapping building does not clear the
// flags while the player is still inside this one.
void IndoorEnvironment::LateUpdate() {
  if (isPlayerIn) PlayerEntered();
}

// --- outdoor zone ------------------------------------------------------------------

void OutdoorEnableTriggers::Fields(platform::FieldVisitor& v) {
  v("aiRobots", aiRobots);
  v("areaObjects", areaObjects);
  v("isPlayerIn", isPlayerIn);
}

void OutdoorEnableTriggers::SetAreaActive(bool active) { SetAllActive(areaObjects, active); }

// --- vehicle interior -------------------------------------------------------------------

void OutsideObjectsDisabler::Fields(platform::FieldVisitor& v) {
  v("outsideColliders", outsideColliders);
  v("outsideObjects", outsideObjects);
}

bool OutsideObjectsDisabler::IsPlayerTorso(platform::Collider& other) {
  return IsPlayerBody(other.gameObject()) &&
         other.gameObject().name().find("ColliderTorso") != std::string::npos;
}

void OutsideObjectsDisabler::OnTriggerEnter(platform::Collider& other) {
  if (IsPlayerTorso(other)) EnableColliders(false);
}

void OutsideObjectsDisabler::OnTriggerExit(platform::Collider& other) {
  if (IsPlayerTorso(other)) EnableColliders(true);
}

void OutsideObjectsDisabler::EnableColliders(bool enable) {
  platform::Log::Info(std::string("Enable Outside Colliders ") + (enable ? "True" : "False"));
  for (const auto& c : outsideColliders)
    if (c) c->gameObject().SetActive(enable);
  SetAllActive(outsideObjects, enable);
}

}  // namespace game
