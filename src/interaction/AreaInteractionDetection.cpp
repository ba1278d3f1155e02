// The player's front trigger: vault obstacles and the stealth kill offer.
#include "interaction/AreaInteractionDetection.h"

#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/InteractionLinks.h"
#include "player/PlayerNeighbours.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;
namespace hud = interactionhud;

HC_REGISTER_COMPONENT(AreaInteractionDetection)

BoxCollider* AreaInteractionDetection::box() const { return GetComponent<BoxCollider>(); }

bool AreaInteractionDetection::carrying() const { return playerControls && playerControls->isCarryObject; }

void AreaInteractionDetection::Start() {
  // The player's components are looked up on the parent, or on this object if it has none; links
  // that are already set are kept.
  GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : &gameObject();
  if (!playerControls) playerControls = parent->GetComponent<ZK_PlayerControls>();
  if (!playerAnims) playerAnims = parent->GetComponent<A_PlayerAnimations>();
  if (!limbManager) limbManager = parent->GetComponent<LimbsPartManager>();
  if (!playerMelee) playerMelee = neighbour::Find(parent, "PlayerMeleeAttacks");
  if (!playerWeapons) playerWeapons = parent->GetComponent<PlayerWeapons>();
  StartRoutine(StartDelay(1));
}

// Tick and OnTriggerStay return early while initializing is set. The closing reset then puts
// marker, offer and sensor into their idle state before detection begins.
Routine AreaInteractionDetection::StartDelay(float seconds) {
  initializing = true;
  co_await Wait(seconds);
  initializing = false;
  ResetDetections();
}

void AreaInteractionDetection::EnableObjInteraction(bool enable) {
  ObjectInteraction* sensor = objInteractions.get();
  if (!sensor) return;
  sensor->setEnabled(enable);
  sensor->EnableCollider(enable);
  if (enable) sensor->ResetCollider();
}

// Undoes together what an offer sets together: marker, kill type, melee target and the disabled
// sensor. It also runs when no offer stands, so it must not assume one.
void AreaInteractionDetection::ResetDetections() {
  hud::HideMarker();
  hud::ShowMarkerSelectionButtons(false);
  stealthKillOffered_ = false;
  if (playerAnims) {
    playerAnims->SetStealthKillType(0);
    playerAnims->SetJumpObstacle(false);
  }
  neighbour::SetRef(playerMelee.get(), "stealthKillTarget", nullptr);
  EnableObjInteraction(true);
}

void AreaInteractionDetection::LateUpdate() { Tick(Time::deltaTime()); }

void AreaInteractionDetection::Tick(float dt) {
  if (initializing) return;
  // Limits the work to about ten passes a second. With frames of 0.03 s the timer reaches 0.12 on
  // the fourth frame and restarts from 0, dropping the excess.
  updateTimer += dt;
  if (updateTimer < 0.1f) return;
  updateTimer = 0;
  BoxCollider* b = box();
  if (!b) return;
  bool busy = playerControls && (playerControls->isAiming || playerControls->isDriving || playerControls->isCarryObject);
  if (!busy) {
    if (!b->enabled()) b->setEnabled(true);
    bool prone = playerControls && playerControls->isProning;
    // Prone moves the box 0.3 further along its local z, from 0.7 to 1; it is set on each idle
    // pass, so a change of stance shows within one interval.
    b->setCenter(Vector3{0, 1, prone ? 1.0f : 0.7f});
  } else if (b->enabled()) {
    // Acts only on the change from enabled to disabled, so a long aim or drive does not repeat the
    // reset on later passes.
    b->setEnabled(false);
    ResetDetections();
  }
}

// Straight ahead of the target is 0 degrees and directly behind it is 180. At equal height, a
// trigger 1 behind and 1 to the side stands at 135 and passes; 1 behind and 2 to the side is about
// 117 and fails.
bool AreaInteractionDetection::IsPlayerAtTheBack(const Transform& target) const {
  Vector3 toTrigger = transform().position() - target.position();
  Vector3 forward = target.forward();
  float lengths = toTrigger.magnitude() * forward.magnitude();
  // With no distance between the two there is no angle to measure, and the division below would
  // fail.
  if (lengths < 1e-15f) return false;
  float cosine = Vector3::Dot(toTrigger, forward) / lengths;
  // Rounding can carry the cosine slightly past 1 or -1, where acos returns NaN, hence the clamp.
  // The small allowance in the comparison lets an angle of exactly 130 pass despite rounding.
  float degrees = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
  return degrees >= 130 - 1e-3f;
}

bool AreaInteractionDetection::SetStealthKill(GameObject& torso) {
  // The torso's own body, not the scene root: robots placed inside an area
  // object would otherwise be judged by the area's facing.
  auto* part = torso.GetComponent<A_HitCollissions>();
  Transform* body = part ? part->GetRootBodyObject() : nullptr;
  Transform& robot = body ? *body : torso.transform().root();
  // Tested before anything is shown or stored, so a false result leaves marker, animation and
  // melee target untouched.
  if (!IsPlayerAtTheBack(robot)) return false;
  auto* r = torso.GetComponent<Renderer>();
  hud::ShowMarker("Take Core", r ? r->bounds().center : torso.transform().position(), true);
  hud::HideActionButtons();
  if (playerAnims) playerAnims->SetStealthKillType(1);
  neighbour::SetRef(playerMelee.get(), "stealthKillTarget", &robot.gameObject());
  stealthKillOffered_ = true;
  return true;
}

// Works on the stay event rather than on entry, so a player already inside who moves round behind
// a robot still gets the offer.
void AreaInteractionDetection::OnTriggerStay(Collider& other) {
  if ((playerControls && playerControls->isPButtonActive) || carrying() || initializing) return;
  GameObject& go = other.gameObject();
  if (go.tag() == tag::JumpObstacle) {
    if (playerAnims) playerAnims->SetJumpObstacle(true);
    return;
  }
  // OnTriggerExit uses the same layer and name test, so a torso leaving the box withdraws the
  // offer and other limbs do not.
  if (go.layer() != layer::RobotBody || go.name() != "ColliderTorso") return;
  if (go.transform().root().gameObject().tag() == tag::Player) return;  // an ally
  auto* hit = go.GetComponent<A_HitCollissions>();
  Transform* root = hit ? hit->GetRootBodyObject() : nullptr;
  auto* life = root ? root->gameObject().GetComponent<LifeSys>() : nullptr;
  OSD_toggleButtons* screen = hud::Hud();
  if (screen && screen->isAiming) return;
  bool heavy = playerWeapons && playerWeapons->isHeavyWeapon;
  // A body without LifeSys can still be offered, while a torso without a hit part cannot.
  if (heavy || !hit || (life && life->isDead) || hit->sp_graphennium) return;
  if (!SetStealthKill(go)) return;
  if (limbManager) limbManager->limbPickUpCache = go.GetComponent<ObjectTypeScript>();
  // Reached only once the offer stands; a failed facing test leaves normal interaction running.
  EnableObjInteraction(false);
}

void AreaInteractionDetection::OnTriggerExit(Collider& other) {
  // While something is carried, the clean-up falls to Tick, which resets when it switches the box
  // off.
  if (carrying()) return;
  GameObject& go = other.gameObject();
  if (go.tag() == tag::JumpObstacle) {
    if (playerAnims) playerAnims->SetJumpObstacle(false);
    EnableObjInteraction(true);
  } else if (go.layer() == layer::RobotBody && go.name() == "ColliderTorso") {
    ResetDetections();
  }
}

void AreaInteractionDetection::Fields(FieldVisitor& v) { v("objInteractions", objInteractions); }

void AreaInteractionDetection::RuntimeState(FieldVisitor& v) const {
  bool offered = stealthKillOffered_;
  v("stealthKillOffered", offered);
}

}  // namespace game
