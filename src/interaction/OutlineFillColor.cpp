// The pulsing colour fill: per-frame alpha steps between 0 and the fill's alpha.
#include "interaction/OutlineFillColor.h"

#include "interaction/MaterialsCollection.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

// Lays one extra material over the renderers of a model and makes its alpha rise and fall. Awake
// collects the renderers and makes the material, OnEnable adds it to them and OnDisable takes it
// off, so the material is owned here and only lent out. Update moves the alpha one step per frame,
// turning near zero and near defaultAlpha_, which keeps the peak while fillColor_.a carries the
// current value.
HC_REGISTER_COMPONENT(OutlineFillColor)

namespace {
Material* sharedFill() {
  static Ref<Material> cached;  // found once, like every user of the collection
  // A failed lookup is not remembered, so the next call tries again; on null, Awake builds a plain
  // material instead.
  if (!cached)
    if (MaterialsCollection* mc = MaterialsCollection::Find())
      cached = MaterialsCollection::Resolve(mc->outlineFillColorMaterial);
  return cached.get();
}
}  // namespace

// Both are defined here because the header only forward-declares Material, and destroying the
// unique_ptr needs the full type.
OutlineFillColor::OutlineFillColor() = default;
OutlineFillColor::~OutlineFillColor() = default;

void OutlineFillColor::Awake() {
  for (Renderer* r : GetComponentsInChildren<Renderer>(true)) renderers_.emplace_back(r);
  if (Material* shared = sharedFill()) material_ = shared->Instantiate();
  else material_ = std::make_unique<Material>("OutlineFillColor (Instance)");
  material_->setName("OutlineFillColor (Instance)");
  outlineMode = Mode::OutlineVisible;
}

void OutlineFillColor::OnEnable() {
  for (auto& ref : renderers_) {
    Renderer* r = ref.get();
    if (!r) continue;
    // Weapons held within the model keep their own look.
    if (&r->gameObject() != &gameObject() && r->gameObject().GetComponent<WeaponType>()) continue;
    r->AddMaterial(material_.get());
  }
  defaultAlpha_ = fillColor_.a;
  UpdateMaterialProperties();
}

void OutlineFillColor::OnDisable() {
  for (auto& ref : renderers_) {
    // A renderer destroyed meanwhile (a limb cut off) is skipped; the rest still lose the fill.
    if (Renderer* r = ref.get()) r->RemoveMaterial(material_.get());
  }
}

void OutlineFillColor::SetFillColor(Color c) {
  fillColor_ = c;
  defaultAlpha_ = c.a;
  UpdateMaterialProperties();
}

void OutlineFillColor::SetSilhouetteMode() {
  outlineMode = Mode::SilhouetteOnly;
  UpdateMaterialProperties();
}

void OutlineFillColor::UpdateMaterialProperties() {
  if (!material_) return;
  material_->SetColor("_OutlineColor", fillColor_);
  material_->SetFloat("_ZTest", FillZTest(outlineMode));
}

void OutlineFillColor::Update() {
  if (fadeCycleMultiplier <= 0) return;
  float a = lerpColorAlpha + (goingUp ? fadeCycleMultiplier : -fadeCycleMultiplier);
  // With a step of 0.003 and a top of 0.13 the alpha climbs to about 0.132 before it turns. Once
  // readyForDestruction sets the top to 0, a positive alpha can only fall.
  float top = readyForDestruction ? 0 : defaultAlpha_;
  if (a >= top) goingUp = false;
  else if (a <= 0) goingUp = true;
  lerpColorAlpha = a;
  fillColor_.a = a;
  if (material_) material_->SetColor("_OutlineColor", fillColor_);
}

void OutlineFillColor::FadeToDestroy() {
  if (fading_) return;
  fading_ = true;
  Log::Info(">>> RemoveRedColorFill");
  readyForDestruction = true;
  Destroy(this, 0.5f);
}

void OutlineFillColor::JustDestroy() { Destroy(this); }

}  // namespace game
