// The bundled game scene's interaction area: the player walks up to a crate,
// reads its marker, browses to the rack and back, opens the crate with P1,
// locks a slide door at its panel and is then refused by it, sees the trap door
// lock while its robot lives, saves, and a second start restores the doors and
// the hurt and moved objects.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "interaction/DoorAnimatedSlide.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/Files.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"

namespace {

using namespace platform;
using namespace game;

// The raw pointers are filled once by start() and are not refreshed later. Stages that replace the
// engine have to look objects up again through In(), which searches the current scene by name.
class InteractionScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  InteractionScenarioTest() : GameSceneTest("hc-interaction") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    // The save has to be on disk before start() loads the scene.
    testing_scenarios::WriteWholePlayerSave();
  }
  // An ASSERT_ macro returns from the function it stands in, so this helper is void and a failed
  // lookup ends the helper, not the calling test.
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);
    player = GameObject::Find(kMainPlayerName);
    ASSERT_NE(player, nullptr);
    sensor = player->GetComponentInChildren<ObjectInteraction>();
    ASSERT_NE(sensor, nullptr);
  }
  // The path is relative to the area. A missing object and a missing component both give null, so
  // callers assert the result before they use it.
  template <class T>
  T* In(const char* path) {
    Transform* t = area()->transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  GameObject* area() { return GameObject::Find("Area_Interaction"); }
  // The player at the area's local point, facing along +x (the way the camera looks).
  void place(Vector3 local) {
    // The offset is added along the world axes; the area's own rotation and scale play no part.
    player->transform().setPosition(area()->transform().position() + local);
    player->transform().setRotation(Quaternion::Euler(Vector3{0, 90, 0}));
  }
  // Gives the captions of the action buttons now visible, in list order. A HUD that does not exist
  // yet gives an empty list, the same as a HUD with no button showing.
  std::vector<std::string> words() {
    std::vector<std::string> w;
    OSD_toggleButtons* hud = OSD_toggleButtons::thisObject ? OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>() : nullptr;
    if (!hud || !hud->objActionButtons) return w;
    for (auto& b : hud->objActionButtons->buttons)
      if (b.tButton && b.tButton->gameObject().activeInHierarchy()) w.push_back(b.GetText());
    return w;
  }
  // Unlike words(), this needs the HUD to exist already. A missing info display or text gives an
  // empty string.
  std::string marker() {
    OSD_toggleButtons* hud = OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>();
    Transform* t = hud->objectInfoDisplay ? hud->objectInfoDisplay->transform().Find("Text") : nullptr;
    auto* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text : "";
  }
  // Counts exact name matches in the audio system's play record. The count is cumulative, so
  // proving a new play takes a count from before it.
  int plays(const std::string& clip) {
    return static_cast<int>(std::count_if(AudioSystem::current().plays().begin(), AudioSystem::current().plays().end(),
                                          [&](const PlayRecord& p) { return p.clip == clip; }));
  }
  // Takes a point on the test's own clock, not a duration: runTo(2.2f) and then runTo(3.0f) runs
  // 2.2 s and then 0.8 s. Targets must rise, and time run directly through the engine is not
  // counted in ran_.
  void runTo(float t) {
    engine->RunSeconds(t - ran_);
    ran_ = t;
  }
  float ran_ = 0;
  GameObject* player = nullptr;
  ObjectInteraction* sensor = nullptr;
};

TEST_F(InteractionScenarioTest, CrateDoorsTrapAndTheirSave) {
  start();
  auto* crate = In<ObjectCrate>("SupplyCrate01");
  auto* lid = In<ObjectTypeScript>("SupplyCrate01/CrateLid");
  auto* rack = In<ObjectTypeScript>("WeaponsRack01");
  auto* door = In<DoorAnimatedSlide>("SlideDoor01");
  auto* trap = In<DoorAnimatedSlide>("TrapDoor01");
  ASSERT_TRUE(crate && lid && rack && door && trap);

  place({-2.4f, 0, 0});
  // ran_ is still 0 here, so the runTo targets below count from the start of the script. The scene
  // load lies 3 s further back.
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/interaction.json").ok);
  runTo(2.2f);
  ASSERT_EQ(sensor->objectCount, 2) << "the crate lid and the rack are in front";
  // Either object may come first, so the browsing checks compare against whichever it was. With
  // two objects, one step right and one step left must end where they began.
  ObjectTypeScript* first = sensor->GetSelectedObject();
  ASSERT_TRUE(first == lid || first == rack);
  runTo(3.0f);
  EXPECT_NE(sensor->GetSelectedObject(), first) << "Selection_R browses on";
  runTo(4.0f);
  EXPECT_EQ(sensor->GetSelectedObject(), first) << "Selection_L browses back";
  // The crate steps need the lid selected. With the rack first the rest of the test is skipped,
  // not failed.
  if (first != lid) GTEST_SKIP() << "the rack came first";
  EXPECT_EQ(marker().substr(0, 12), "Supply Crate");
  EXPECT_EQ(words(), (std::vector<std::string>{"OPEN", "CARRY"}));
  Renderer* lidLook = lid->GetComponent<Renderer>();
  std::vector<std::string> looks;
  // An empty slot adds an empty name, so the list keeps one entry per material slot and back() is
  // the last slot.
  for (Material* m : lidLook->sharedMaterials()) looks.push_back(m ? m->name() : "");
  EXPECT_EQ(looks.back(), "OutlineFill (Instance)") << "the selection's outline";

  runTo(6.0f);
  EXPECT_FALSE(crate->isClosed) << "P1 opened it";
  EXPECT_EQ(plays("Crate_Open"), 1);
  EXPECT_TRUE(In<Collider>("SupplyCrate01/Mag_9MM_Crate01")->enabled()) << "its contents can be taken";

  // At the slide door's panel.
  place({1.4f, 0, 2.7f});
  runTo(7.5f);
  EXPECT_EQ(sensor->GetSelectedObject(), In<ObjectTypeScript>("SlideDoor01/Panel"));
  EXPECT_EQ(words(), (std::vector<std::string>{"LOCK"}));
  runTo(9.5f);
  EXPECT_TRUE(door->isLocked);
  EXPECT_EQ(In<ObjectTypeScript>("SlideDoor01/Panel")->description, "LOCKED");
  // Taken after the locking, so only a later play of the clip can raise the count.
  int lockedBefore = plays("Door_Locked");
  place({4, 0, 1.5f});
  runTo(10.5f);
  EXPECT_GT(plays("Door_Locked"), lockedBefore) << "the lock refuses the player";
  EXPECT_FALSE(door->isOpen);
  // The clock reads 10.5 s and start() ran 3 s before it, so 13.5 s have passed since the load,
  // well beyond the 6 s.
  EXPECT_TRUE(trap->isLocked) << "locked 6 s after start while its robot lives";

  // Hurt one barrel; the other one has come to rest since the start.
  In<A_HitCollissions>("Barrel02")->lifeValue = 250;
  PlayerStatsManager::MainSaveGame(false);  // as a save point saves
  runTo(12.0f);
  std::string saved = GameDataScript::GetAllPlayerDataString();
  // Both doors were found locked above. The newline closes the list, so a third flag would fail
  // the match.
  EXPECT_NE(saved.find("SLIDEDOORS-|True,True\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("OBJLIFE-IA_Barrel02|250"), std::string::npos);
  EXPECT_EQ(saved.find("OBJLIFE-IA_Barrel01"), std::string::npos) << "an unhurt object writes no life";
  EXPECT_NE(saved.find("TRNSFRM-IA_Barrel01|"), std::string::npos) << "it rested";
  EXPECT_EQ(saved.find("TRNSFRM-IA_Barrel02"), std::string::npos) << "never rested nor put down";

  // A second run from that save.
  engine.reset();
  // The old engine is already gone through reset(); a plain assignment would build the new one
  // while the old one was still alive. The pointers taken in the first run must not be used from
  // here on.
  engine = std::make_unique<Engine>();
  InstallSceneBuilder(*engine);
  // Set before the load, so the flag already holds while the scene comes up.
  GameDataScript::isReloading = true;
  SceneManager::LoadScene(1);
  engine->RunSeconds(3);
  EXPECT_TRUE(In<DoorAnimatedSlide>("SlideDoor01")->isLocked);
  EXPECT_EQ(In<ObjectTypeScript>("SlideDoor01/Panel")->description, "LOCKED");
  EXPECT_EQ(In<A_HitCollissions>("Barrel02")->lifeValue, 250);
}

// The rack offers "STORE" to an empty-handed player too, but the dispatch sets
// no store motion (type 0) until there is a weapon in hand.
TEST_F(InteractionScenarioTest, AnUnarmedPlayerAtTheRackGetsNoStoreMotion) {
  start();
  auto* rack = In<ObjectTypeScript>("WeaponsRack01");
  ASSERT_NE(rack, nullptr);
  place({-2.4f, 0, 0});
  engine->RunSeconds(0.5f);
  // Which object is selected first is not fixed, so this browses up to three times and stops at
  // the rack. The assertion below catches a rack that was not reached.
  for (int i = 0; i < 3 && sensor->GetSelectedObject() != rack; ++i) sensor->BrowseObjects(true);
  ASSERT_EQ(sensor->GetSelectedObject(), rack);
  engine->RunSeconds(0.5f);
  // Guards the premise: with a weapon in hand the zero checked below would say nothing about the
  // empty-handed case.
  ASSERT_EQ(player->GetComponent<ZK_PlayerControls>()->weaponType, 0);
  EXPECT_EQ(words(), (std::vector<std::string>{"STORE"}));
  EXPECT_EQ(player->GetComponent<Animator>()->GetInteger("InteractType"), 0);
}

}  // namespace
