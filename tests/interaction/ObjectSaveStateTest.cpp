// A world object's save record: life only when hurt, pose only once it has one,
// one write per save broadcast, and the delayed load that restores or destroys.
#include "interaction/ObjectSaveState.h"

#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

class ObjectSaveStateTest : public testsupport::GameTest {
 protected:
  // Life starts at its maximum of 300, which counts as unhurt. The save component goes on last,
  // once the life and the ID are in place. Each call repoints hit at the newest object, so a test
  // with several props must copy the pointer first.
  ObjectSaveState& Prop(const char* id, Vector3 at = {2, 0, 3}) {
    GameObject& go = engine.CreateObject("Prop");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>();
    hit = go.AddComponent<A_HitCollissions>();
    hit->maxLifeValue = hit->lifeValue = 300;
    go.AddComponent<ObjectTypeScript>()->objectID = id;
    return *go.AddComponent<ObjectSaveState>();
  }
  static bool Has(const std::string& key) {
    return GameDataScript::playerData.GetString(key, "NODATA") != "NODATA";
  }
  // The closing frame with the flag down lets the object see the broadcast end; without it the
  // next one would look like a continuation and write nothing.
  void Broadcast(int frames) {
    GameDataScript::isSaving = true;
    engine.RunFrames(frames);
    GameDataScript::isSaving = false;
    engine.Frame();
  }
  Engine engine;
  A_HitCollissions* hit = nullptr;
};

TEST_F(ObjectSaveStateTest, AnUnhurtObjectNeverPutDownWritesNothing) {
  Prop("P1");
  engine.RunSeconds(1.2f);
  Broadcast(3);
  EXPECT_FALSE(Has("OBJLIFE-P1"));
  EXPECT_FALSE(Has("TRNSFRM-P1"));
}

TEST_F(ObjectSaveStateTest, EachBroadcastWritesOnceAndTheNextWritesAgain) {
  ObjectSaveState& s = Prop("P2");
  s.forceInitialSave = true;
  engine.RunSeconds(1.2f);
  hit->lifeValue = 120;
  GameDataScript::isSaving = true;
  engine.Frame();
  EXPECT_EQ(GameDataScript::playerData.GetString("OBJLIFE-P2"), "120");
  EXPECT_TRUE(s.hasSaveEntry);
  hit->lifeValue = 90;
  engine.RunFrames(30);
  EXPECT_EQ(GameDataScript::playerData.GetString("OBJLIFE-P2"), "120") << "once per broadcast";
  GameDataScript::isSaving = false;
  engine.Frame();
  Broadcast(1);
  EXPECT_EQ(GameDataScript::playerData.GetString("OBJLIFE-P2"), "90");
}

TEST_F(ObjectSaveStateTest, APoseWrittenAtRestIsSavedAtEveryBroadcastAndRestoredAtStart) {
  ObjectSaveState& s = Prop("P3");
  engine.RunSeconds(1.2f);
  s.SaveTransform();
  // Moving the object after SaveTransform shows that the broadcast stores the pose of its own
  // moment: x is read back as 5, not the 2 it had when SaveTransform ran.
  s.transform().setPosition({5, 1, 5});
  Broadcast(1);
  Vector3 pos;
  Quaternion rot;
  GameDataScript::GetObjTransform("P3", pos, rot);
  EXPECT_NEAR(pos.x, 5, 1e-3f);

  ObjectSaveState& again = Prop("P3", {0, 0, 0});
  engine.RunSeconds(0.9f);
  EXPECT_NEAR(again.transform().position().x, 0, 1e-3f);
  engine.RunSeconds(0.2f);
  EXPECT_NEAR(again.transform().position().x, 5, 1e-3f) << "placed 1 s after its start";
}

TEST_F(ObjectSaveStateTest, AnObjectSavedAtTheOriginKeepsItsScenePlace) {
  // A stored position of exactly zero is treated as no saved pose, so the prop stays at x 2, where
  // it was created.
  GameDataScript::SaveObjTransform("P4", Vector3{0, 0, 0}, Quaternion::identity());
  ObjectSaveState& s = Prop("P4");
  engine.RunSeconds(1.2f);
  EXPECT_NEAR(s.transform().position().x, 2, 1e-3f);
  EXPECT_FALSE(s.HasSavedTranform());
}

TEST_F(ObjectSaveStateTest, AUsedUpLifeDestroysTheObjectAndAnUnreadableOneIsNoEntry) {
  struct Case {
    const char* saved;
    bool destroyed;
    int life;
  } cases[] = {{"0", true, 0}, {"-4", true, -4}, {"150", false, 150}, {"x12", false, 300}, {"", false, 300}};
  // All rounds share the ID P5, so both records are rewritten before the prop is created. The text
  // x12 and the empty text leave the life at 300, while 0 and -4 are read as numbers and end the
  // object.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    GameDataScript::playerData.SaveString("OBJLIFE-P5", c.saved);
    GameDataScript::SaveObjTransform("P5", Vector3{7, 0, 7}, Quaternion::identity());
    ObjectSaveState& s = Prop("P5");
    // The Ref turns empty when the object is destroyed, while s and h are a plain reference and
    // pointer that do not notice; h is therefore read only behind the check on go.
    Ref<GameObject> go(&s.gameObject());
    A_HitCollissions* h = hit;
    engine.RunSeconds(1.2f);
    EXPECT_EQ(!go, c.destroyed);
    if (go) {
      EXPECT_EQ(h->lifeValue, c.life);
      EXPECT_NEAR(go->transform().position().x, 7, 1e-3f);
    }
  }
}

}  // namespace
