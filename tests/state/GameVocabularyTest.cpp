// The game's shared layer and tag names against the project file the scenes
// are authored with: a layer renumbered or a tag renamed there shows here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "state/GameVocabulary.h"
#include "support/GameTest.h"

namespace game {
namespace {

class GameVocabularyTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
  }
  const platform::ProjectSettings& project() { return platform::ProjectSettings::current(); }
};

TEST_F(GameVocabularyTest, EveryLayerConstantHasItsNumberInTheProjectFileAndEveryNamedLayerHasAConstant) {
  std::set<int> named;
  for (const auto& [name, number] : kNamedLayers) {
    EXPECT_EQ(project().layerByName(name), number) << name;
    named.insert(number);
  }
  for (int i = 0; i < 32; ++i) {
    if (project().layerNames[i].empty()) continue;
    EXPECT_TRUE(named.count(i)) << "layer " << i << " has no constant";
  }
  EXPECT_EQ(project().layerByName("PlayerBody"), layer::PlayerBody);
  EXPECT_EQ(project().layerByName("RobotBody"), layer::RobotBody);
  EXPECT_EQ(project().layerByName("LooseObject"), layer::LooseObject);
  EXPECT_EQ(project().layerByName("IgnorePlayer"), layer::IgnorePlayer);
  EXPECT_EQ(project().layerByName("IgnoreRobots"), layer::IgnoreRobots);
}

TEST_F(GameVocabularyTest, EveryTagConstantIsAProjectTagAndEveryTagTheProjectAddsHasAConstant) {
  std::set<std::string> constants(std::begin(tag::kAll), std::end(tag::kAll));
  for (const std::string& t : constants) EXPECT_TRUE(project().hasTag(t)) << t;
  platform::ProjectSettings engineOnly;
  engineOnly.reset();  // the engine's own tags, which the game need not name
  for (const std::string& t : project().tags) {
    if (engineOnly.hasTag(t)) continue;
    EXPECT_TRUE(constants.count(t)) << t << " has no constant";
  }
}

}  // namespace
}  // namespace game
