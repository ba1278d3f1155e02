// Body state on the bundled robot body: limb loss after the frame, hand
// weapons dropped, a lost leg fells the body, death when the torso is spent.
#include "body/HumanoidDamageSys.h"

#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/BodyTestSupport.h"
#include "body/DamagedFillColor.h"
#include "body/LifeSys.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/OutlineFillColor.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// Hits single limb colliders of a fully initialised robot and runs frames, so that the polling
// turns a life of 0 into a lost limb, dropped weapons, a fall or death. The robot holds a knife on
// the left and a pistol on the right, wired into its weapon component by hand, and a drop manager
// collects what falls. A hit only lowers life, so tests must run at least one frame before looking
// at its consequences; direct calls such as FallDownRagdollPassives show their effects at once.
class HumanoidDamageSysTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    // Must come before makeBody, whose 150 frames load the limbs from this catalogue.
    loadCatalogue();
    body = makeBody("Robot");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->GetPartsManager()->isInitialized);
    limbs = body->GetPartsManager();
    drops = engine->CreateObject("0A_WeaponsCollection").AddComponent<WeaponDropsManager>();
    weapons = body->GetComponent<AI_Weapons>();
    ASSERT_NE(weapons->gunHandPos.get(), nullptr);
    ASSERT_NE(weapons->knifeHandPos.get(), nullptr);
    knife = hold("W_Knife_PlasmaEdge", weapons->knifeHandPos.get());
    gun = hold("W_Pistol_P9", weapons->gunHandPos.get());
    // Later tests check that these references are emptied and the current weapon falls back to
    // Unarmed, which means something only if they start out filled.
    weapons->knife = &knife->transform();
    weapons->pistol = &gun->transform();
    weapons->currentWeapon = game::WeaponKind::Pistol;
    weapons->currentWeaponType = gun->GetComponent<WeaponType>();
  }
  // Parents the weapon to the hand and names the body as its user. A drop has to undo both links.
  GameObject* hold(const std::string& templateName, Transform* hand) {
    GameObject* w = InstantiateTemplate(templateName, hand);
    EXPECT_NE(w, nullptr) << templateName;
    w->GetComponent<WeaponType>()->SetWeaponUser(&body->transform());
    return w;
  }
  // Compares by object. An entry whose weapon has been destroyed reads as empty and is passed over
  // before it is dereferenced.
  static bool listed(const std::vector<Ref<WeaponType>>& list, GameObject* w) {
    for (auto& r : list)
      if (r && &r->gameObject() == w) return true;
    return false;
  }
  HumanoidDamageSys* body = nullptr;
  LimbsPartManager* limbs = nullptr;
  AI_Weapons* weapons = nullptr;
  WeaponDropsManager* drops = nullptr;
  GameObject* knife = nullptr;
  GameObject* gun = nullptr;
};

TEST_F(HumanoidDamageSysTest, WearsItsFirstModelSetWithCatalogueLives) {
  // This is the slot order used throughout: 0 head, 1 torso, 2 left arm, 3 right arm, 4 left leg,
  // 5 right leg.
  EXPECT_EQ(limbs->GetLimbsInUse(),
            "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR");
  EXPECT_EQ(LifeListText(body->GetLimbLifeValues()), "300,600,400,400,450,450");
  EXPECT_TRUE(limbs->abilityManager.comboAbilities.sp_RecoilAbsorb) << "dampers on both arms";
}

TEST_F(HumanoidDamageSysTest, ALimbAtZeroIsDetachedAfterTheFrameNotInsideTheHit) {
  // 500 damage against 300 life: the life stops at 0 and does not go to -200.
  body->colliderHead->BulletHit(500, false);
  EXPECT_EQ(body->colliderHead->lifeValue, 0);
  EXPECT_FALSE(body->isHeadDetached) << "the hit only lowers the life";
  engine->Frame();
  EXPECT_TRUE(body->isHeadDetached);
  // The slot keeps its place and is marked "None", so the other limbs do not shift to new indices.
  EXPECT_EQ(limbs->partIDs_inUse[0], "None");
  EXPECT_FALSE(body->colliderHead->GetCollider()->enabled());
  EXPECT_FALSE(body->lifeSystem->isDead) << "a robot without noHeadDeath lives on";
  EXPECT_FALSE(limbs->abilityManager.activeHeadAbilities.hd_TargetInfo);
}

TEST_F(HumanoidDamageSysTest, LosingAnArmDropsWhatThatHandHeld) {
  struct Case {
    bool left;
    bool knifeDropped, gunDropped;
  } cases[] = {{false, false, true}, {true, true, true}};
  // One spent collider takes the whole arm: the left is hit on its lower collider, the right on
  // its upper one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left ? "left arm" : "right arm");
    (c.left ? body->colliderArmLL : body->colliderArmRU)->MeleeHit(9999);
    engine->Frame();
    EXPECT_TRUE(c.left ? body->isArmLDetached : body->isArmRDetached);
    EXPECT_TRUE(Log::Contains(c.left ? "Robot lost left arm" : "Robot lost right arm"));
    EXPECT_EQ(knife->transform().parent() == nullptr, c.knifeDropped);
    EXPECT_EQ(gun->transform().parent() == nullptr, c.gunDropped);
    // Already Unarmed after the first round although the knife is still in the left hand, because
    // the pistol was the weapon in use.
    EXPECT_EQ(weapons->currentWeapon, game::WeaponKind::Unarmed);
    EXPECT_EQ(weapons->knife.get() == nullptr, c.knifeDropped);
    EXPECT_EQ(weapons->pistol.get(), nullptr);
    // Dropped the weapon's own way: loose, falling, and a robot's drop a second later.
    GameObject* dropped = c.left ? knife : gun;
    auto* rb = dropped->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(dropped->GetComponent<WeaponType>()->GetWeaponUser(), nullptr);
    EXPECT_EQ(dropped->layer(), game::layer::IgnoreRobots) << "the robots leave it alone a moment";
    // Crosses the one-second delay after which the weapon joins the drop list and leaves the layer
    // that robots ignore.
    engine->RunSeconds(1.1f);
    EXPECT_TRUE(listed(drops->aiDrops, gun));
    EXPECT_EQ(listed(drops->aiDrops, knife), c.knifeDropped);
    EXPECT_EQ(dropped->layer(), game::layer::LooseObject);
  }
  EXPECT_TRUE(Log::Contains(">>> WEAPON AddToDropList"));
  EXPECT_TRUE(Log::Contains("AI weapon removed"));
  // Each lost arm reads 0 as a whole, though just one of its two colliders was hit.
  EXPECT_EQ(LifeListText(body->GetLimbLifeValues()), "300,600,0,0,450,450");
}

TEST_F(HumanoidDamageSysTest, WeaponsStuckInALostLimbFallOutWithTheirOwnDrop) {
  // The knife sits in the lower arm while the hit below lands on the upper one, so the loss must
  // search both colliders for stuck weapons.
  GameObject* stuck = InstantiateTemplate("W_Knife_PlasmaEdge", &body->colliderArmLL->transform());
  ASSERT_NE(stuck, nullptr);
  body->colliderArmLU->MeleeHit(9999);
  engine->Frame();
  EXPECT_TRUE(body->isArmLDetached);
  EXPECT_EQ(stuck->transform().parent(), nullptr);
  EXPECT_EQ(stuck->tag(), "ObjectTag");
  ASSERT_NE(stuck->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(stuck->GetComponent<Rigidbody>()->isKinematic());
  // Pulling the blade out costs the collider it was stuck in one melee hit of that weapon, so the
  // lower arm does not keep its full 400.
  EXPECT_EQ(body->colliderArmLL->lifeValue, 400 - stuck->GetComponent<WeaponType>()->meleeDamage)
      << "pulled out of the lower arm, which still had its life";
  EXPECT_TRUE(Log::Contains("AI weapon removed"));
  engine->RunSeconds(1.1f);
  EXPECT_TRUE(listed(drops->aiDrops, stuck));
}

TEST_F(HumanoidDamageSysTest, LosingALegFellsTheBodyUnlessBypassed) {
  // Lets the next leg loss pass without a fall. The 1.1 s further down let the bypass run out, so
  // losing the second leg counts again.
  body->BypassImmobilization(1);
  body->colliderLegLU->MeleeHit(9999);
  engine->Frame();
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_FALSE(body->isImmobilized) << "a hand drop keeps it standing";
  engine->RunSeconds(1.1f);
  auto* rb = body->GetComponent<Rigidbody>();  // the template's kinematic root body
  ASSERT_NE(rb, nullptr);
  // Puts the root body in a known resting state. Finding it non-kinematic and under gravity
  // afterwards is then the work of the fall.
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  body->colliderLegRL->MeleeHit(9999);
  engine->Frame();
  EXPECT_TRUE(body->isLegRDetached);
  EXPECT_TRUE(body->isImmobilized);
  EXPECT_FALSE(rb->isKinematic()) << "the body falls";
  EXPECT_TRUE(rb->useGravity());
}

TEST_F(HumanoidDamageSysTest, ASpentTorsoKillsTheRobot) {
  body->colliderTorso->BulletHit(9999, false);
  engine->Frame();
  EXPECT_TRUE(body->isTorsoDetached);
  EXPECT_TRUE(body->lifeSystem->isDead);
  EXPECT_EQ(body->gameObject().tag(), "DeadTag");
  // A dead robot is treated as a passive body from here on, and its thinking component is switched
  // off with it.
  EXPECT_EQ(limbs->modelType, LimbsPartManager::LimbsModelType::Passive);
  EXPECT_FALSE(body->GetComponent<AI_MainControl>()->enabled());
  EXPECT_TRUE(Log::Contains("Robot died"));
  EXPECT_EQ(knife->transform().parent(), nullptr);
  EXPECT_EQ(gun->transform().parent(), nullptr);
  EXPECT_EQ(weapons->currentWeapon, game::WeaponKind::Unarmed);
  EXPECT_EQ(body->lifeSystem->mapMarkerColor, LifeSys::mapMarkerColorDead);
  engine->RunSeconds(1.1f);
  // The torso gets its object tag only after a delay, so this is checked 1.1 s after death and not
  // in the same frame.
  EXPECT_EQ(body->colliderTorso->gameObject().tag(), "ObjectTag");
  std::vector<int> saved;
  // This fixture sets no id, and the entry written by the death save is found under "0". Index 1
  // is the torso slot.
  ASSERT_TRUE(GameDataScript::GetBodyLife("0", saved));
  EXPECT_EQ(saved[1], 0);
}

TEST_F(HumanoidDamageSysTest, DroppingALimbLeavesALooseCopyWithItsLife) {
  // Only the lower collider is lowered; the upper one still has its full life. The loose copy must
  // carry 123, not 400.
  body->colliderArmRL->lifeValue = 123;
  body->DropLimbIndex(3, false);
  // The worn arm is spent inside the call, but it counts as detached only after the polling in the
  // next frame.
  EXPECT_EQ(body->colliderArmRU->lifeValue, 0);
  engine->Frame();
  EXPECT_TRUE(body->isArmRDetached);
  GameObject* loose = nullptr;
  // The part's name together with a missing parent singles out the loose copy, since a part still
  // worn hangs below the body.
  for (auto& go : engine->objects())
    if (go->name().find("Model_P_00_ArmR") != std::string::npos && !go->transform().parent()) loose = go.get();
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetComponent<A_HitCollissions>()->lifeValue, 123);
  EXPECT_TRUE(loose->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(loose->GetComponent<Rigidbody>()->isKinematic());
  body->DropLimbIndex(3, false);  // already gone: nothing more
  engine->Frame();
}

TEST_F(HumanoidDamageSysTest, AWorldBodyWithEveryLimbGoneButALiveTorsoBecomesALooseTorso) {
  Ref<GameObject> self = &body->gameObject();
  // The torso is left out on purpose. Were it spent too, the robot would die as a whole instead of
  // making way for a loose torso.
  for (auto* c : {body->colliderHead.get(), body->colliderArmLU.get(), body->colliderArmRU.get(),
                  body->colliderLegLU.get(), body->colliderLegRU.get()})
    c->MeleeHit(9999);
  engine->Frame();  // the swap is decided while polling; the object goes at the frame's end
  EXPECT_FALSE(self) << "the body made way for a loose torso";
  // Becomes true only if an unparented torso part exists and has kept the body's full 600 life.
  bool looseTorso = false;
  for (auto& go : engine->objects())
    if (go->name().find("Model_P_00_Torso") != std::string::npos && !go->transform().parent())
      looseTorso = go->GetComponent<A_HitCollissions>()->lifeValue == 600;
  EXPECT_TRUE(looseTorso);
}

TEST_F(HumanoidDamageSysTest, ALooseTorsoDiesOnItsOwnAndTakesItsSaveEntriesAlong) {
  // The id is set before the drop because the loose torso takes it over as its objectID and uses
  // it to find the entries to remove.
  body->GetComponent<BodyLimbSaveState>()->uID = "Wreck01";
  GameDataScript::SaveBodyLife("Wreck01", {0, 600, 0, 0, 0, 0});
  // Slot 1 dropped with a life of 80, so the single bullet of 100 below finishes it.
  GameObject* torso = limbs->DropCurrentLimb(1, 80);
  ASSERT_NE(torso, nullptr);
  Ref<GameObject> ref = torso;
  auto* hit = torso->GetComponent<A_HitCollissions>();
  EXPECT_EQ(torso->GetComponent<ObjectTypeScript>()->objectID, "Wreck01");
  engine->RunSeconds(3.1f);  // past its start-up silence
  hit->BulletHit(100, false);
  EXPECT_TRUE(Log::Contains("Robot is Dead Model_P_00_Torso"));
  std::vector<int> saved;
  EXPECT_FALSE(GameDataScript::GetBodyLife("Wreck01", saved));
  EXPECT_TRUE(hit->isDead);
  // The torso goes about 4 s after its death, 3 s lying and 1 s of effects. The checks at 3.5 s
  // and 4.5 s stand on either side of that.
  engine->RunSeconds(3.5f);
  EXPECT_TRUE(ref) << "lies 3 s, then 1 s while its effects play";
  engine->RunSeconds(1.0f);
  EXPECT_FALSE(ref);
}

// A robot that can no longer walk stops steering: its navigation agent goes off
// with the leg, and with its life.
TEST_F(HumanoidDamageSysTest, LosingALegOrDyingSwitchesTheNavigationAgentOff) {
  auto* agent = body->gameObject().AddComponent<NavAgent>();
  // Confirms that the agent starts switched on, so finding it off later is a change made by the
  // body.
  ASSERT_TRUE(agent->enabled());
  body->colliderLegRU->MeleeHit(9999);
  engine->Frame();
  ASSERT_TRUE(body->isImmobilized);
  EXPECT_FALSE(agent->enabled()) << "off with the leg";

  // A second robot is needed because the first one's agent is already off. makeBody runs its own
  // frames, so this robot is initialised and ready to be hit.
  HumanoidDamageSys* other = makeBody("Other", "EnemyBot", {5, 0, 0});
  auto* otherAgent = other->gameObject().AddComponent<NavAgent>();
  other->colliderTorso->BulletHit(9999, false);
  engine->Frame();
  ASSERT_TRUE(other->lifeSystem->isDead);
  EXPECT_FALSE(otherAgent->enabled()) << "off at death";
}

// A lifeless body falls into its ragdoll without dying: a robot lets go of its
// weapons and stops thinking and steering, and its limbs can be picked up.
TEST_F(HumanoidDamageSysTest, FallDownRagdollPassivesDropsALifelessBodyWithoutKillingIt) {
  auto* agent = body->gameObject().AddComponent<NavAgent>();
  // No frame follows this call, so everything checked below must have been done before it
  // returned, unlike limb loss, which waits for the polling.
  body->FallDownRagdollPassives();
  EXPECT_FALSE(body->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(body->GetComponent<AI_MainControl>()->enabled());
  EXPECT_FALSE(agent->enabled());
  EXPECT_EQ(knife->transform().parent(), nullptr);
  EXPECT_EQ(gun->transform().parent(), nullptr);
  EXPECT_TRUE(body->basicRagdoll->isRagdollState);
  EXPECT_FALSE(body->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(body->colliderTorso->gameObject().tag(), "ObjectTag");
  EXPECT_EQ(body->colliderLegLU->gameObject().tag(), "ObjectTag");
  // The fall shares its outward signs with death: no steering, no thinking, weapons gone. Only the
  // dead flag and the tag tell the two apart.
  EXPECT_FALSE(body->lifeSystem->isDead);
  EXPECT_NE(body->gameObject().tag(), "DeadTag");
}

// A destroyed torso is laid over with the dark fill (its red outline goes),
// and a spent torso dropped loose carries the same fill.
TEST_F(HumanoidDamageSysTest, ADestroyedTorsoTurnsDark) {
  // This is the worn model part, which carries the outline and the fill. It is not the collider
  // that takes the hits.
  GameObject* torsoPart = limbs->GetLimbInUse(1);
  ASSERT_NE(torsoPart, nullptr);
  // 600 less 450 leaves 150, low enough for the red outline but still above 0, so the torso is not
  // destroyed yet.
  body->colliderTorso->MeleeHit(450);  // to the redline: the red outline shows on the worn torso
  ASSERT_NE(torsoPart->GetComponent<OutlineFillColor>(), nullptr);
  body->colliderTorso->MeleeHit(9999);
  engine->Frame();
  EXPECT_EQ(torsoPart->GetComponent<OutlineFillColor>(), nullptr);
  ASSERT_NE(torsoPart->GetComponent<DamagedFillColor>(), nullptr);
  auto* r = torsoPart->GetComponent<Renderer>();
  ASSERT_NE(r, nullptr);
  std::vector<Material*> slots = r->sharedMaterials();
  ASSERT_FALSE(slots.empty());
  // The fill is appended, so it must be in the last slot, behind the part's own materials.
  EXPECT_EQ(slots.back()->name(), "DamageFillColor (Instance)");

  // A life of 0 marks the copy as spent. The fill is already on it when the call returns, and its
  // display name says it is damaged.
  GameObject* loose = limbs->DropCurrentLimb(1, 0);
  ASSERT_NE(loose, nullptr);
  EXPECT_NE(loose->GetComponent<DamagedFillColor>(), nullptr);
  EXPECT_EQ(loose->GetComponent<ObjectTypeScript>()->objectName, "P-00 Torso (Damaged)");
}

// A box-head robot wrecked to nothing is removed with its entries; the death
// save, the polling and the rest check that follow must not write them again.
TEST_F(HumanoidDamageSysTest, ADestroyedBodysEntriesStayGone) {
  body->boxHeadType = true;
  body->GetComponent<BodyLimbSaveState>()->uID = "Box01";
  body->transform().setPosition({3, 0, 3});  // the origin counts as never saved
  // The entries must exist first, otherwise finding them empty later would prove nothing. The
  // stored place also makes the body one that answers broadcasts, so the guard is really put to
  // work.
  body->SaveBodyLifeAndPos();
  ASSERT_FALSE(GameDataScript::playerData.GetString("TRNSFRM-Box01").empty());
  ASSERT_TRUE(body->GetComponent<BodyLimbSaveState>()->HasSavedTranform()) << "it answers save broadcasts";
  Ref<GameObject> self = &body->gameObject();
  for (auto* c : {body->colliderHead.get(), body->colliderArmLU.get(), body->colliderArmRU.get(),
                  body->colliderLegLU.get(), body->colliderLegRU.get(), body->colliderTorso.get()})
    c->MeleeHit(9999);
  // 240 frames are 4 s at 60 frames a second, enough for the wreck to go after 3 s. The loop stops
  // early once the body is destroyed.
  for (int frame = 0; frame < 240 && self; ++frame) {
    engine->Frame();
    // Raised after frame 61 and lowered again after frame 80, a little over one second in, while
    // the wreck still exists and could answer.
    GameDataScript::isSaving = frame > 60 && frame < 80;  // a save broadcast meanwhile
    // Checked after each frame so that an entry written and removed again would also be caught.
    // The pose key is left out because removing a body's entries keeps it.
    for (const char* key : {"BDLIFE-Box01", "TRNSFRM-Box01", "LIMB-Box01"})
      ASSERT_TRUE(GameDataScript::playerData.GetString(key).empty()) << key << " at frame " << frame;
  }
  GameDataScript::isSaving = false;
  EXPECT_FALSE(self) << "the wreck is gone 3 s later";
}

}  // namespace
