// The red damage outline of a hit collider.
#include "body/A_HitCollissions.h"

#include "body/BodyTestSupport.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/OutlineFillColor.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// Brings a prop's life to or below its redline, by melee hits or by setting lifeValue and calling
// CheckForRedLineDamage, then inspects the OutlineFillColor that redDamagedEffect points to. SetUp
// puts a MeshRenderer beside the hit component, and its material count shows whether the fill is
// laid on. The tests share these two components and follow the fill from first appearance through
// pulsing to removal.
class RedOutlineTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    GameObject& prop = engine->CreateObject("Crate");
    renderer = prop.AddComponent<MeshRenderer>();
    hit = prop.AddComponent<A_HitCollissions>();
    engine->Frame();
  }
  MeshRenderer* renderer = nullptr;
  A_HitCollissions* hit = nullptr;
};

TEST_F(RedOutlineTest, RedlinePulsesSlowThenFastAtTheCriticalLine) {
  // Life runs 250, 210, 200, 100 through this test: no fill, then a slow pulse, then a step of
  // 0.025 in place of 0.005, five times as fast.
  hit->lifeValue = 250;
  hit->MeleeHit(40);
  EXPECT_FALSE(hit->redDamagedEffect) << "210 is above the redline";
  hit->MeleeHit(10);
  ASSERT_TRUE(hit->redDamagedEffect) << "200 is at the redline";
  EXPECT_FLOAT_EQ(hit->redDamagedEffect->fadeCycleMultiplier, 0.005f);
  EXPECT_FLOAT_EQ(hit->redDamagedEffect->defaultAlpha(), 0.5f);
  EXPECT_EQ(renderer->materialCount(), 1) << "the fill material is laid over the model";
  hit->MeleeHit(100);
  EXPECT_FLOAT_EQ(hit->redDamagedEffect->fadeCycleMultiplier, 0.025f);
}

TEST_F(RedOutlineTest, OutlineGoesToTheRemoteOutlineObject) {
  GameObject& shell = engine->CreateObject("Shell");
  shell.AddComponent<MeshRenderer>();
  auto* info = hit->gameObject().AddComponent<ObjectTypeScript>();
  info->remoteOutline = &shell;
  hit->lifeValue = 150;
  hit->CheckForRedLineDamage();
  ASSERT_TRUE(hit->redDamagedEffect);
  EXPECT_EQ(&hit->redDamagedEffect->gameObject(), &shell);
}

TEST_F(RedOutlineTest, FadeToDestroyLogsOnceAndRemovesTheFill) {
  hit->lifeValue = 150;
  hit->CheckForRedLineDamage();
  // The Ref turns false once the fill is destroyed, which a raw pointer could not show.
  Ref<OutlineFillColor> fill = hit->redDamagedEffect;
  ASSERT_TRUE(fill);
  Log::Clear();
  fill->FadeToDestroy();
  fill->FadeToDestroy();
  int lines = 0;
  for (auto& l : Log::Lines()) lines += l.text == ">>> RemoveRedColorFill";
  EXPECT_EQ(lines, 1);
  engine->RunSeconds(0.6f);
  EXPECT_FALSE(fill);
  EXPECT_EQ(renderer->materialCount(), 0);
}

TEST_F(RedOutlineTest, PulseStepsPerFrameBetweenZeroAndTheTop) {
  hit->lifeValue = 150;
  hit->CheckForRedLineDamage();
  OutlineFillColor* fill = hit->redDamagedEffect.get();
  float top = 0;
  // With a step of 0.005 a frame, the climb from 0 to 0.5 takes 100 frames, so 400 are enough to
  // see the peak.
  for (int i = 0; i < 400; ++i) {
    engine->Frame();
    top = std::max(top, fill->lerpColorAlpha);
  }
  EXPECT_NEAR(top, 0.5f, 0.006f);
  EXPECT_NEAR(fill->material()->GetColor("_OutlineColor").a, fill->lerpColorAlpha, 1e-6);
}

}  // namespace
