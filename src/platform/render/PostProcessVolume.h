// Post-processing volumes: state only. Each effect has its own active switch;
// the volume has a weight and a priority, and is global or bounded by its box.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

// Starts switched off and neutral, with zero offsets and a white filter. The ranges noted on the
// members are not enforced here.
struct ColorAdjustments {
  bool active = false;
  float postExposure = 0;
  float contrast = 0;    // -100 .. 100
  float saturation = 0;  // -100 .. 100
  float hueShift = 0;    // -180 .. 180
  Color colorFilter{1, 1, 1, 1};
  void Fields(FieldVisitor& v) {
    v("active", active);
    v("postExposure", postExposure);
    v("contrast", contrast);
    v("saturation", saturation);
    v("hueShift", hueShift);
    v("colorFilter", colorFilter);
  }
};

// An effect that is only switched on and given a strength.
struct IntensityEffect {
  // The effects that share this struct are aliases of one type, so overloads cannot tell them
  // apart; only the member name in the volume does.
  bool active = false;
  float intensity = 0;
  void Fields(FieldVisitor& v) {
    v("active", active);
    v("intensity", intensity);
  }
};
using ChromaticAberration = IntensityEffect;
using MotionBlur = IntensityEffect;

struct Bloom {
  bool active = false;
  // Starts at 0 apart from the switch, so setting active alone still leaves a strength of zero.
  float intensity = 0;
  float threshold = 0.9f;
  Color tint{1, 1, 1, 1};
  void Fields(FieldVisitor& v) {
    v("active", active);
    v("intensity", intensity);
    v("threshold", threshold);
    v("tint", tint);
  }
};

// As with bloom, the switch and the strength are separate, while smoothness and the black colour
// already have usable defaults.
struct Vignette {
  bool active = false;
  float intensity = 0;
  float smoothness = 0.2f;
  Color color{0, 0, 0, 1};
  void Fields(FieldVisitor& v) {
    v("active", active);
    v("intensity", intensity);
    v("smoothness", smoothness);
    v("color", color);
  }
};

// Owns one of each effect by value, so every volume has its own settings and no effect can be
// null. A new volume is global with full weight 1, but all its effects are inactive.
class PostProcessVolume : public Component {
  HC_COMPONENT(PostProcessVolume, Component)
  bool isGlobal = true;
  float weight = 1;
  float priority = 0;
  float blendDistance = 0;
  ColorAdjustments colorAdjustments;
  ChromaticAberration chromaticAberration;
  MotionBlur motionBlur;
  Bloom bloom;
  Vignette vignette;
  void Fields(FieldVisitor& v) override {
    v("isGlobal", isGlobal);
    v("weight", weight);
    v("priority", priority);
    v("blendDistance", blendDistance);
    // Each effect is passed whole under its own name and lists its members in its own Fields, so
    // equal names such as "active" stay apart.
    v("colorAdjustments", colorAdjustments);
    v("chromaticAberration", chromaticAberration);
    v("motionBlur", motionBlur);
    v("bloom", bloom);
    v("vignette", vignette);
  }
};

}  // namespace platform
