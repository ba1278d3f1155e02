// Lights: state only (type, colour, intensity, range, spot angle, shadows).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

// Carries a light's settings and passes each to a visitor by name; nothing here computes with
// them. Left at its defaults, it is a white point light of intensity 1 and range 10 that has
// shadows set to None.
class Light : public Component {
  HC_COMPONENT(Light, Component)
  LightType lightType = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
  void Fields(FieldVisitor& v) override {
    v("lightType", lightType);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("spotAngle", spotAngle);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
  }
};

}  // namespace platform
