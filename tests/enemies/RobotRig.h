// A bare robot for the brain-side components: an animator with the robot
// controller, brain, animation driver, sounds, eyes and senses on a child,
// awoken together as a scene would wake them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "body/BodyTestSupport.h"
#include "body/LifeSys.h"
#include "body/SoundSensingFlags.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_SensingAbility.h"
#include "enemies/AI_SoundEffects.h"
#include "enemies/GlowEyesAnimations.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace enemies_testing {

// Base fixture for tests of the robot's brain-side components. A test calls makeRobot once the
// engine is up and then works through the pointers below.
class RobotRig : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    // Short frames keep waits such as 0.12 s close to the time asked for.
    engine->setFrameTime(0.01f);
  }

  // Builds the robot; `sensesOn` false leaves its senses switched off.
  platform::GameObject& makeRobot(const std::string& tag = "EnemyBot", bool sensesOn = true) {
    // Waking is held back while components are added and their fields set, so that none wakes
    // before its neighbours exist or its settings are in place. It is released before AwakeObject,
    // which then wakes the finished robot.
    engine->setAwakeSuspended(true);
    platform::GameObject& root = engine->CreateObject("Robot");
    root.setTag(tag);
    auto* src = root.AddComponent<platform::AudioSource>();
    src->playOnAwake = false;
    life = root.AddComponent<game::LifeSys>();
    animator = root.AddComponent<platform::Animator>();
    animator->controller = "RobotBody";
    brain = root.AddComponent<game::AI_MainControl>();
    anims = root.AddComponent<game::AI_Animations>();
    sounds = root.AddComponent<game::AI_SoundEffects>();
    sounds->walkSound = "Robot_Step_Walk";
    sounds->runSound = "Robot_Step_Run";
    sounds->deathSound = "Robot_Death";
    sounds->bulletHit = "Robot_Bullet_Hit";
    sounds->minorDetectionSound = "Robot_Detect_Minor";
    sounds->heavyDetectionSound = "Robot_Detect_Heavy";
    sounds->majorDetectionSound = "Robot_Detect_Major";
    eyes = root.AddComponent<game::GlowEyesAnimations>();
    eyes->isEnabled = true;
    auto* flags = root.AddComponent<game::SoundSensingFlags>();
    flags->soundTagWalk = "NoiseTagWalk";
    flags->soundTagRun = "NoiseTagRun";
    flags->soundTagSprint = "NoiseTagSprint";
    // The senses sit on a child of the root and are created before the waking, so they belong to
    // the same robot when it wakes.
    platform::GameObject& s = engine->CreateObject("AI_Senses", &root.transform());
    s.setTag("AI_Senses");
    senses = s.AddComponent<game::AI_SensingAbility>();
    senses->setEnabled(sensesOn);
    engine->setAwakeSuspended(false);
    engine->AwakeObject(root);
    return root;
  }

  // Counts all recorded plays of a clip, not just those since the last call. To test one action,
  // clear the record first or compare two counts.
  int plays(const std::string& clip) const {
    int n = 0;
    for (auto& p : platform::AudioSystem::current().plays())
      if (p.clip == clip) ++n;
    return n;
  }

  // These are null until makeRobot runs and are not owned here. A second call points them at the
  // newer robot.
  game::LifeSys* life = nullptr;
  platform::Animator* animator = nullptr;
  game::AI_MainControl* brain = nullptr;
  game::AI_Animations* anims = nullptr;
  game::AI_SoundEffects* sounds = nullptr;
  game::GlowEyesAnimations* eyes = nullptr;
  game::AI_SensingAbility* senses = nullptr;
};

}  // namespace enemies_testing
