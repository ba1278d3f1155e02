// Scaffolding for walker tests: a ground plane, a walker built like the bundled
// one (mover, kinematic body, the walker controller and clips, two sources,
// booster and ground-dust particles, a glowing part, a run-over trigger) and a
// pilot with a life record.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include "body/LifeSys.h"
#include "body/SoundSensingFlags.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/CharacterMover.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleHitAndRunCollissions.h"
#include "vehicles/walker/Veh_PedAnimations.h"
#include "vehicles/walker/VehiclePedCFinput.h"
#include "vehicles/walker/VehicleWalkerSounds.h"
#include "vehicles/walker/Vehicle_Bipedal.h"

namespace vehicles_test {

using game::Veh_PedAnimations;
using game::Vehicle_Bipedal;
using game::VehiclePedCFinput;
using game::VehicleWalkerSounds;

// Builds a complete walker standing on a ground plane, with a pilot next to it who is not yet
// aboard. SetUp creates both; Walker assembles the machine while it is inactive and wakes it at
// the end, so its components find each other and their settings on waking. Tests normally let it
// start up, call Board to seat the pilot and start the engine, then act through the accessors and
// run frames. Playing and Plays report what was seen and heard.
class WalkerTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // A frame of 1/64 s is exact in binary, so 64 frames add up to one second without rounding
    // drift in the timer checks.
    engine.setFrameTime(1.0f / 64.0f);
    GameObject& ground = engine.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the walker stands.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->setSize({200, 1, 200});
    walker = &Walker("Walker_Mk1", {0, 0, 0});
    pilot = &engine.CreateObject("MainPlayer");
    pilot->setTag("Player");
    pilot->setLayer(8);
    life = pilot->AddComponent<game::LifeSys>();
    // Kinematic, so the pilot neither falls nor is pushed while waiting or seated.
    pilot->AddComponent<Rigidbody>()->setIsKinematic(true);
  }
  // The time scale is global, so a test that pauses or fails halfway must not leave it changed for
  // the next one.
  void TearDown() override { Time::setTimeScale(1); }

  GameObject& Walker(const std::string& name, Vector3 at) {
    GameObject& go = engine.CreateObject(name);
    go.SetActive(false);  // fields first, then wake
    go.transform().setPosition(at);
    go.setLayer(20);
    go.setTag("VehicleTag");
    auto* mover = go.AddComponent<CharacterMover>();
    // A capsule 3 high centred at 1.5 reaches from 0 to 3, so its foot is at the walker's origin.
    mover->setCenter({0, 1.5f, 0});
    mover->setRadius(1);
    mover->setHeight(3);
    auto* rb = go.AddComponent<Rigidbody>();
    rb->setMass(2000);
    // The body must not be simulated: the clips' root motion moves the walker through the mover.
    // The wreck test relies on this to see it turn dynamic.
    rb->setIsKinematic(true);
    auto* anim = go.AddComponent<Animator>();
    anim->controller = "Walker";
    anim->applyRootMotion = true;
    anim->rootMotionThroughMover = true;
    go.AddComponent<AudioSource>()->playOnAwake = false;
    go.AddComponent<game::SoundSensingFlags>()->soundTagSprint = "NoiseTagSprint";
    GameObject& engineSource = engine.CreateObject("EngineSource", &go.transform());
    // The engine loop has a source of its own, so swapping its clip for the boosters does not
    // touch the source on the root.
    auto* loop = engineSource.AddComponent<AudioSource>();
    loop->clipName = "Walker_EngineLoop";
    loop->loop = true;
    loop->playOnAwake = false;
    go.AddComponent<Veh_PedAnimations>();
    auto* s = go.AddComponent<VehicleWalkerSounds>();
    s->engineAudioSource = loop;
    s->footstepSound = "Walker_Footstep";
    s->bootUpSound = "Walker_BootUp";
    s->bootDownSound = "Walker_BootDown";
    s->boostersSound = "Walker_Boosters";
    s->boostersEndSound = "Walker_BoostersEnd";
    s->otherMechanicalSounds = {"Walker_MotorGear", "Walker_Hydraulics"};
    auto* b = go.AddComponent<Vehicle_Bipedal>();
    b->boosters.emplace_back(&Emitter(go, "Boosters"));
    b->groundEffects.emplace_back(&Emitter(go, "GroundDust"));
    b->boostersEnd.emplace_back(&Emitter(go, "BoostersEnd"));
    GameObject& glow = engine.CreateObject("Glow", &go.transform());
    // Starts dark, so a test can tell when the running engine lights it.
    glow.SetActive(false);
    b->emmissionMesh.emplace_back(&glow);
    GameObject& runOver = engine.CreateObject("RunOver", &go.transform());
    auto* box = runOver.AddComponent<BoxCollider>();
    // A trigger notices what the walker runs into without blocking it. It is centred on the
    // walker's origin.
    box->setIsTrigger(true);
    box->setSize({3, 3, 3});
    b->hitAndRunCollisions.emplace_back(runOver.AddComponent<game::VehicleHitAndRunCollissions>());
    GameObject& seat = engine.CreateObject("PilotPosition", &go.transform());
    seat.transform().setLocalPosition({0, 3, 0});
    b->pilotPosition = &seat.transform();
    go.AddComponent<VehiclePedCFinput>();
    // From here on the components wake, with every reference above already set.
    go.SetActive(true);
    return go;
  }
  // The emitter does not play on waking, so any emission a test sees was started by the walker.
  GameObject& Emitter(GameObject& parent, const std::string& name) {
    GameObject& go = engine.CreateObject(name, &parent.transform());
    go.AddComponent<ParticleEmitter>()->playOnAwake = false;
    return go;
  }

  VehiclePedCFinput& Pilot() const { return *walker->GetComponent<VehiclePedCFinput>(); }
  Vehicle_Bipedal& Body() const { return *walker->GetComponent<Vehicle_Bipedal>(); }
  VehicleWalkerSounds& Sounds() const { return *walker->GetComponent<VehicleWalkerSounds>(); }
  Animator& Anim() const { return *walker->GetComponent<Animator>(); }
  CharacterMover& Mover() const { return *walker->GetComponent<CharacterMover>(); }
  static bool Playing(GameObject& walkerRoot, const std::string& child) {
    // Inactive children are searched too. The first emitter with the given name decides, and an
    // unknown name counts as not playing.
    for (auto* p : walkerRoot.GetComponentsInChildren<ParticleEmitter>(true))
      if (p->gameObject().name() == child) return p->isEmitting();
    return false;
  }

  // The entry handlers' order: the pilot takes the seat, then the engine starts.
  void Board() {
    pilot->transform().SetParent(Body().pilotPosition.get());
    Pilot().SetDriver(pilot);
    Pilot().StartEngine(true);
  }

  // Plays of a clip since the last Clear, as (seconds since `from`, volume).
  static std::vector<std::pair<float, float>> Plays(const std::string& clip, float from = 0) {
    std::vector<std::pair<float, float>> out;
    for (const auto& p : AudioSystem::current().plays())
      if (p.clip == clip) out.emplace_back(p.time - from, p.volume);
    return out;
  }

  GameObject* walker = nullptr;
  GameObject* pilot = nullptr;
  game::LifeSys* life = nullptr;
};

}  // namespace vehicles_test
