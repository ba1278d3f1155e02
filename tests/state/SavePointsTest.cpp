// Save points: the record of used points, how it is applied at start, and a
// used point saving the game and going away.
#include <gtest/gtest.h>

#include "state/DESEncryption.h"
#include "state/SavePoints.h"
#include "state/StateFixture.h"

namespace {

using game::GameDataScript;
using game::SaveGamePoint;
using game::SavePointManager;

class SavePointsTest : public testing_state::StateTest {
 protected:
  SavePointManager* makePoints(int count) {
    std::string json = R"({"objects": [{"name": "SavePoints", "components": [{"type": "SavePointManager", "savaPoints": [)";
    std::string children;
    for (int i = 0; i < count; ++i) {
      json += (i ? ", " : "") + std::string("\"SavePoints/P") + std::to_string(i) + "#SaveGamePoint\"";
      children += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                  R"(", "components": [{"type": "SaveGamePoint"}]})";
    }
    json += "]}], \"children\": [" + children + "]}]}";
    platform::LoadResult r = platform::LoadSceneText(json, "points");
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? r.roots[0]->GetComponent<SavePointManager>() : nullptr;
  }
  static std::vector<bool> active(SavePointManager& m) {
    std::vector<bool> out;
    for (auto& p : m.savaPoints) out.push_back(p->gameObject().activeSelf());
    return out;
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

TEST_F(SavePointsTest, UsingAPointRecordsItSavesAndRemovesIt) {
  SavePointManager* m = makePoints(3);
  ASSERT_TRUE(m);
  engine->Frame();
  m->savaPoints[1]->UseSavePoint();
  std::string record;
  ASSERT_TRUE(GameDataScript::GetGameSavePointState(record));
  EXPECT_EQ(record, "False,True,False");
  EXPECT_EQ(active(*m), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(exists(files().GetMainSaveFile()));
  std::string saved;
  ASSERT_TRUE(game::DESEncryption().TryDecrypt(readFile(files().GetMainSaveFile()), testing_state::kKeyWord, saved));
  EXPECT_NE(saved.find("SAVEGAMEPOINTS-|False,True,False"), std::string::npos);
}

}  // namespace
