// Vehicle_HUD, VehicleMapMarkerEnabler and the empty vehicle fittings.
#include "vehicles/Vehicle_HUD.h"

#include <algorithm>
#include <cmath>

#include "platform/base/NumberText.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/VehicleSaveState.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(Vehicle_HUD)
HC_REGISTER_COMPONENT(VehicleMapMarkerEnabler)
HC_REGISTER_COMPONENT(VehicleBatteryManager)
HC_REGISTER_COMPONENT(VehicleTakenAIReaction)

std::string Vehicle_HUD::SpeedText(float vehicleSpeed) {
  return "[" + base::FormatNumber(vehicleSpeed, "000") + "]";
}

std::string Vehicle_HUD::BoostText(int barNum, int maxNum) {
  // Out-of-range counts draw a full or an empty bar rather than a broken one.
  const int total = std::max(maxNum, 0);
  // total is at least 0, so the clamp's bounds are in order and neither string length can go
  // negative and turn huge as size_t. 12 of 10 draws ten bars, -1 of 10 draws none, and a negative
  // maximum gives "[]".
  const int bars = std::clamp(barNum, 0, total);
  return "[" + std::string(static_cast<size_t>(bars), '|') + std::string(static_cast<size_t>(total - bars), '-') + "]";
}

void Vehicle_HUD::Start() {
  // The bar starts half open, at -122.5, the same place SetRPMvalue(0.5) puts it.
  if (RectTransform* m = maskTransform.get()) m->setOffsetMax({-kBarWidth / 2, m->offsetMax().y});
}

void Vehicle_HUD::SetSpeedText(float vehicleSpeed) { SetSpeedText(SpeedText(vehicleSpeed)); }

void Vehicle_HUD::SetSpeedText(const std::string& text) {
  if (Text* t = speedText.get()) t->text = text;
}

void Vehicle_HUD::SetRPMvalue(float percent) {
  // percent is a fraction: 0 moves the mask's right edge in by the full width, -245, and 1 brings
  // it to 0; 0.25 gives -183.75. Nothing clamps it here, so callers keep it in 0..1. The vertical
  // offset is kept.
  if (RectTransform* m = maskTransform.get()) m->setOffsetMax({percent * kBarWidth - kBarWidth, m->offsetMax().y});
}

void Vehicle_HUD::SetBoostText(int barNum, int maxNum) { SetBoostText(BoostText(barNum, maxNum)); }

void Vehicle_HUD::SetBoostText(const std::string& text) {
  if (Text* t = powerText.get()) t->text = text;
}

void Vehicle_HUD::SetBoostPercentage(float percent) {
  // Rounds down, so a bar shows only once it is full: 0.55 of 10 draws five.
  SetBoostText(static_cast<int>(std::floor(static_cast<float>(boostValueMax) * percent)), boostValueMax);
}

void Vehicle_HUD::Fields(FieldVisitor& v) {
  v("speedText", speedText);
  v("powerText", powerText);
  v("maskTransform", maskTransform);
  v("boostValue", boostValue);
  v("boostValueMax", boostValueMax);
}

void VehicleMapMarkerEnabler::ShowMarker(bool show) {
  if (GameObject* m = mapMarker.get()) m->SetActive(show);
}

void VehicleMapMarkerEnabler::Start() {
  // Without a marker no timer is started.
  if (!mapMarker) return;
  Ref<VehicleMapMarkerEnabler> self(this);
  // The tween is only a timer and ignores the time scale, so it also runs while game time stands
  // still. The reference is weak because the vehicle may be gone when it ends.
  Tween::Value(gameObject(), 0.0f, 1.0f, kStartCheckSeconds).setIgnoreTimeScale(true).setOnComplete([self] {
    VehicleMapMarkerEnabler* me = self.get();
    if (!me) return;
    auto* save = me->GetComponentInParent<VehicleSaveState>();
    // A saved pose is taken as the sign that the vehicle was used. The check only shows the
    // marker; without an entry the marker keeps its state.
    if (save && save->HasSavedTranform()) me->ShowMarker(true);
  });
}

void VehicleMapMarkerEnabler::Fields(FieldVisitor& v) { v("mapMarker", mapMarker); }

}  // namespace game
