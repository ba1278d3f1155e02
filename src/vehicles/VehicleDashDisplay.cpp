// VehicleDashDisplay: revolutions drawn as "<" and ">" around "|", speed as "000".
#include "vehicles/VehicleDashDisplay.h"

#include <cmath>

#include "platform/base/NumberText.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"

namespace game {

using namespace platform;

// Shows engine revolutions as a symmetric text bar and speed as digits on a dash canvas.
// EnableDash switches the canvas and records the state in isON, which gates the revolutions text
// but not the speed text.
HC_REGISTER_COMPONENT(VehicleDashDisplay)

std::string VehicleDashDisplay::RpmText(float fraction) {
  const float scaled = fraction * 16.0f;
  // Whole part; out-of-range revolutions read as none or as full.
  const int p = scaled > 0 ? static_cast<int>(std::fmin(scaled, 16.0f)) : 0;
  // Each arrow pair stands for two sixteenths: a fraction of 0.5 gives p = 8 and "<<<<|>>>>", and
  // 1 or more gives eight pairs. Below 2/16 there is no pair to draw, so "O" is shown.
  const int n = p / 2;
  if (p < 2) return "O";
  return std::string(static_cast<size_t>(n), '<') + "|" + std::string(static_cast<size_t>(n), '>');
}

void VehicleDashDisplay::EnableDash(bool enable) {
  GameObject* c = canvas.get();
  // Callers may ask every frame; the canvas is only touched when its state really changes.
  if (!c || c->activeSelf() == enable) return;
  c->SetActive(enable);
  isON = enable;
}

void VehicleDashDisplay::RPMtextUpdate(float percentage) {
  if (!isON) return;
  if (Text* t = rpmText.get()) t->text = RpmText(percentage);
}

void VehicleDashDisplay::SpeedTextUpdate(float vehicleSpeed) {
  if (Text* t = speedoText.get()) t->text = base::FormatNumber(vehicleSpeed, "000");
}

void VehicleDashDisplay::Fields(FieldVisitor& v) {
  v("canvas", canvas);
  v("rpmText", rpmText);
  v("speedoText", speedoText);
  v("batteryText", batteryText);
  v("nvText", nvText);
  v("lightText", lightText);
  v("weaponsText", weaponsText);
  v("isON", isON);
}

}  // namespace game
