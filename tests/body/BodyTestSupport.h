// A fresh engine with the bundled limb catalogue loaded, and helpers to build
// robot bodies from the bundled template.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "state/GameStateReset.h"
#include "support/GameTest.h"
#include "support/Json.h"

namespace body_testing {

inline std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BodyTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    game::ResetGameState();
    platform::Application::setAssetsPath(HC_SOURCE_ASSETS);
    std::string error;
    ASSERT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
    platform::Log::Clear();
    engine = std::make_unique<platform::Engine>();
  }
  void TearDown() override {
    engine.reset();
    game::LimbsCollection::collection = nullptr;
    game::ResetGameState();
  }

  // The game scene's limb catalogue object, loaded on its own.
  void loadCatalogue() {
    auto scene = testsupport::Json::parse(readText(std::string(HC_SOURCE_ASSETS) + "/scenes/game.json"));
    testsupport::Json only = {{"objects", testsupport::Json::array()}};
    for (auto& o : scene["objects"])
      if (o["name"] == "0A_LimbsCollection") only["objects"].push_back(o);
    platform::LoadResult r = platform::LoadSceneText(only.dump(), "catalogue");
    ASSERT_TRUE(r.ok) << r.error;
  }

  // A robot body from the bundled template, initialised (its limbs loaded).
  game::HumanoidDamageSys* makeBody(const std::string& name = "Robot", const std::string& tag = "EnemyBot",
                                    platform::Vector3 at = {}) {
    platform::GameObject* go = platform::InstantiateTemplate("RobotBody", at, platform::Quaternion::identity());
    if (!go) {
      for (auto& l : platform::Log::Lines()) ADD_FAILURE() << l.text;
      return nullptr;
    }
    go->setName(name);
    go->setTag(tag);
    engine->RunFrames(150);  // past the 1.3 s load and the one-second initialisation
    return go->GetComponent<game::HumanoidDamageSys>();
  }

  std::unique_ptr<platform::Engine> engine;
};

}  // namespace body_testing
