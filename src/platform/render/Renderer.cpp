/*
 * Keeps a renderer's material slots and computes its world bounds. Awake resolves the scene's
 * material names into slots through RenderSystem, and the shared getters and setters work on the
 * slots as they stand. Reading through material() or materials() changes state: instanceAt swaps
 * the slot's material for a copy this renderer owns and records its source, which RemoveMaterial
 * later uses to recognise the slot.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace platform {

HC_REGISTER_COMPONENT(Renderer)
HC_REGISTER_COMPONENT(MeshRenderer)
HC_REGISTER_COMPONENT(SkinnedMeshRenderer)
HC_REGISTER_COMPONENT(SpriteRenderer)

void Renderer::Fields(FieldVisitor& v) {
  v("materials", materialNames);
  v("boundsCenter", boundsCenter);
  v("boundsSize", boundsSize);
  v("isVisible", isVisible);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("sprite", sprite);
  v("color", color);
  v("flipX", flipX);
  v("flipY", flipY);
}

void Renderer::RuntimeState(FieldVisitor& v) const {
  std::vector<std::string> names;
  for (const Ref<Material>& m : slots_) names.push_back(m ? m->name() : std::string());
  v("materialSlots", names);
}

void Renderer::Awake() {
  // Slots filled before Awake win over the scene's names. A name that is not found adds no slot,
  // so later ones move up: with the second of three missing, the third lands in slot 1.
  if (!slots_.empty()) return;
  for (const std::string& n : materialNames) {
    Material* m = RenderSystem::current().FindMaterial(n);
    if (!m) Log::Warning("Renderer on " + transform().path() + ": no material named \"" + n + "\"");
    else slots_.emplace_back(m);
  }
}

Material* Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].get(); }

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (auto& s : slots_) out.push_back(s.get());
  return out;
}

void Renderer::setSharedMaterial(Material* m) {
  if (slots_.empty()) slots_.emplace_back(m);
  else slots_[0] = m;
}

void Renderer::setSharedMaterials(const std::vector<Material*>& list) {
  slots_.clear();
  for (Material* m : list) slots_.emplace_back(m);
}

Material* Renderer::instanceAt(size_t i) {
  Material* current = slots_[i].get();
  if (!current) return nullptr;
  // A slot already holding one of this renderer's instances is returned as is, so repeated calls
  // do not copy a copy.
  for (auto& own : instances_)
    if (own.get() == current) return current;
  instances_.push_back(current->Instantiate());
  // Kept at the same index as the instance in instances_; RemoveMaterial pairs the two lists by
  // position.
  instanceSources_.emplace_back(current);
  slots_[i] = instances_.back().get();
  return instances_.back().get();
}

Material* Renderer::material() { return slots_.empty() ? nullptr : instanceAt(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < slots_.size(); ++i) out.push_back(instanceAt(i));
  return out;
}

void Renderer::AddMaterial(Material* m) { slots_.emplace_back(m); }

void Renderer::RemoveMaterial(Material* m) {
  // Without this, a null argument would match the first empty slot and erase it.
  if (!m) return;
  auto madeFrom = [this, m](const Material* slot) {
    for (size_t k = 0; k < instances_.size(); ++k)
      if (instances_[k].get() == slot) return instanceSources_[k].get() == m;
    return false;
  };
  auto it = std::find_if(slots_.begin(), slots_.end(),
                         [&](const Ref<Material>& r) { return r.get() == m || (r && madeFrom(r.get())); });
  if (it != slots_.end()) slots_.erase(it);
}

void Renderer::RemoveMaterialAt(int index) {
  if (index >= 0 && index < materialCount()) slots_.erase(slots_.begin() + index);
}

Bounds Renderer::bounds() const {
  const Transform& t = transform();
  const Vector3 e = boundsSize * 0.5f;
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  // Each bit of i picks a side on one axis: i = 5 gives +x, -y, +z. All eight corners are needed
  // because rotation can make any of them the extreme one.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner = boundsCenter + Vector3{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
    const Vector3 w = t.TransformPoint(corner);
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
  }
  return Bounds::FromCenterSize((lo + hi) * 0.5f, hi - lo);
}

}  // namespace platform
