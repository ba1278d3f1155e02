// Carried collider layers: a carried object records each enabled collider's
// object with the layer it had, moves them to the carrier's layer, and puts
// them back in the same order when the carry ends.
#pragma once
#include <vector>
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}

namespace game::carriedlayers {

// Appends (never clears first) every object of the tree, in hierarchy order,
// that has an enabled collider, with its layer; then sets its layer.
void Change(platform::Transform& root, int layer, std::vector<platform::Ref<platform::Transform>>& objects,
            std::vector<int>& layers);
// Puts the recorded layers back in list order and empties both lists.
void Restore(std::vector<platform::Ref<platform::Transform>>& objects, std::vector<int>& layers);

}  // namespace game::carriedlayers
