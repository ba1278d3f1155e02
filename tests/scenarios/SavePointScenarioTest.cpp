// The bundled game scene: a player-side robot body walking through the save
// point saves the game once, and the point stays gone after reloading that save.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/services/Files.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "state/SavePoints.h"

namespace {

using namespace platform;
using namespace game;
namespace fs = std::filesystem;

int SavesLogged() {
  int n = 0;
  for (const auto& l : Log::Lines())
    if (l.text.rfind(">>> Game Saved: ", 0) == 0) ++n;
  return n;
}

void SetLayerInTree(GameObject& go, int layer) {
  go.setLayer(layer);
  for (int i = 0; i < go.transform().childCount(); ++i) SetLayerInTree(go.transform().GetChild(i)->gameObject(), layer);
}

class SavePointScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  SavePointScenarioTest() : GameSceneTest("hc-savepoint-scenario") {}
  // Walks the body along x at 3 m/s, one step per frame.
  void walk(GameObject& body, float fromX, float toX) {
    const float step = 3.0f * engine->frameTime() * (toX > fromX ? 1 : -1);
    for (float x = fromX; step > 0 ? x < toX : x > toX; x += step) {
      body.transform().setPosition({x, 0, 0});
      engine->Frame();
    }
  }
  SaveGamePoint* bundledPoint() {
    auto* manager = FindObjectOfType<SavePointManager>();
    return manager && manager->savaPoints.size() == 1 ? manager->savaPoints[0].get() : nullptr;
  }
};

TEST_F(SavePointScenarioTest, PlayerBodyWalkingThroughTheSavePointSavesOnce) {
  SceneManager::LoadScene(1);
  engine->RunSeconds(2);
  SaveGamePoint* point = bundledPoint();
  ASSERT_NE(point, nullptr);
  const float pointX = point->transform().position().x;
  const std::string saveFile = GameFileManager::Instance().GetMainSaveFile();
  EXPECT_EQ(fs::path(saveFile).parent_path(), dir);
  // The first start has made the first cloud save: clear it away so that only
  // the save point's save can bring the file back.
  ASSERT_EQ(SavesLogged(), 1);
  fs::remove(saveFile);
  for (int i = 0; i < 3; ++i) fs::remove(GameFileManager::Instance().GetBackUpFile(i));
  Log::Clear();

  // A robot of the enemy side walking through leaves it alone.
  GameObject* robot = InstantiateTemplate("RobotBody", {pointX - 6, 0, 0}, Quaternion::identity());
  ASSERT_NE(robot, nullptr);
  engine->Frame();
  walk(*robot, pointX - 6, pointX + 6);
  EXPECT_EQ(SavesLogged(), 0);
  EXPECT_TRUE(point->gameObject().activeSelf());
  Destroy(*robot);

  // The same body on the player's side: standing inside does nothing, leaving saves.
  GameObject* player = InstantiateTemplate("RobotBody", {pointX - 6, 0, 0}, Quaternion::identity());
  ASSERT_NE(player, nullptr);
  SetLayerInTree(*player, game::layer::PlayerBody);
  player->setTag("Player");
  engine->Frame();
  walk(*player, pointX - 6, pointX);
  EXPECT_EQ(SavesLogged(), 0);
  EXPECT_TRUE(point->gameObject().activeSelf());
  walk(*player, pointX, pointX + 6);
  EXPECT_EQ(SavesLogged(), 1);
  EXPECT_FALSE(point->gameObject().activeSelf());
  ASSERT_TRUE(fs::exists(saveFile));
  std::string saved;
  ASSERT_TRUE(DESEncryption().TryDecrypt(File::ReadAllText(saveFile).value_or(""),
                                         ProjectSettings::current().getString("keyWord", ""), saved));
  EXPECT_NE(saved.find("SAVEGAMEPOINTS-|True"), std::string::npos);

  // Walking back through the place where it stood saves nothing more.
  walk(*player, pointX + 6, pointX - 6);
  EXPECT_EQ(SavesLogged(), 1);

  // Reloading the last save brings the scene back without the used point.
  GameDataScript::ReloadLastSavePoint();
  engine->RunSeconds(1.5f);
  point = bundledPoint();
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->isUsed);
  EXPECT_FALSE(point->gameObject().activeSelf());
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
