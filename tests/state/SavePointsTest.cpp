// Save points: the record of used points and how it is applied at start, and
// the trigger: only the player's torso leaving a point saves, once.
#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "state/DESEncryption.h"
#include "state/SavePoints.h"
#include "state/StateFixture.h"
#include "support/TestScene.h"

namespace {

using game::GameDataScript;
using game::SaveGamePoint;
using game::SavePointManager;

constexpr float kSpacing = 10;  // point i sits at x = i * kSpacing

class SavePointsTest : public testing_state::StateTest {
 protected:
  // A manager with `count` trigger boxes (2 m wide) in a row along x.
  SavePointManager* makePoints(int count) {
    using testsupport::SceneObject;
    SceneObject manager("SavePoints");
    testsupport::Json points = testsupport::Json::array();
    for (int i = 0; i < count; ++i) {
      std::string name = "P" + std::to_string(i);
      points.push_back("SavePoints/" + name + "#SaveGamePoint");
      manager.Child(SceneObject(name)
                        .Layer(2)
                        .At(static_cast<float>(i) * kSpacing, 1, 0)
                        .With("BoxCollider", {{"isTrigger", true}, {"size", {2, 2, 2}}})
                        .With("SaveGamePoint"));
    }
    manager.With("SavePointManager", {{"savaPoints", points}});
    platform::LoadResult r = testsupport::LoadObjects({manager}, "points");
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? r.roots[0]->GetComponent<SavePointManager>() : nullptr;
  }
  // A body root with one part collider, parked well before the first point.
  platform::GameObject* makeBody(int rootLayer, const std::string& part, int partLayer, bool hitCollider) {
    using testsupport::SceneObject;
    SceneObject partObject(part);
    partObject.Layer(partLayer).At(0, 1, 0).With("BoxCollider", {{"size", {0.5, 0.5, 0.5}}});
    if (hitCollider) partObject.With("A_HitCollissions");
    platform::LoadResult r =
        testsupport::LoadObjects({SceneObject("Body").Layer(rootLayer).At(-5, 0, 0).Child(partObject)}, "body");
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? r.roots[0] : nullptr;
  }
  void moveTo(platform::GameObject& body, float x) {
    body.transform().setPosition({x, 0, 0});
    engine->RunFrames(4);  // at least two fixed steps
  }
  // In to a point's centre and out past its far side, and past the save's
  // one-second broadcast, after which it commits.
  void passThrough(platform::GameObject& body, float x, float dir = 1) {
    moveTo(body, x);
    moveTo(body, x + 5 * dir);
    engine->RunSeconds(1.1f);
  }
  static int saves() {
    int n = 0;
    for (const auto& l : platform::Log::Lines())
      if (l.text.rfind(">>> Game Saved", 0) == 0) ++n;
    return n;
  }
  static std::vector<bool> active(SavePointManager& m) {
    std::vector<bool> out;
    for (auto& p : m.savaPoints) out.push_back(p->gameObject().activeSelf());
    return out;
  }
  std::string savedStore() {
    std::string saved;
    EXPECT_TRUE(game::DESEncryption().TryDecrypt(readFile(files().GetMainSaveFile()), testing_state::kKeyWord, saved));
    return saved;
  }
};

TEST_F(SavePointsTest, RecordsAreAppliedBoundsChecked) {
  struct Case {
    const char* record;  // nullptr: no record
    std::vector<bool> active;
  } cases[] = {
      {nullptr, {true, true, true}},
      {"True,False,False", {false, true, true}},
      {"false,TRUE,true", {true, false, false}},
      {"True", {false, true, true}},                   // shorter: only the first points change
      {"False,False,True,True,True", {true, true, false}},  // longer: the extra items are ignored
      {"True,maybe,True", {false, true, false}},       // an unreadable item leaves its point alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record ? c.record : "none");
    TearDown();
    SetUp();
    if (c.record) GameDataScript::SaveGameSavePointState(c.record);
    SavePointManager* m = makePoints(3);
    ASSERT_TRUE(m);
    engine->Frame();  // the manager applies the record when it first runs
    EXPECT_EQ(active(*m), c.active);
  }
}

// Which colliders use a point: the part's name must hold "Torso", it must be a
// hit collider, and its root body (not the part itself) must be on the player's layer.
TEST_F(SavePointsTest, OnlyThePlayersTorsoLeavingAPointSaves) {
  struct Case {
    const char* what;
    int rootLayer;
    const char* part;
    int partLayer;
    bool hitCollider;
    bool saves;
  } cases[] = {
      {"player torso", 8, "ColliderTorso", 8, true, true},
      {"player torso on another layer than its body", 8, "ColliderTorso", 9, true, true},
      {"player arm", 8, "ColliderArmLU", 8, true, false},
      {"torso-named part without a hit collider", 8, "ColliderTorso", 8, false, false},
      {"robot torso", 9, "ColliderTorso", 9, true, false},
      {"part on the player's layer in a robot body", 9, "ColliderTorso", 8, true, false},
      {"torso on the default layer", 0, "ColliderTorso", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SavePointManager* m = makePoints(2);
    platform::GameObject* body = makeBody(c.rootLayer, c.part, c.partLayer, c.hitCollider);
    ASSERT_TRUE(m && body);
    engine->RunFrames(2);

    moveTo(*body, 0);  // inside point 0: entering never saves
    EXPECT_EQ(saves(), 0);
    EXPECT_TRUE(m->savaPoints[0]->gameObject().activeSelf());
    EXPECT_FALSE(exists(files().GetMainSaveFile()));

    moveTo(*body, 5);  // out again
    engine->RunSeconds(1.1f);  // the broadcast second before the commit
    EXPECT_EQ(saves(), c.saves ? 1 : 0);
    EXPECT_EQ(m->savaPoints[0]->isUsed, c.saves);
    EXPECT_EQ(active(*m), (std::vector<bool>{!c.saves, true}));
    EXPECT_EQ(exists(files().GetMainSaveFile()), c.saves);
    std::string record;
    EXPECT_EQ(GameDataScript::GetGameSavePointState(record), c.saves);
    if (c.saves) {
      EXPECT_EQ(record, "True,False");
      EXPECT_NE(savedStore().find("SAVEGAMEPOINTS-|True,False"), std::string::npos)
          << "the file written holds the point as used";
    }
  }
}

TEST_F(SavePointsTest, AHitColliderWithoutARootBodyDoesNothing) {
  SavePointManager* m = makePoints(1);
  platform::GameObject* body = makeBody(8, "ColliderTorso", 8, true);
  ASSERT_TRUE(m && body);
  engine->Frame();
  body->transform().GetChild(0)->GetComponent<game::A_HitCollissions>()->SetRootBodyObject(nullptr);
  passThrough(*body, 0);
  EXPECT_EQ(saves(), 0);
  EXPECT_TRUE(m->savaPoints[0]->gameObject().activeSelf());
}

TEST_F(SavePointsTest, AUsedPointNeverSavesAgain) {
  SavePointManager* m = makePoints(2);
  platform::GameObject* body = makeBody(8, "ColliderTorso", 8, true);
  ASSERT_TRUE(m && body);
  engine->Frame();
  passThrough(*body, kSpacing);
  ASSERT_EQ(saves(), 1);
  EXPECT_EQ(active(*m), (std::vector<bool>{true, false}));

  // Back through the used point: it is gone.
  passThrough(*body, kSpacing, -1);
  EXPECT_EQ(saves(), 1);

  // Switched back on by hand, it still does not save a second time.
  m->savaPoints[1]->gameObject().SetActive(true);
  engine->RunFrames(2);
  passThrough(*body, kSpacing);
  EXPECT_EQ(saves(), 1);
  std::string record;
  ASSERT_TRUE(GameDataScript::GetGameSavePointState(record));
  EXPECT_EQ(record, "False,True");
}

TEST_F(SavePointsTest, APointUsedInAnEarlierRunStaysGone) {
  GameDataScript::SaveGameSavePointState("True,False");
  SavePointManager* m = makePoints(2);
  platform::GameObject* body = makeBody(8, "ColliderTorso", 8, true);
  ASSERT_TRUE(m && body);
  engine->Frame();
  passThrough(*body, 0);
  EXPECT_EQ(saves(), 0);
  passThrough(*body, kSpacing);
  EXPECT_EQ(saves(), 1);
  std::string record;
  ASSERT_TRUE(GameDataScript::GetGameSavePointState(record));
  EXPECT_EQ(record, "True,True");
}

}  // namespace
