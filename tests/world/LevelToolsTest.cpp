// Level tools: hologram lines drawn once at start, the distance measure, the
// teleport to area points with its rigid body, and bad indices ignored.
#include "world/LevelTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/fx/LineRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "support/GameTest.h"
#include "support/TestScene.h"

namespace {

using namespace platform;
using namespace game;
using testsupport::Json;
using testsupport::LoadObjects;
using testsupport::SceneObject;

// Builds small scenes in code, loads them into a fresh engine and checks three level tools through
// the objects they change. The tool under test is placed last in each scene, because load hands
// back the last root. Tools that act at start or through physics need frames before their results
// are read, while the distance measure answers at once.
class LevelToolsTest : public testsupport::GameTest {
 protected:
  // Returns null after recording the error when loading fails, so callers assert on the result.
  // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
  // value.
  GameObject* load(const std::vector<SceneObject>& objects) {
    LoadResult r = LoadObjects(objects, "tools");
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? r.roots.back() : nullptr;
  }
  // Points P/I0 and P/O0..O3, and a tesseract drawn between the named ones.
  static std::vector<SceneObject> tesseract(const Json& inner, const Json& outer) {
    return {SceneObject("0A_MaterialCollection").With("MaterialsCollection", {{"outlineFillMaterial", "Holo"}}),
            SceneObject("P")
                .Child(SceneObject("I0").At(0, 1, 0))
                .Child(SceneObject("O0").At(2, 0, 0))
                .Child(SceneObject("O1").At(2, 0, 2))
                .Child(SceneObject("O2").At(0, 0, 2))
                .Child(SceneObject("O3").At(-2, 0, 2)),
            SceneObject("Tesseract").With("TesseractLines", {{"innerPositions", inner}, {"outerPositions", outer}})};
  }
  std::vector<LineRenderer*> lines(GameObject& t) { return t.GetComponentsInChildren<LineRenderer>(); }
  Engine engine;
};

// Five points in a chain give four lines: inner 0 to outer 0, then each outer point to the next.
// No line closes the chain from the last point back to the first.
TEST_F(LevelToolsTest, FourHologramLinesAreDrawnOnceFromThePointsAtStart) {
  // The material has to exist before the scene loads, since the tesseract makes its own copy of it
  // when it starts.
  RenderSystem::current().AddMaterial("Holo").setColor({0, 1, 1, 0.5f});
  GameObject* t = load(tesseract({"P/I0"}, {"P/O0", "P/O1", "P/O2", "P/O3"}));
  ASSERT_NE(t, nullptr);
  // The lines are drawn at start, so a frame must run before there is anything to count.
  engine.Frame();
  std::vector<LineRenderer*> drawn = lines(*t);
  ASSERT_EQ(drawn.size(), 4u);
  const Vector3 ends[4][2] = {{{0, 1, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 0, 2}}, {{2, 0, 2}, {0, 0, 2}}, {{0, 0, 2}, {-2, 0, 2}}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i]->GetPosition(0), ends[i][0]);
    EXPECT_EQ(drawn[i]->GetPosition(1), ends[i][1]);
    EXPECT_EQ(drawn[i]->gameObject().layer(), TesseractLines::kHologramLayer);
    EXPECT_EQ(drawn[i]->transform().position(), ends[i][0]);
    EXPECT_FLOAT_EQ(drawn[i]->startWidth, 20);
    EXPECT_FLOAT_EQ(drawn[i]->endWidth, 20);
    Material* m = drawn[i]->sharedMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "Holo (Instance)");  // the tesseract's own copy, not the shared fill
    EXPECT_EQ(m->color(), Color(0, 1, 1, 0.5f));
  }
  // Moving a point afterwards shows that the lines hold copied positions: the second line still
  // ends at (2, 0, 2), and three more frames add no lines.
  GameObject::Find("P/O1")->transform().setPosition({9, 9, 9});
  engine.RunFrames(3);
  EXPECT_EQ(lines(*t).size(), 4u);
  EXPECT_EQ(lines(*t)[1]->GetPosition(1), Vector3(2, 0, 2));
}

// Points come from the scene; a tesseract short of them draws what it can.
TEST_F(LevelToolsTest, MissingPointsSkipTheirLines) {
  GameObject* t = load(tesseract(Json::array(), {"P/O0", "P/O1"}));
  ASSERT_NE(t, nullptr);
  engine.Frame();
  ASSERT_EQ(lines(*t).size(), 1u);  // outer 0 to outer 1 only
  EXPECT_EQ(lines(*t)[0]->GetPosition(1), Vector3(2, 0, 2));
  EXPECT_EQ(lines(*t)[0]->sharedMaterial(), nullptr);  // the collection names no known material
}

// The points differ by (3, 4, 0), so the distance is exactly 5.
TEST_F(LevelToolsTest, TheMeasureIsTheDistanceBetweenItsPointsAndZeroWithoutOne) {
  GameObject* m = load({SceneObject("A").At(1, 2, 3), SceneObject("B").At(4, 6, 3),
                        SceneObject("Measure").With("AToolDistanceMeasure", {{"position1", "A"}, {"position2", "B"}})});
  ASSERT_NE(m, nullptr);
  auto* measure = m->GetComponent<AToolDistanceMeasure>();
  EXPECT_FLOAT_EQ(measure->GetDistance(), 5);
  measure->position2 = nullptr;
  EXPECT_FLOAT_EQ(measure->GetDistance(), 0);
}

// The player reference names the Torso child, yet the whole Player root has to move, or the body
// would be left behind.
TEST_F(LevelToolsTest, TeleportMovesThePlayersRootAndBodyAndIgnoresBadIndices) {
  GameObject* tool =
      load({SceneObject("Ground").At(0, -0.5f, 0).Scale(200, 1, 200).With("BoxCollider"),
            SceneObject("Player").At(0, 1, 0).With("BoxCollider").With("Rigidbody").Child(SceneObject("Torso").At(0, 1, 0)),
            SceneObject("Points")
                .Child(SceneObject("Yard").At(40, 1, -40))
                .Child(SceneObject("Workshop").At(-40, 1, -40)),
            SceneObject("Teleport").With("AToolTeleportToArea", {{"player", "Player/Torso"},
                                                                 {"areaPositions", {"Points/Yard", "Points/Workshop"}}})});
  ASSERT_NE(tool, nullptr);
  engine.RunSeconds(0.5f);
  GameObject* player = GameObject::Find("Player");
  const Vector3 before = player->transform().position();
  // Index 1 is the Workshop at x = -40. The Yard at index 0 lies at x = 40, so a wrong index would
  // show in the sign.
  tool->SendMessage("GotoArea", 1);
  engine.RunSeconds(0.5f);
  EXPECT_NEAR(player->transform().position().x, -40, 0.01f);
  EXPECT_NEAR(player->transform().position().z, -40, 0.01f);
  // The body is checked as well as the transform, half a second later: if only the transform had
  // moved, the physics step could put the player back.
  EXPECT_NEAR(player->GetComponent<Rigidbody>()->position().x, -40, 0.01f);
  const Vector3 there = player->transform().position();
  // One index below the range, the first one past its end (two areas, so 2) and one far beyond.
  for (int bad : {-1, 2, 99}) tool->GetComponent<AToolTeleportToArea>()->GotoArea(bad);
  engine.Frame();
  EXPECT_NEAR((player->transform().position() - there).magnitude(), 0, 0.01f);
  // Confirms the valid teleport really moved the player, so that staying put after the bad indices
  // means something.
  EXPECT_NE(before.x, there.x);
}

}  // namespace
