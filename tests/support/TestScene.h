// Scene files built in code for tests, in place of JSON pasted together from
// strings: objects with a name, layer, tag, position, scale, active flag,
// components and children.
//
//   LoadResult r = LoadObjects({SceneObject("Crate").Layer(16).At(0, 1, 0)
//                                   .With("BoxCollider", {{"size", {1, 1, 1}}})}, "crate");
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/data/SceneData.h"
#include "support/Json.h"

namespace testsupport {

class SceneObject {
 public:
  explicit SceneObject(std::string name) : json_({{"name", std::move(name)}}) {}

  SceneObject& Layer(int layer) {
    json_["layer"] = layer;
    return *this;
  }
  SceneObject& Tag(std::string tag) {
    json_["tag"] = std::move(tag);
    return *this;
  }
  SceneObject& At(float x, float y, float z) {
    json_["position"] = {x, y, z};
    return *this;
  }
  SceneObject& Scale(float x, float y, float z) {
    json_["scale"] = {x, y, z};
    return *this;
  }
  // Built inactive (or active) in the scene.
  SceneObject& Active(bool active) {
    json_["active"] = active;
    return *this;
  }
  // A component of `type` with the given field values.
  SceneObject& With(const std::string& type, Json fields = Json::object()) {
    fields["type"] = type;
    json_["components"].push_back(std::move(fields));
    return *this;
  }
  SceneObject& Child(const SceneObject& child) {
    json_["children"].push_back(child.json_);
    return *this;
  }
  const Json& json() const { return json_; }

 private:
  Json json_;
};

// The text of a scene file holding `objects` as its roots.
inline std::string SceneText(const std::vector<SceneObject>& objects) {
  Json scene = {{"objects", Json::array()}};
  for (const SceneObject& o : objects) scene["objects"].push_back(o.json());
  return scene.dump();
}

// Builds the objects into the current engine, as a scene file labelled `label`.
inline platform::LoadResult LoadObjects(const std::vector<SceneObject>& objects, const std::string& label) {
  return platform::LoadSceneText(SceneText(objects), label);
}

}  // namespace testsupport
