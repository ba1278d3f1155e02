// The bundled limb catalogue: part IDs, lookups by model (last match wins),
// fresh copies, and the ability flags copied onto the catalogue's colliders.
#include "body/LimbsCollection.h"

#include "body/BodyTestSupport.h"
#include "body/CharacterMeshParts.h"
#include "body/LimbAbilities.h"
#include "interaction/ObjectTypeScript.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// Fixture that loads the bundled catalogue for each test. The raw pointer is borrowed from the
// static LimbsCollection::collection. The fatal assertion in SetUp keeps a test body from running
// when that is null.
class LimbsCollectionTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    catalogue = LimbsCollection::collection.get();
    ASSERT_NE(catalogue, nullptr);
  }
  LimbsCollection* catalogue = nullptr;
};

TEST_F(LimbsCollectionTest, AModelSetFindsItsPartsBySlotAndByPartId) {
  CharacterMeshParts* set = catalogue->charLimbCollection[0].get();
  // Slots run from 0 to 5 in the order head, torso, armL, armR, legL, legR, so 6 is the first
  // index past the end.
  EXPECT_EQ(set->GetPartID(2), "Model_P_00-armL");
  EXPECT_FALSE(set->GetPartID(6).has_value());
  EXPECT_FALSE(set->GetPartID(-1).has_value());
  EXPECT_EQ(set->GetLimbPartObject("Model_P_00-legR"), set->GetLimbPartObject(5));
  EXPECT_EQ(set->GetLimbPartObject("Model_P_00-legX"), nullptr);
}

TEST_F(LimbsCollectionTest, TheCatalogueGivesLifeAndNameByPartIdAndNothingForUnknownParts) {
  // Starting at -1 shows that the lookup wrote both values.
  int life = -1, max = -1;
  catalogue->GetLimbLifeValues("Model_P_02-torso", life, max);
  EXPECT_EQ(life, 700);
  EXPECT_EQ(max, 700);
  EXPECT_EQ(catalogue->GetLimbName("Model_P_00-head"), "P-00 Head");
  struct Miss {
    const char* partID;
  } misses[] = {{"Model_X_99-head"}, {"None"}, {"Model_P_00-tail"}};
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.partID);
    // On the first miss both variables still hold 700 from the torso above, so reading 0 proves
    // that a miss overwrites them instead of leaving them alone.
    catalogue->GetLimbLifeValues(m.partID, life, max);
    EXPECT_EQ(life, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(catalogue->GetLimbName(m.partID), "");
    EXPECT_EQ(catalogue->GetLimbData(m.partID).hitCollData, nullptr);
  }
}

TEST_F(LimbsCollectionTest, AShorterModelNameMatchesEverySetAndTheLastWins) {
  // "Model_P_0" is contained in both set names.
  EXPECT_EQ(catalogue->GetLimbName("Model_P_0-armR"), "");
  LimbData d = catalogue->GetLimbData("Model_P_0-armR");
  EXPECT_EQ(d.objType, nullptr) << "neither set has a part with that exact ID";
  // "Model_P_00X" still contains "Model_P_00", so sets 0 and 1 both match. Set 1 wins as the later
  // one, but its own parts are not named Model_P_00, so the lookup finds no head and does not fall
  // back to set 0.
  catalogue->charLimbCollection[1]->gameObject().setName("Model_P_00X");
  EXPECT_EQ(catalogue->GetLimbName("Model_P_00-head"), "") << "the later set matches and lacks the part";
}

TEST_F(LimbsCollectionTest, GetLimbGivesAFreshCopyWithItsAbilityRecord) {
  LimbAbilities* abilities = nullptr;
  GameObject* copy = catalogue->GetLimbWithMeshCollider("Model_P_02-legL", &abilities);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(abilities, nullptr);
  EXPECT_TRUE(abilities->fullSetAbilities.ult_PlasmaBuffer);
  EXPECT_EQ(copy->transform().parent(), nullptr);
  Destroy(copy);
  // Destruction takes effect with the frame, so the catalogue is asked again after it.
  engine->Frame();
  EXPECT_EQ(catalogue->GetLimbName("Model_P_02-legL"), "P-02 LegL") << "the catalogue part stays";
  EXPECT_EQ(catalogue->GetLimb("Model_X_99-legL"), nullptr);
}

TEST_F(LimbsCollectionTest, CatalogueCollidersCarryTheirLimbFlags) {
  // The same flag is read on two right arms: set on Model_P_02, clear on Model_P_00.
  LimbData d = catalogue->GetLimbData("Model_P_02-armR");
  ASSERT_NE(d.hitCollData, nullptr);
  EXPECT_TRUE(d.hitCollData->sp_graphennium);
  EXPECT_TRUE(d.hitCollData->ult_plasmaBuffer);
  EXPECT_FALSE(d.hitCollData->sp_antiEMP);
  EXPECT_FALSE(catalogue->GetLimbData("Model_P_00-armR").hitCollData->sp_graphennium);
}

}  // namespace
