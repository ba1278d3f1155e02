// Shared test scaffolding: an engine with helpers to build physics objects, and a
// component that records the physics calls its object receives.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineTest.h"

namespace platform::testing {

// Lets a physics test build a scene with one call per object and then read back the physics calls
// an object received. The recorder's hooks append to one list in call order; each entry names the
// other side, and collision entries keep a copy of the contact data. The test base owns the
// engine, and its helpers place an object before adding a collider; a body then goes onto that
// collider's object. A recorder holds only calls made after it was added, so attach it before the
// frames under test.
class EventRecorder : public Component {
  HC_COMPONENT(EventRecorder, Component)
  struct Event {
    std::string kind;   // "TriggerEnter", "CollisionStay", ...
    std::string other;  // the other collider's object name
    Collision collision;
  };
  std::vector<Event> events;

  void OnTriggerEnter(Collider& c) override { events.push_back({"TriggerEnter", c.gameObject().name(), {}}); }
  void OnTriggerStay(Collider& c) override { events.push_back({"TriggerStay", c.gameObject().name(), {}}); }
  void OnTriggerExit(Collider& c) override { events.push_back({"TriggerExit", c.gameObject().name(), {}}); }
  void OnCollisionEnter(const Collision& c) override { events.push_back({"CollisionEnter", c.gameObject()->name(), c}); }
  void OnCollisionStay(const Collision& c) override { events.push_back({"CollisionStay", c.gameObject()->name(), c}); }
  void OnCollisionExit(const Collision& c) override { events.push_back({"CollisionExit", c.gameObject()->name(), c}); }

  // An empty other matches every name, so count("TriggerExit") totals the exits from all objects.
  int count(const std::string& kind, const std::string& other = "") const {
    int n = 0;
    for (auto& e : events)
      if (e.kind == kind && (other.empty() || e.other == other)) ++n;
    return n;
  }
  // Returns a pointer into the events vector, or null if no such call came. A later event or a
  // clear can leave it dangling, so read it before running more frames.
  const Event* first(const std::string& kind) const {
    for (auto& e : events)
      if (e.kind == kind) return &e;
    return nullptr;
  }
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  GameObject& Object(const std::string& name, Vector3 pos, int layer = 0) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(pos);
    go.setLayer(layer);
    return go;
  }
  BoxCollider& Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject& go = Object(name, pos, layer);
    auto* b = go.AddComponent<BoxCollider>();
    b->setSize(size);
    return *b;
  }
  SphereCollider& Sphere(const std::string& name, Vector3 pos, float radius, int layer = 0) {
    GameObject& go = Object(name, pos, layer);
    auto* s = go.AddComponent<SphereCollider>();
    s->setRadius(radius);
    return *s;
  }
  Rigidbody& Body(Collider& c, float mass = 1) {
    auto* rb = c.gameObject().AddComponent<Rigidbody>();
    rb->setMass(mass);
    return *rb;
  }
  // Centre at -0.5 and height 1 put the top face at y = 0, so a unit box rests with its centre at
  // 0.5.
  BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  // A ramp rising along +z from z = 0 at the given angle, 20 m long.
  void Ramp(float degrees) {
    GameObject& go = Object("Ramp", {0, 0, 0});
    float a = degrees * 3.14159265f / 180;
    float len = 20;
    go.transform().setRotation(Quaternion::Euler(-degrees, 0, 0));
    // Starts from the middle of the sloped face and steps half the thickness back along its
    // normal, so the lower edge of that face passes through the origin. At 30 degrees: y = 5 -
    // 0.433 = 4.567, z = 8.660 + 0.25 = 8.910.
    go.transform().setPosition({0, std::sin(a) * len / 2 - std::cos(a) * 0.5f, std::cos(a) * len / 2 + std::sin(a) * 0.5f});
    go.AddComponent<BoxCollider>()->setSize({10, 1, len});
  }
  EventRecorder& Record(GameObject& go) { return *go.AddComponent<EventRecorder>(); }

  Engine engine;
};

}  // namespace platform::testing
