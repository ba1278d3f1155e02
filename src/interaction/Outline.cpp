// Selection highlights and authored fills: one material appended to each
// renderer of the model, removed again when switched off.
#include "interaction/Outline.h"

#include <string>

#include "interaction/MaterialsCollection.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Outline and OutlineFill share one mechanism: Awake records the renderers and makes a private
// fill material, enabling the component appends that material to the renderers, and disabling
// removes it. Both switch themselves off in Awake, so nothing is drawn until something enables
// them. Appending and removing must stay paired on the same renderer list and the same material.
// ObjectOutline works differently and only activates or deactivates a list of objects.
HC_REGISTER_COMPONENT(Outline)
HC_REGISTER_COMPONENT(OutlineFill)
HC_REGISTER_COMPONENT(ObjectOutline)

namespace {
const char* kFillInstanceName = "OutlineFill (Instance)";

// Each class keeps the scene's collection once found (gone again with the scene).
Material* collectionMaterial(Ref<MaterialsCollection>& cache, std::string MaterialsCollection::*field) {
  // The member pointer selects which material field to resolve. An empty cache triggers a new
  // search, so a collection lost with its scene is replaced by the next one found.
  if (!cache) cache = MaterialsCollection::Find();
  return cache ? MaterialsCollection::Resolve((*cache).*field) : nullptr;
}
Ref<MaterialsCollection> outlineCollection, fillCollection;
}  // namespace

void OutlineRenderers::Collect(Component& owner) {
  renderers_.clear();
  // The argument true includes inactive children, so parts that are shown later carry the fill
  // too.
  for (Renderer* r : owner.GetComponentsInChildren<Renderer>(true)) renderers_.emplace_back(r);
}

void OutlineRenderers::appendTo(Renderer& r) {
  if (fill_) r.AddMaterial(fill_.get());
}

void OutlineRenderers::RemoveAll() {
  if (!fill_) return;
  // A renderer destroyed meanwhile is skipped; the others still lose the fill.
  for (auto& ref : renderers_)
    if (Renderer* r = ref.get()) r->RemoveMaterial(fill_.get());
}

namespace {
std::unique_ptr<Material> ownCopy(Material* shared) {
  // Each component gets its own instance, so changing the depth test on one does not alter the
  // others. With no shared material a bare one is made, and the result is never null.
  std::unique_ptr<Material> m = shared ? shared->Instantiate() : std::make_unique<Material>(kFillInstanceName);
  m->setName(kFillInstanceName);
  return m;
}
}  // namespace

// ---- Outline ----

Outline::Outline() = default;
Outline::~Outline() = default;

void Outline::Awake() {
  renderers_.Collect(*this);
  renderers_.SetFill(ownCopy(collectionMaterial(outlineCollection, &MaterialsCollection::outlineFillMaterial)));
  setEnabled(false);
  outlineMode = Mode::SilhouetteOnly;
}

void Outline::OnEnable() {
  // Collecting again picks up parts attached since the last time. OnDisable removes the fill from
  // this same list, so the list must not be rebuilt while the fill is on.
  renderers_.Collect(*this);
  // A weapon mount's highlight leaves the loose weapons lying on it dark.
  bool mount = gameObject().name().find("WeaponMount") != std::string::npos;
  renderers_.Append([mount](Renderer& r) {
    if (!mount) return true;
    const Transform* parent = r.transform().parent();
    // A renderer is left out when it or its direct parent is on the loose object layer.
    return r.gameObject().layer() != layer::LooseObject &&
           !(parent && parent->gameObject().layer() == layer::LooseObject);
  });
  UpdateMaterialProperties();
}

void Outline::OnDisable() { renderers_.RemoveAll(); }

// SetOutlineMode only stores the mode; the material follows when this runs, either by a direct
// call or at the next enabling.
void Outline::UpdateMaterialProperties() {
  if (Material* m = renderers_.fill()) m->SetFloat("_ZTest", FillZTest(outlineMode));
}

void Outline::Fields(FieldVisitor& v) { v("outlineMode", outlineMode); }

// ---- OutlineFill ----

OutlineFill::OutlineFill() = default;
OutlineFill::~OutlineFill() = default;

void OutlineFill::Awake() {
  renderers_.Collect(*this);
  mask_ = collectionMaterial(fillCollection, &MaterialsCollection::outlineMaskMaterial);
  renderers_.SetFill(ownCopy(collectionMaterial(fillCollection, &MaterialsCollection::outlineFillMaterial)));
  setEnabled(false);
  outlineMode = Mode::SilhouetteOnly;
}

void OutlineFill::OnEnable() {
  // Unlike Outline, this uses the list made in Awake, so renderers added afterwards get no fill.
  renderers_.Append([](Renderer&) { return true; });
  UpdateMaterialProperties();
}

void OutlineFill::OnDisable() { renderers_.RemoveAll(); }

void OutlineFill::UpdateMaterialProperties() {
  // The mask is the collection's material and not a copy, so the last component to run this
  // decides its depth test for all users.
  if (mask_) mask_->SetFloat("_ZTest", MaskZTest(outlineMode));
  if (Material* m = renderers_.fill()) m->SetFloat("_ZTest", FillZTest(outlineMode));
}

void OutlineFill::Fields(FieldVisitor& v) { v("outlineMode", outlineMode); }

// ---- ObjectOutline ----

void ObjectOutline::Awake() { ShowOutlines(false); }

void ObjectOutline::ShowOutlines(bool show) {
  // Awake asks for false, so objects are hidden at creation only if isOutlineOn was true by then;
  // otherwise the call ends here and leaves their state alone.
  if (show == isOutlineOn) return;
  for (auto& ref : outlineObjects)
    if (GameObject* go = ref.get()) go->SetActive(show);
  isOutlineOn = show;
}

void ObjectOutline::Fields(FieldVisitor& v) {
  v("outlineObjects", outlineObjects);
  v("isOutlineOn", isOutlineOn);
}

}  // namespace game
