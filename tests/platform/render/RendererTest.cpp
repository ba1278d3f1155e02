// Materials and their per-renderer instances, material lists, bounds, settings assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

// Checks how a renderer resolves material names, swaps shared materials for its own instances,
// edits its slots and computes world bounds, and how material and pipeline files load or fail. The
// fixture registers a red Paint and a plain Glass, and make builds a renderer from a list of
// names. Asking for material() or materials() changes the renderer, since the slots then hold
// instances, so the order of calls matters in these tests. The asset test stands apart from the
// fixture and creates an Engine of its own for each set of files.
class RendererTest : public testsupport::EngineTest {
 protected:
  RendererTest() {
    auto& paint = RenderSystem::current().AddMaterial("Paint");
    paint.setColor({1, 0, 0, 1});
    RenderSystem::current().AddMaterial("Glass");
  }
  MeshRenderer& make(std::vector<std::string> materials) {
    auto& go = engine.CreateObject("Crate");
    // The object stays inactive until the names are filled in, so activation finds the complete
    // list.
    go.SetActive(false);
    auto* r = go.AddComponent<MeshRenderer>();
    r->materialNames = std::move(materials);
    go.SetActive(true);
    return *r;
  }
  Engine engine;
};

TEST_F(RendererTest, MaterialGivesAnInstanceOnceAndLeavesTheSharedOneAlone) {
  MeshRenderer& a = make({"Paint", "Glass"});
  MeshRenderer& b = make({"Paint"});
  Material* shared = RenderSystem::current().FindMaterial("Paint");
  EXPECT_EQ(a.sharedMaterial(), shared);
  // The first call copies the shared material into the slot; later calls return that same copy, so
  // the colour change below reaches neither Paint nor the second renderer.
  Material* inst = a.material();
  ASSERT_NE(inst, shared);
  EXPECT_EQ(inst->name(), "Paint (Instance)");
  EXPECT_EQ(a.material(), inst);
  EXPECT_EQ(a.sharedMaterial(), inst);  // the renderer now uses its instance
  inst->setColor({0, 1, 0, 1});
  EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(b.sharedMaterial(), shared);
  // Asking for the whole list instances the slots that are still shared and keeps the instance
  // slot 0 already has.
  auto all = a.materials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], inst);
  EXPECT_EQ(all[1]->name(), "Glass (Instance)");
}

TEST_F(RendererTest, MaterialListAppendAndRemove) {
  Log::Clear();
  MeshRenderer& r = make({"Paint", "Missing"});
  EXPECT_TRUE(Log::Contains("no material named \"Missing\""));
  // An unknown name is logged and takes no slot, so two names give a count of 1.
  EXPECT_EQ(r.materialCount(), 1);
  Material* glass = RenderSystem::current().FindMaterial("Glass");
  r.AddMaterial(glass);
  EXPECT_EQ(r.sharedMaterials(), (std::vector<Material*>{RenderSystem::current().FindMaterial("Paint"), glass}));
  r.RemoveMaterial(glass);
  // An index past the end is ignored.
  r.RemoveMaterialAt(7);
  EXPECT_EQ(r.materialCount(), 1);
  r.RemoveMaterialAt(0);
  // With no slots left there is nothing to copy, and the answer is null.
  EXPECT_EQ(r.material(), nullptr);
}

// A material appended at run time can be taken off again by the material it
// was, even after the renderer made its own instances of every slot.
TEST_F(RendererTest, AnAppendedMaterialIsRemovedAfterTheSlotsWereInstanced) {
  MeshRenderer& r = make({"Paint"});
  Material* glass = RenderSystem::current().FindMaterial("Glass");
  r.AddMaterial(glass);
  // This call turns both slots into instances, so the removal below has to match a slot by the
  // material it was made from.
  std::vector<Material*> own = r.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[1]->name(), "Glass (Instance)");
  r.RemoveMaterial(glass);
  ASSERT_EQ(r.materialCount(), 1);
  EXPECT_EQ(r.sharedMaterial()->name(), "Paint (Instance)");
  r.RemoveMaterial(glass);  // no longer there: nothing happens
  r.RemoveMaterial(nullptr);
  EXPECT_EQ(r.materialCount(), 1);
}

TEST_F(RendererTest, BoundsFollowTheTransform) {
  MeshRenderer& r = make({});
  r.boundsCenter = {0, 1, 0};
  r.boundsSize = {2, 2, 4};
  auto& t = r.transform();
  t.setPosition({10, 0, 0});
  t.setEulerAngles({0, 90, 0});
  t.setLocalScale({1, 2, 1});
  // The centre's y of 1 is scaled by 2 to give 2. The size 2,2,4 scales to 2,4,4, and the quarter
  // turn swaps x and z to give 4,4,2. The box then spans x 8 to 12, y 0 to 4 and z -1 to 1.
  const Bounds b = r.bounds();
  EXPECT_NEAR(b.center.x, 10, 1e-4f);
  EXPECT_NEAR(b.center.y, 2, 1e-4f);
  EXPECT_NEAR(b.size().x, 4, 1e-4f);  // the long local z now lies along x
  EXPECT_NEAR(b.size().y, 4, 1e-4f);
  EXPECT_NEAR(b.size().z, 2, 1e-4f);
  EXPECT_TRUE(b.Contains({11.9f, 3.9f, 0.9f}));
  EXPECT_FALSE(b.Contains({10, 4.1f, 0}));
}

TEST(RenderAssetsTest, ShippedAssetsLoadAndBadOnesAreReported) {
  {
    Engine engine;
    Log::Clear();
    EXPECT_NE(RenderSystem::current().FindMaterial("Default-Material"), nullptr);
    EXPECT_EQ(RenderSystem::current().FindTexture("MiniMapTexture")->width, 512);
    EXPECT_FLOAT_EQ(RenderPipeline::current().renderScale, 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(HC_BINARY_DIR) / "render_assets_test";
  fs::create_directories(dir / "render");
  std::ofstream(dir / "render" / "materials.json") << R"({"materials": [{"name": "A"}, {"colors": {}}]})";
  std::ofstream(dir / "render" / "pipeline.json") << R"({"renderScale": 0.5, "shadowDistanse": 20})";
  // The assets path outlives each Engine, so it is saved here and put back at the end for the
  // tests that follow.
  const std::string saved = Application::assetsPath();
  Application::setAssetsPath(dir.string());
  {
    Engine engine;
    Log::Clear();
    EXPECT_EQ(RenderSystem::current().FindMaterial("A"), nullptr);  // nothing of a bad file is kept
    EXPECT_TRUE(Log::Contains("materials.json: material 1 needs a \"name\""));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);  // one line, however often it is asked
    // The value stays at the default 1, not the 0.5 written in the file.
    EXPECT_FLOAT_EQ(RenderPipeline::current().renderScale, 1);
  }
  // With the materials mended, the load gets as far as the pipeline file and reports that one
  // instead. Its valid renderScale is not applied either, because one unknown key rejects the
  // whole file.
  std::ofstream(dir / "render" / "materials.json") << R"({"materials": [{"name": "A"}]})";
  {
    Engine engine;
    Log::Clear();
    LoadStatus s = RenderSystem::current().Load();
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.file, (dir / "render" / "pipeline.json").string());
    EXPECT_EQ(s.message, "unknown setting \"shadowDistanse\"");
    EXPECT_FLOAT_EQ(RenderPipeline::current().renderScale, 1);
  }
  Application::setAssetsPath(saved);
}

}  // namespace

namespace {

// The crosshair point is found as the first sprite renderer under the camera.
TEST_F(RendererTest, SpriteRendererIsARendererKindFoundByItsType) {
  auto& cam = engine.CreateObject("MainCamera");
  engine.CreateObject("Gun", &cam.transform()).AddComponent<MeshRenderer>();
  auto& point = engine.CreateObject("CrosshairPoint", &cam.transform());
  auto* sprite = point.AddComponent<SpriteRenderer>();
  sprite->sprite = "dot";
  // The gun's mesh renderer is created first under the camera, so the search must match the exact
  // kind and not just any renderer.
  EXPECT_EQ(cam.GetComponentInChildren<SpriteRenderer>(), sprite);
  // Asking for the base type finds the derived component.
  EXPECT_EQ(point.GetComponent<Renderer>(), sprite);
  EXPECT_EQ(engine.CreateObject("Plain").AddComponent<MeshRenderer>()->gameObject().GetComponent<SpriteRenderer>(),
            nullptr);
}

}  // namespace
