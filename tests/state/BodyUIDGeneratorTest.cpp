// The body id tool: prefixes by name, numbering, renaming and look-up.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "state/BodyUIDGenerator.h"

namespace {

// Sends one generator through names whose order matters, since the counters carry from row to row.
// Both names without a known prefix get BP-000 and leave the count alone, so Body_Pose still gets
// BP-001. The id replaces the last space-separated word, or is appended when there is just one.
TEST(BodyUIDGeneratorTest, IdsCountUpByNamePrefixAndTakeThePlaceOfTheCopyNumberInTheName) {
  platform::Engine engine;
  game::BodyUIDGenerator gen;
  struct Case {
    const char* name;
    const char* id;
    const char* newName;
  } cases[] = {
      {"AI_Enemy_Robot (3)", "AE-001", "AI_Enemy_Robot AE-001"},
      {"AI_Enemy_Robot (4)", "AE-002", "AI_Enemy_Robot AE-002"},
      {"Crate", "BP-000", "Crate BP-000"},
      {"Old Crate", "BP-000", "Old BP-000"},
      {"Body_Pose AI_Enemy", "BP-001", "Body_Pose BP-001"},
      {"AI_Neutral", "AN-001", "AI_Neutral AN-001"},
  };
  std::vector<platform::GameObject*> objects;
  for (const Case& c : cases) {
    platform::GameObject& go = engine.CreateObject(c.name);
    objects.push_back(&go);
    std::string newName;
    EXPECT_EQ(gen.AddBody(go, newName), c.id) << c.name;
    EXPECT_EQ(newName, c.newName) << c.name;
  }
  EXPECT_EQ(gen.GetGeneratedUID(*objects[1]), "AE-002");
  EXPECT_EQ(gen.GetGeneratedUID(engine.CreateObject("other")), "");
  // Three digits are a minimum width: the next id is 1000 and is not cut.
  gen.bpCount = 999;
  std::string newName;
  EXPECT_EQ(gen.AddBody(engine.CreateObject("Body_Pose"), newName), "BP-1000");
}

}  // namespace
