// Dropped-limb saving: the newest limbs written as four ":" lists at the main
// save, and put back into the world at scene start.
#include "body/LimbDropsManager.h"

#include "body/BodyTestSupport.h"
#include "body/DamagedFillColor.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/StringUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"

namespace {

using namespace platform;
using namespace game;

// Saves dropped limbs through LimbDropsManager and loads them back, checking the text records in
// between. SaveLimbDrops writes the lists NAME, TRFM, LIFE and UID, in which the same position
// describes the same limb, and LoadLimbDrops rebuilds limbs by walking them together. The records
// are the only link between the two, so some tests write them directly to try input a save would
// not produce. Tracked limbs can be destroyed while still listed, and the save has to cope with
// that.
class LimbDropsManagerTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    drops = engine->CreateObject("Drops").AddComponent<LimbDropsManager>();
  }
  // Takes a limb from the catalogue and sets the place, life and id that a save records. It does
  // not register the limb; the test passes the result to AddToLimbDrops, whose order decides which
  // limbs count as newest.
  ObjectTypeScript* loose(const std::string& partID, const std::string& id, Vector3 at, int life = 100) {
    GameObject* limb = LimbsCollection::collection->GetLimb(partID);
    EXPECT_NE(limb, nullptr) << partID;
    limb->transform().setPosition(at);
    limb->GetComponent<A_HitCollissions>()->lifeValue = life;
    auto* info = limb->GetComponent<ObjectTypeScript>();
    info->objectID = id;
    return info;
  }
  // SaveDropItems adds "DROP-" itself, so what a test writes as "LIMB-NAME" is read here as field
  // "NAME".
  static std::string record(const std::string& field) {
    return GameDataScript::playerData.GetString("DROP-LIMB-" + field);
  }
  // Empty items count too: ":H:" gives 3.
  static size_t items(const std::string& field) { return base::Split(record(field), ':').size(); }
  std::vector<ObjectTypeScript*> restored(const std::string& type) {
    std::vector<ObjectTypeScript*> out;
    for (auto& r : drops->limbDrops)
      if (r && r->objectType == type) out.push_back(r.get());
    return out;
  }
  LimbDropsManager* drops = nullptr;
};

TEST_F(LimbDropsManagerTest, TheNewestLimbsAreSavedAndOldTorsosLoseTheirBodies) {
  // 30 limbs, every tenth a torso of its own body: 0, 10 and 20.
  for (int i = 0; i < 30; ++i) {
    bool torso = i % 10 == 0;
    std::string id = "T" + std::to_string(i);
    if (torso) GameDataScript::SaveBodyLife(id, {0, 300, 0, 0, 0, 0});
    // Life i and x = i + 1 differ for each limb, so a saved value tells which limb it came from;
    // the last one, T29, saves life 29.
    drops->AddToLimbDrops(loose(torso ? "Model_P_00-torso" : "Model_P_00-armL", id, {float(i) + 1, 0, 0}, i));
  }
  drops->SaveLimbDrops();
  // 30 tracked limbs less a window of 24 leaves out indices 0 to 5. The saved lists therefore
  // start at T6, and T10 lands at index 10 - 6 = 4.
  EXPECT_EQ(drops->limbDrops.size(), 24u);
  for (const char* f : {"NAME", "TRFM", "LIFE", "UID"}) EXPECT_EQ(items(f), 24u) << f;
  EXPECT_EQ(base::Split(record("UID"), ':').front(), "T6") << "the 6 oldest are left out";
  EXPECT_EQ(base::Split(record("LIFE"), ':').back(), "29");
  EXPECT_EQ(base::Split(record("NAME"), ':')[4], "Model_P_00-torso") << "T10 is kept";
  std::vector<int> lives;
  // T0 is the one torso among the six limbs left out, so only its body entry is removed; T10 and
  // T20 fall inside the window.
  EXPECT_FALSE(GameDataScript::GetBodyLife("T0", lives)) << "an old torso's body entries go";
  EXPECT_TRUE(GameDataScript::GetBodyLife("T10", lives));
  EXPECT_TRUE(GameDataScript::GetBodyLife("T20", lives));
}

TEST_F(LimbDropsManagerTest, DestroyedLimbsStillCountTowardsTheWindow) {
  std::vector<ObjectTypeScript*> all;
  for (int i = 0; i < 30; ++i) all.push_back(loose("Model_P_00-armR", "L" + std::to_string(i), {1, 0, 0}));
  for (auto* l : all) drops->AddToLimbDrops(l);
  // Destroys the five newest, L25 to L29. The cutoff still comes from all 30 entries, 30 - 24 = 6,
  // so L6 to L24 remain, which is 19 limbs. Were the dead ones dropped before counting, 25 - 24 =
  // 1 would give 24.
  for (int i = 25; i < 30; ++i) Destroy(all[i]->gameObject());
  engine->Frame();
  drops->SaveLimbDrops();
  EXPECT_EQ(items("NAME"), 19u) << "the cutoff stays at 6";
  EXPECT_EQ(drops->limbDrops.size(), 19u);
}

TEST_F(LimbDropsManagerTest, AnEmptyListKeepsTheRecordsAndANoLongerLivingListRemovesThem) {
  GameDataScript::SaveDropItems("LIMB-NAME", "Model_P_00-armL");
  // A list that was never filled differs from one whose limbs have all been destroyed: the first
  // leaves earlier records alone, the second clears them.
  drops->SaveLimbDrops();
  EXPECT_EQ(record("NAME"), "Model_P_00-armL") << "nothing dropped this session: the old records stay";
  ObjectTypeScript* gone = loose("Model_P_00-armL", "G", {1, 0, 0});
  drops->AddToLimbDrops(gone);
  Destroy(gone->gameObject());
  engine->Frame();
  drops->SaveLimbDrops();
  EXPECT_EQ(record("NAME"), "") << "every tracked limb is gone: the records go too";
}

// An empty id first or last keeps its place, so the four lists stay in step.
TEST_F(LimbDropsManagerTest, EmptyIdsAtEitherEndKeepTheListsInStep) {
  drops->AddToLimbDrops(loose("Model_P_00-armL", "", {1, 0, 0}, 11));
  drops->AddToLimbDrops(loose("Model_P_00-head", "H", {2, 0, 0}, 22));
  drops->AddToLimbDrops(loose("Model_P_00-legR", "", {3, 0, 0}, 33));
  drops->SaveLimbDrops();
  EXPECT_EQ(record("UID"), ":H:");
  for (const char* f : {"NAME", "TRFM", "LIFE", "UID"}) EXPECT_EQ(items(f), 3u) << f;
  // The originals are destroyed and a frame run before loading, so the limbs checked below can
  // only come from the records.
  for (auto& r : drops->limbDrops) Destroy(r->gameObject());
  engine->Frame();
  drops->LoadLimbDrops();
  ASSERT_EQ(drops->limbDrops.size(), 3u);
  // "H" at index 1 shows that the empty id before it was not skipped, and x = 3 at index 2 shows
  // the same for the empty id at the end.
  EXPECT_EQ(drops->limbDrops[1]->objectID, "H");
  EXPECT_EQ(drops->limbDrops[1]->GetComponent<A_HitCollissions>()->lifeValue, 22);
  EXPECT_NEAR(drops->limbDrops[2]->transform().position().x, 3, 1e-3f);
}

TEST_F(LimbDropsManagerTest, LoadPutsLimbsBackWithTheirLifeIdAndPlace) {
  // An upright torso, a torso on its side, an unknown part and an arm at life 0.
  GameDataScript::SaveDropItems("LIMB-NAME", "Model_P_00-torso:Model_P_00-torso:Model_X_09-armL:Model_P_00-armL");
  // Each item is a position and a rotation quaternion joined by "+". The first torso is turned 30
  // degrees about y (sin 15 = 0.259, cos 15 = 0.966) and so stays upright; the second is turned 90
  // degrees about z and lies on its side.
  GameDataScript::SaveDropItems("LIMB-TRFM",
                                "(1.000, 0.500, 2.000)+(0.000, 0.259, 0.000, 0.966):"
                                "(3.000, 0.200, 2.000)+(0.000, 0.000, 0.707, 0.707):"
                                "(5.000, 0.000, 2.000)+(0.000, 0.000, 0.000, 1.000):"
                                "(7.000, 0.100, 2.000)+(0.000, 0.000, 0.000, 1.000)");
  GameDataScript::SaveDropItems("LIMB-LIFE", "400:0:50:0");
  GameDataScript::SaveDropItems("LIMB-UID", "B-1:B-2:X:0");
  drops->LoadLimbDrops();
  // The unknown third part is skipped in all four lists at once, so the arm moves up to index 2
  // but keeps its own life 0 and id "0" instead of taking 50 and "X".
  ASSERT_EQ(drops->limbDrops.size(), 3u) << "the unknown part is skipped, the rest load";
  ObjectTypeScript* upright = drops->limbDrops[0].get();
  ObjectTypeScript* lying = drops->limbDrops[1].get();
  ObjectTypeScript* arm = drops->limbDrops[2].get();
  EXPECT_EQ(upright->objectID, "B-1");
  EXPECT_EQ(upright->GetComponent<A_HitCollissions>()->lifeValue, 400);
  EXPECT_NEAR(upright->transform().position().x, 1, 1e-3f);
  engine->Frame();
  EXPECT_EQ(upright->GetComponent<Rigidbody>(), nullptr) << "an upright torso stands without a rigid body";
  ASSERT_NE(lying->GetComponent<Rigidbody>(), nullptr) << "one on its side falls";
  EXPECT_FALSE(lying->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(lying->GetComponent<Collider>()->enabled());
  EXPECT_EQ(lying->objectID, "B-2");
  EXPECT_NE(lying->GetComponent<DamagedFillColor>(), nullptr) << "a spent torso comes back dark";
  EXPECT_EQ(lying->objectName, "P-00 Torso (Damaged)");
  EXPECT_EQ(upright->GetComponent<DamagedFillColor>(), nullptr);
  EXPECT_EQ(arm->GetComponent<A_HitCollissions>()->lifeValue, 0) << "a limb saved at 0 comes back at 0";
  EXPECT_EQ(arm->objectID, "0");
  EXPECT_TRUE(arm->gameObject().activeSelf());
}

// Records that SaveLimbDrops never writes: uneven lists and numbers that do not read.
TEST_F(LimbDropsManagerTest, UnevenListsAndBadNumbersLoadWhatCanBeRead) {
  GameDataScript::SaveDropItems("LIMB-NAME", "Model_P_00-armL:Model_P_00-armR:Model_P_00-head");
  GameDataScript::SaveDropItems("LIMB-TRFM", "(1.000, 0.000, 0.000)+(0.000, 0.000, 0.000, 1.000):garbage");
  // The lists hold 3, 2, 4 and 3 items, so two limbs load. "12x" is not read as 12 and
  // 99999999999999 does not fit a 32-bit int, so both limbs keep the part's own 400. The
  // unreadable transform of the second does not stop it from loading.
  GameDataScript::SaveDropItems("LIMB-LIFE", "12x:99999999999999:7:8");
  GameDataScript::SaveDropItems("LIMB-UID", "A:B:C");
  // Cleared so that the log checks below can match only messages from this load.
  Log::Clear();
  drops->LoadLimbDrops();
  ASSERT_EQ(drops->limbDrops.size(), 2u) << "no item past the shortest list is read";
  EXPECT_EQ(drops->limbDrops[0]->GetComponent<A_HitCollissions>()->lifeValue, 400) << "the part's own life";
  EXPECT_EQ(drops->limbDrops[1]->GetComponent<A_HitCollissions>()->lifeValue, 400);
  EXPECT_EQ(drops->limbDrops[1]->objectID, "B");
  EXPECT_TRUE(Log::Contains("unreadable life"));
  EXPECT_TRUE(Log::Contains("differ in length"));

  // Without its UID list the whole load is given up, and the two limbs of the previous load stay
  // tracked.
  GameDataScript::RemoveDropItem("LIMB-UID");
  drops->LoadLimbDrops();
  EXPECT_EQ(drops->limbDrops.size(), 2u) << "a missing list loads nothing and keeps the list";
}

}  // namespace
