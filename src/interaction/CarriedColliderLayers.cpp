/*
 * Moves the collider objects of a carried tree to another layer and back, through two caller-owned
 * lists that run in parallel: entry i of one is the object, entry i of the other its former layer.
 * Restore must run between two Change calls. Otherwise an object on layer 3 moved twice to 8 is
 * recorded as 3, then 8, and ends on 8.
 */
#include "interaction/CarriedColliderLayers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game::carriedlayers {

using namespace platform;

void Change(Transform& root, int layer, std::vector<Ref<Transform>>& objects, std::vector<int>& layers) {
  for (Transform* t : root.gameObject().GetComponentsInChildren<Transform>(true)) {
    bool enabledCollider = false;
    // One enabled collider among several is enough; objects with none keep their layer and are not
    // recorded.
    for (Collider* c : t->gameObject().GetComponents<Collider>()) enabledCollider |= c->enabled();
    if (!enabledCollider) continue;
    objects.emplace_back(t);
    layers.push_back(t->gameObject().layer());
    t->gameObject().setLayer(layer);
  }
}

void Restore(std::vector<Ref<Transform>>& objects, std::vector<int>& layers) {
  // Stops at the shorter list, and skips objects that no longer exist.
  for (size_t i = 0; i < objects.size() && i < layers.size(); ++i)
    if (Transform* t = objects[i].get()) t->gameObject().setLayer(layers[i]);
  objects.clear();
  layers.clear();
}

}  // namespace game::carriedlayers
