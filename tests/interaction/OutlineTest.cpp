// Outlines and fills are one material appended to each renderer of a model and
// removed again: the selection highlight, the authored fill with its shared
// mask, the colour fill's removal and the switch for outline objects.
#include "interaction/Outline.h"

#include <gtest/gtest.h>

#include "interaction/MaterialsCollection.h"
#include "interaction/OutlineFillColor.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

class OutlineTest : public testsupport::GameTest {
 protected:
  // The materials are registered before the collection names them, because the fill components
  // reach Fill and Mask through it and Model finds Body by name.
  void SetUp() override {
    RenderSystem::current().AddMaterial("Body");
    RenderSystem::current().AddMaterial("Fill");
    RenderSystem::current().AddMaterial("Mask");
    GameObject& mc = engine.CreateObject("0A_MaterialCollection");
    auto* c = mc.AddComponent<MaterialsCollection>();
    c->outlineFillMaterial = "Fill";
    c->outlineMaskMaterial = "Mask";
  }
  // A model with a renderer on itself and on each named child.
  GameObject& Model(const char* name, std::initializer_list<const char*> children) {
    GameObject& go = engine.CreateObject(name);
    go.AddComponent<MeshRenderer>()->setSharedMaterial(RenderSystem::current().FindMaterial("Body"));
    for (const char* child : children) {
      GameObject& c = engine.CreateObject(child, &go.transform());
      c.AddComponent<MeshRenderer>()->setSharedMaterial(RenderSystem::current().FindMaterial("Body"));
    }
    return go;
  }
  static std::vector<std::string> Names(Renderer& r) {
    std::vector<std::string> names;
    // An empty slot is recorded as the text null, so the list keeps one entry per slot and a
    // comparison also catches an unset material.
    for (Material* m : r.sharedMaterials()) names.push_back(m ? m->name() : "null");
    return names;
  }
  static Renderer& R(GameObject& root, const char* child) {
    // The lookup has to succeed: its result is dereferenced unchecked, so the child must exist and
    // carry a renderer.
    return *root.transform().Find(child)->gameObject().GetComponent<Renderer>();
  }
  Engine engine;
};

TEST_F(OutlineTest, TheHighlightStartsOffAndLeavesEveryRendererAsItWas) {
  GameObject& crate = Model("Crate", {"Lid"});
  auto* outline = crate.AddComponent<Outline>();
  EXPECT_FALSE(outline->enabled());
  Renderer& lid = R(crate, "Lid");
  const std::vector<std::string> before = Names(lid);

  // Enabling appends a copy of the fill, which shows in the (Instance) suffix, behind the material
  // already there; disabling must remove exactly that entry. A second on and off round would
  // expose an entry left by the first.
  outline->setEnabled(true);
  EXPECT_EQ(Names(lid), (std::vector<std::string>{"Body", "OutlineFill (Instance)"}));
  EXPECT_EQ(Names(*crate.GetComponent<Renderer>()).back(), "OutlineFill (Instance)");
  EXPECT_FLOAT_EQ(outline->outlineFillMaterial()->GetFloat("_ZTest"), 5) << "silhouette: drawn where hidden";

  outline->setEnabled(false);
  EXPECT_EQ(Names(lid), before);
  outline->setEnabled(true);
  outline->setEnabled(false);
  EXPECT_EQ(Names(lid), before) << "no fill left over after a second round";
}

TEST_F(OutlineTest, AWeaponMountsHighlightLeavesTheLooseWeaponsOnItDark) {
  GameObject& mount = Model("WeaponMount01", {"Frame", "Rifle"});
  GameObject& rifle = mount.transform().Find("Rifle")->gameObject();
  rifle.setLayer(16);
  GameObject& scope = engine.CreateObject("Scope", &rifle.transform());
  // The scope's own layer is never set to 16, so it is skipped through its parent. Its renderer
  // starts with no materials, and a count of 0 therefore means untouched.
  scope.AddComponent<MeshRenderer>();
  auto* outline = mount.AddComponent<Outline>();
  outline->setEnabled(true);
  EXPECT_EQ(R(mount, "Frame").materialCount(), 2);
  EXPECT_EQ(rifle.GetComponent<Renderer>()->materialCount(), 1);
  EXPECT_EQ(scope.GetComponent<Renderer>()->materialCount(), 0) << "its parent lies on the loose-object layer";
}

TEST_F(OutlineTest, TheAuthoredFillSetsTheSharedMaskByItsMode) {
  struct Case {
    OutlineMode mode;
    float fill, mask;
  } cases[] = {{OutlineMode::OutlineAll, 8, 8},          {OutlineMode::OutlineVisible, 4, 8},
               {OutlineMode::OutlineHidden, 5, 8},       {OutlineMode::OutlineAndSilhouette, 8, 4},
               {OutlineMode::SilhouetteOnly, 5, 4}};
  GameObject& box = Model("Box", {});
  auto* fill = box.AddComponent<OutlineFill>();
  ASSERT_EQ(fill->outlineMaskMaterial(), RenderSystem::current().FindMaterial("Mask")) << "shared, not copied";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each mode decides two depth tests. The mask gets 8 for the three plain outline modes and 4
    // for the two with a silhouette; because the mask is shared, the value written last holds for
    // whoever else uses it.
    fill->outlineMode = c.mode;
    fill->UpdateMaterialProperties();
    EXPECT_FLOAT_EQ(fill->outlineFillMaterial()->GetFloat("_ZTest"), c.fill);
    EXPECT_FLOAT_EQ(fill->outlineMaskMaterial()->GetFloat("_ZTest"), c.mask);
  }
  fill->setEnabled(true);
  // One material is added, from 1 to 2, although the component holds both a fill and a mask.
  EXPECT_EQ(box.GetComponent<Renderer>()->materialCount(), 2);
  fill->setEnabled(false);
  EXPECT_EQ(box.GetComponent<Renderer>()->materialCount(), 1);
}

TEST_F(OutlineTest, RemovingAColourFillSkipsARendererThatIsGoneAndClearsTheRest) {
  GameObject& body = Model("Body", {"ArmL", "ArmR"});
  auto* fill = body.AddComponent<OutlineFillColor>();
  // The colour fill is on as soon as it is added, unlike the highlight, so the count is 2 before
  // any call to setEnabled.
  ASSERT_EQ(R(body, "ArmR").materialCount(), 2);
  Destroy(&body.transform().Find("ArmL")->gameObject());
  // Destruction is carried out at the end of the frame, so without this step ArmL would still be
  // there. It was created between the root and ArmR, so the removal has to pass over a gap to
  // reach ArmR.
  engine.Frame();
  fill->setEnabled(false);
  EXPECT_EQ(body.GetComponent<Renderer>()->materialCount(), 1);
  EXPECT_EQ(R(body, "ArmR").materialCount(), 1) << "the renderer after the lost one";
}

TEST_F(OutlineTest, TheOutlineObjectsSwitchOnlyOnAChange) {
  GameObject& holder = engine.CreateObject("Panel");
  GameObject& a = engine.CreateObject("OutlineA", &holder.transform());
  GameObject& b = engine.CreateObject("OutlineB", &holder.transform());
  auto* outlines = holder.AddComponent<ObjectOutline>();
  outlines->outlineObjects = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
  outlines->ShowOutlines(true);
  EXPECT_TRUE(outlines->IsOutlineOn());
  // Switching b off behind the component's back makes a repeated ShowOutlines(true) visible: if it
  // walked the list again, b would come back on.
  b.SetActive(false);
  outlines->ShowOutlines(true);
  EXPECT_FALSE(b.activeSelf()) << "no change, nothing switched";
  outlines->ShowOutlines(false);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(outlines->IsOutlineOn());
}

}  // namespace
