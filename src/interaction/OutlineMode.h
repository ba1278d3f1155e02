// The outline mode shared by the outline, fill and colour-fill components, and
// the depth-compare numbers it gives their materials' "_ZTest" (4 drawn where
// visible, 5 drawn where hidden, 8 always).
#pragma once

namespace platform {
class Material;
class Renderer;
}  // namespace platform

namespace game {

enum class OutlineMode { OutlineAll = 0, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

inline float FillZTest(OutlineMode m) {
  switch (m) {
    case OutlineMode::OutlineAll:
    case OutlineMode::OutlineAndSilhouette: return 8;
    case OutlineMode::OutlineVisible: return 4;
    case OutlineMode::OutlineHidden:
    case OutlineMode::SilhouetteOnly: return 5;
  }
  return 4;
}

inline float MaskZTest(OutlineMode m) {
  return m == OutlineMode::OutlineAndSilhouette || m == OutlineMode::SilhouetteOnly ? 4 : 8;
}

}  // namespace game
