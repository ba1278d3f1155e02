// KnifeEffects: a stun effect is left where it hit (it rides on the torso it
// stuns); every other effect travels with the blade.
#include "weapons/KnifeEffects.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneData.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(KnifeEffects)

void KnifeEffects::Start() {
  if (GameObject* edge = plasmaBlade.get()) edge->transform().setLocalScale(plasmaBladeOffScale);
}

void KnifeEffects::ShowKnifeStabEffect(Vector3 point) {
  if (knifeStabEffectParticle.empty()) return;
  Quaternion rot = transform().rotation() * Quaternion::Euler(-90, 0, 0);
  GameObject* effect = InstantiateTemplate(knifeStabEffectParticle, point, rot);
  if (!effect) return;
  currentEffect = &effect->transform();
  effect->SetActive(true);
  if (effectType != KnifeEffectType::Stun) effect->transform().SetParent(&transform(), true);
  ShowPlasmaBlade(true);
}

void KnifeEffects::ShowPlasmaBlade(bool show) {
  GameObject* edge = plasmaBlade.get();
  if (!edge) return;
  // The last switch decides: an unfinished tween of the other way must not end it.
  Tween::Cancel(*edge);
  if (show) Tween::Scale(*edge, Vector3::one(), 1).setEase(Ease::InOutBounce);
  else Tween::Scale(*edge, plasmaBladeOffScale, 0.7f).setEase(Ease::OutQuad);
}

void KnifeEffects::Fields(FieldVisitor& v) {
  v("knifeStabEffectParticle", knifeStabEffectParticle);
  v("effectType", effectType);
  v("plasmaBlade", plasmaBlade);
  v("slashSound1", slashSound1);
  v("slashSound2", slashSound2);
  v("hitSound", hitSound);
  v("throwSound", throwSound);
  v("currentEffect", currentEffect);
  v("plasmaBladeOffScale", plasmaBladeOffScale);
}

}  // namespace game
