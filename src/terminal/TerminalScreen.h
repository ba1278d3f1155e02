// What the title, pause and game-over screens set up alike when they are
// created: the one live screen of each kind, the HUD manager beside them and
// the mask over their panel; and the bounded append to a screen's label.
#pragma once
#include <string_view>

#include "platform/core/Ref.h"

namespace platform {
class Component;
class GameObject;
class Mask;
}

namespace game {

class OSD_toggleButtons;
class TextLabel;

namespace screen {

// The live screen of kind T: the last one created, until it is destroyed.
template <class T>
class Live {
 public:
  static T* Get() { return ref().get(); }
  static void Set(T* screen) { ref() = screen; }
  static void Release(const T* screen) {
    if (ref().get() == screen) ref().reset();
  }

 private:
  static platform::Ref<T>& ref() {
    static platform::Ref<T> live;
    return live;
  }
};

// The HUD manager on the screen's object and the mask on the panel's parent
// (left empty when absent).
void FindParts(const platform::Component& screen, const platform::GameObject* panel,
               platform::Ref<OSD_toggleButtons>& buttons, platform::Ref<platform::Mask>& mask);

// Appends to the shared console text and the label; after a line break the
// label keeps to the length bound and the shared text follows it.
void AppendBounded(TextLabel* label, std::string_view text);

}  // namespace screen
}  // namespace game
