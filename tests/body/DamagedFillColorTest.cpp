// The destroyed torso's dark fill: on and off leaves each renderer as it was.
#include "body/DamagedFillColor.h"

#include <gtest/gtest.h>

#include "interaction/MaterialsCollection.h"
#include "interaction/OutlineFillColor.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Reads the shared slots, because asking for materials() makes the renderer copy them and would
// disturb what is being checked. An empty slot is listed as "null", so the list keeps one entry
// per slot.
std::vector<std::string> names(Renderer& r) {
  std::vector<std::string> out;
  for (Material* m : r.sharedMaterials()) out.push_back(m ? m->name() : "null");
  return out;
}

// Builds a torso with one material slot and a child plate with two, then adds the dark fill and
// compares the slot lists before and after switching it. The different slot counts show that the
// fill goes behind whatever a renderer already has. The fill takes its colour from a catalogue
// held in a static pointer, so that pointer has to be handled between tests.
class DamagedFillColorTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    RenderSystem::current().AddMaterial("Hull");
    RenderSystem::current().AddMaterial("DarkFill").setColor({0, 0, 0, 0.8f});
    GameObject& catalogue = engine.CreateObject("0A_MaterialCollection");
    catalogue.AddComponent<MaterialsCollection>()->damageFillMaterial = "DarkFill";
    torso = &engine.CreateObject("Torso");
    // Kept inactive while it is put together, so the renderers have their material names before
    // they come alive. The torso is switched on last.
    torso->SetActive(false);
    body = torso->AddComponent<MeshRenderer>();
    body->materialNames = {"Hull"};
    GameObject& plate = engine.CreateObject("Plate", &torso->transform());
    plate.SetActive(false);
    child = plate.AddComponent<MeshRenderer>();
    child->materialNames = {"Hull", "Hull"};
    plate.SetActive(true);
    torso->SetActive(true);
  }
  // The static pointer would outlive this test's engine. TearDown runs before the engine member is
  // destroyed, so the next test does not start with a pointer to a dead catalogue.
  void TearDown() override { DamagedFillColor::materialCollection = nullptr; }
  Engine engine;
  GameObject* torso = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* child = nullptr;
};

TEST_F(DamagedFillColorTest, EnablingAppendsItsOwnFillToEveryRendererAndDisablingTakesItOff) {
  // Adding the component to an active object lays the fill at once; no frame is run before the
  // checks.
  auto* fill = torso->AddComponent<DamagedFillColor>();
  ASSERT_NE(fill->fillMaterial(), nullptr);
  EXPECT_EQ(fill->fillMaterial()->name(), "DamageFillColor (Instance)");
  EXPECT_EQ(fill->fillMaterial()->color(), Color(0, 0, 0, 0.8f)) << "a copy of the scene's fill";
  // The shared scene material must not be the one laid on, or a change to one torso's fill would
  // show on everything using it.
  EXPECT_NE(fill->fillMaterial(), RenderSystem::current().FindMaterial("DarkFill"));
  EXPECT_EQ(names(*body), (std::vector<std::string>{"Hull (Instance)", "DamageFillColor (Instance)"}));
  EXPECT_EQ(names(*child),
            (std::vector<std::string>{"Hull (Instance)", "Hull (Instance)", "DamageFillColor (Instance)"}));

  fill->setEnabled(false);
  EXPECT_EQ(names(*body), (std::vector<std::string>{"Hull (Instance)"}));
  EXPECT_EQ(names(*child), (std::vector<std::string>{"Hull (Instance)", "Hull (Instance)"}));
  fill->setEnabled(true);
  // One own slot plus one fill. A count of 3 would mean that switching on again had stacked a
  // second fill.
  EXPECT_EQ(body->materialCount(), 2);
  fill->setEnabled(false);
  EXPECT_EQ(body->materialCount(), 1) << "on and off again leaves the model as it was";
}

// Another fill laid on meanwhile makes the renderer copy its slots again; the
// dark fill must still come off.
TEST_F(DamagedFillColorTest, TheFillComesOffAfterAnotherFillCopiedTheSlots) {
  auto* fill = torso->AddComponent<DamagedFillColor>();
  // After this call the fill in the slot is a copy and no longer the object fillMaterial() points
  // to. Looking for that pointer alone would leave the dark copy on the torso.
  body->materials();  // a later user asks for the renderer's own copies
  fill->setEnabled(false);
  EXPECT_EQ(names(*body), (std::vector<std::string>{"Hull (Instance)"}));
}

TEST_F(DamagedFillColorTest, WithoutTheSceneCatalogueTheFillIsStillLaidAndRemoved) {
  Destroy(*GameObject::Find("0A_MaterialCollection"));
  // Destroy takes effect at the end of a frame, so the catalogue object is really gone only after
  // this one.
  engine.Frame();
  // Clears the cached pointer to the component just destroyed, so the fill starts with no
  // catalogue in the scene and none remembered.
  DamagedFillColor::materialCollection = nullptr;
  auto* fill = torso->AddComponent<DamagedFillColor>();
  EXPECT_EQ(body->materialCount(), 2);
  fill->setEnabled(false);
  EXPECT_EQ(body->materialCount(), 1);
}

}  // namespace
