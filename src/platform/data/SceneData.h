// Scene data: building objects from JSON scene and template files, cloning live
// objects, loading assets/project.json, and dumping the live state as JSON.
// A file that fails to load leaves nothing of itself behind.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/data/LoadResult.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
class FieldVisitor;

// Builds every object of a scene file into the current engine and wakes them.
LoadResult LoadSceneFile(const std::string& path);
LoadResult LoadSceneText(const std::string& jsonText, const std::string& fileLabel);

// Templates live in <assets>/templates/<name>.json; null (and an error line) on failure.
GameObject* InstantiateTemplate(const std::string& name, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
GameObject* InstantiateTemplate(const std::string& name, Transform* parent = nullptr);
bool TemplateExists(const std::string& name);

// Clones a live object and its subtree through the components' fields; the copy
// is named "<name> (Clone)". References into the cloned subtree point at the copies.
GameObject* Instantiate(GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);

// Reads <assets>/project.json into ProjectSettings::current().
LoadStatus LoadProjectFile(const std::string& path);
// The same, false with the one-line message in `error` on failure.
bool LoadProjectFile(const std::string& path, std::string& error);

// Makes the engine's scene manager build scenes from the project's build list.
void InstallSceneBuilder(Engine& engine);

// Every live object (path, name, tag, layer, active flags, world position) with
// each component's fields and, under "state", its read-only run-time state; with
// `statics`, the game state kept outside objects as a top-level "statics"
// section. Keys sort by name and objects come in creation order, so the same run
// gives the same text.
std::string DumpObjectsJson(const std::function<void(FieldVisitor&)>& statics = {});

}  // namespace platform
