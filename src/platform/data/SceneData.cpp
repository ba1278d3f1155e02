/*
 * Builds object trees in the current engine from scene text, template files or live objects. Scene
 * loads and template instancing share one path: a SceneBuilder makes the objects while waking is
 * suspended, its finish() resolves references and wakes them, and an error rolls the build back.
 * Cloning needs no file: cloneTree makes bare copies and notes which original each came from, then
 * component fields travel through JSON so that references can be redirected. Scene failures come
 * back in the LoadResult, while template and clone failures are logged.
 */
#include "platform/data/SceneData.h"

#include <map>
#include <nlohmann/json.hpp>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/internal/SceneBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"

namespace platform {

using nlohmann::json;
using data::LoadError;

namespace {

// Runs a build with wake-up suspended; on failure removes all it made.
template <class F>
bool guardedBuild(data::SceneBuilder& b, LoadStatus& status, const std::string& file, F&& f) {
  // The old flag is saved, not assumed false, so a build started while waking is already suspended
  // leaves it suspended.
  Engine& engine = Engine::current();
  bool wasSuspended = engine.awakeSuspended();
  engine.setAwakeSuspended(true);
  try {
    f();
    // Inside the try, because a reference that cannot be resolved must undo the build like any
    // other error.
    b.finish();
    engine.setAwakeSuspended(wasSuspended);
    return true;
  } catch (const LoadError& e) {
    status = LoadStatus::Failed(e);
  } catch (const std::exception& e) {
    status = LoadStatus::Failed(file, "", std::string("unexpected error: ") + e.what());
  }
  // Comes before the flag is restored, so the half-built objects are removed while waking is still
  // held back.
  b.rollback();
  engine.setAwakeSuspended(wasSuspended);
  return false;
}

// A scene's "renderSettings" over the settings in force; the sky by material name.
RenderSettingsState ReadRenderSettings(const json& j, const std::string& label) {
  data::LoadPlace where{label, "", "renderSettings"};
  if (!j.is_object()) where.fail("must be an object");
  // Works on a copy: keys the scene omits keep their present value, and an error thrown midway
  // leaves the live settings untouched.
  RenderSettingsState s = RenderSettings::current();
  // No field read here may be a reference, so the resolver always fails. "skybox" is exempted from
  // the unused-key check because it is handled by hand below.
  data::JsonReadVisitor v(j, where, [](const json&, RefSlot, const data::LoadPlace& f) { f.fail("not a reference"); },
                          {"skybox"});
  s.Fields(v);
  v.checkAllUsed();
  // A missing key keeps the current sky and null removes it. Anything else must be a string that
  // names a known material.
  if (auto it = j.find("skybox"); it != j.end()) {
    if (it->is_null()) {
      s.skybox = nullptr;
    } else {
      Material* sky = it->is_string() ? RenderSystem::current().FindMaterial(it->get<std::string>()) : nullptr;
      if (!sky) (where / "skybox").fail("must name a material");
      s.skybox = sky;
    }
  }
  return s;
}

}  // namespace

LoadResult LoadSceneText(const std::string& text, const std::string& label) {
  json doc;
  try {
    doc = data::ParseJson(text, label);
  } catch (const LoadError& e) {
    return LoadStatus::Failed(e);
  }
  if (!doc.is_object() || !doc.contains("objects"))
    return LoadStatus::Failed(label, "", "a scene file is an object with an \"objects\" array");
  // Unknown keys fail the load, so a misspelling such as "rendersettings" is reported instead of
  // silently ignored.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "name" && it.key() != "renderSettings")
      return LoadStatus::Failed(label, "", "unknown key '" + it.key() + "'");
  // In force before the objects wake; a failed load puts the old ones back.
  const RenderSettingsState before = RenderSettings::current();
  if (doc.contains("renderSettings")) {
    try {
      // The assignment happens only if reading succeeds, so the early return below has nothing to
      // restore.
      RenderSettings::current() = ReadRenderSettings(doc["renderSettings"], label);
    } catch (const LoadError& e) {
      return LoadStatus::Failed(e);
    }
  }
  LoadResult r;
  data::SceneBuilder b;
  std::vector<GameObject*> roots;
  // The builder writes any error into the status part of r, and the roots are handed over only on
  // success.
  if (guardedBuild(b, r, label, [&] { roots = b.buildAll(doc["objects"], nullptr, label); })) {
    r.ok = true;
    r.roots = std::move(roots);
  } else {
    RenderSettings::current() = before;
  }
  return r;
}

LoadResult LoadSceneFile(const std::string& path) {
  std::string text;
  try {
    text = data::ReadFileText(path);
  } catch (const LoadError& e) {
    return LoadStatus::Failed(e);
  }
  return LoadSceneText(text, path);
}

bool TemplateExists(const std::string& name) {
  try {
    // Loads and parses the file, so a template that is present but has broken JSON also counts as
    // not existing.
    data::SceneBuilder::loadTemplate(name);
    return true;
  } catch (const LoadError&) {
    return false;
  }
}

namespace {
GameObject* instantiateTemplate(const std::string& name, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
  data::SceneBuilder b;
  GameObject* made = nullptr;
  LoadStatus status;
  bool ok = guardedBuild(b, status, "templates/" + name + ".json", [&] {
    made = &b.buildTemplate(name, parent);
    // Placed before finish() wakes the objects, so their wake-up code already sees the final pose.
    // Position and rotation are given together or not at all; without them the template's own pose
    // stays.
    if (position) made->transform().SetPositionAndRotation(*position, *rotation);
  });
  if (!ok) {
    Log::Error("Cannot instantiate template '" + name + "': " + status.error);
    return nullptr;
  }
  return made;
}
}  // namespace

GameObject* InstantiateTemplate(const std::string& name, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return instantiateTemplate(name, parent, &position, &rotation);
}

GameObject* InstantiateTemplate(const std::string& name, Transform* parent) {
  return instantiateTemplate(name, parent, nullptr, nullptr);
}

namespace {

// Copies objects depth first with default-valued components, recording each original and its copy
// in `map`. Field copying waits for `pairs`, because a component may refer to an object further
// down the tree that has no copy yet.
GameObject& cloneTree(GameObject& src, Transform* parent, std::map<Object*, Object*>& map,
                      std::vector<std::pair<Component*, Component*>>& pairs, bool root) {
  Engine& engine = Engine::current();
  GameObject& copy = engine.CreateObject(root ? src.name() + " (Clone)" : src.name(), parent);
  map[&src] = &copy;
  map[&src.transform()] = &copy.transform();
  copy.setTag(src.tag());
  copy.setLayer(src.layer());
  copy.transform().setLocalPosition(src.transform().localPosition());
  copy.transform().setLocalRotation(src.transform().localRotation());
  copy.transform().setLocalScale(src.transform().localScale());
  if (!src.activeSelf()) copy.SetActive(false);
  for (auto& c : src.components()) {
    // The new object already has its transform, mapped above, so adding another is skipped.
    if (&*c == &src.transform() || c->isDestroyed()) continue;
    Component* cc = copy.AddComponent(c->type());
    if (!cc) continue;
    cc->setEnabled(c->enabled());
    map[c.get()] = cc;
    pairs.push_back({c.get(), cc});
  }
  for (GameObject* child : src.childObjects()) cloneTree(*child, &copy.transform(), map, pairs, false);
  return copy;
}

}  // namespace

GameObject* Instantiate(GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  if (copy) copy->transform().SetPositionAndRotation(position, rotation);
  return copy;
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
  if (original.isDestroyed()) return nullptr;
  Engine& engine = Engine::current();
  bool wasSuspended = engine.awakeSuspended();
  engine.setAwakeSuspended(true);
  std::map<Object*, Object*> map;
  std::vector<std::pair<Component*, Component*>> pairs;
  // The world pose is kept because the copied local values mean something else under another
  // parent. With plain parents, an original at local x 2 under a parent at x 10 stands at 12;
  // cloned without a parent it would land at 2, so it is moved back to 12.
  Vector3 wp = original.transform().position();
  Quaternion wr = original.transform().rotation();
  GameObject& copy = cloneTree(original, parent, map, pairs, true);
  copy.transform().SetPositionAndRotation(wp, wr);
  // Copy fields through JSON; references are carried as indices into `targets`.
  std::vector<Ref<Object>> targets;
  // Indices run on across all components: the first reference written becomes {"$ref": 0}, the
  // next {"$ref": 1}.
  data::RefWriter writer = [&](Object* o) -> json {
    if (!o) return nullptr;
    targets.emplace_back(o);
    return json{{"$ref", targets.size() - 1}};
  };
  for (auto& [from, to] : pairs) {
    data::JsonWriteVisitor w(writer);
    from->Fields(w);
    data::JsonReadVisitor r(w.result(), {"", "", "clone of '" + original.name() + "'"},
                            [&](const json& v, RefSlot slot, const data::LoadPlace&) {
                              size_t i = v.at("$ref").get<size_t>();
                              Object* o = i < targets.size() ? targets[i].get() : nullptr;
                              // A target inside the cloned subtree is swapped for its copy; one
                              // outside it, such as a shared camera, stays the same object.
                              auto it = map.find(o);
                              slot.set(it != map.end() ? it->second : o);
                            });
    try {
      // An error ends the copying of this one component, which keeps the fields already read; the
      // other pairs still go ahead.
      to->Fields(r);
    } catch (const LoadError& e) {
      Log::Error(e.what());
    }
  }
  engine.setAwakeSuspended(wasSuspended);
  // Waking comes last, so no component wakes with default fields or with references still to be
  // redirected.
  engine.AwakeObject(copy);
  return &copy;
}

void InstallSceneBuilder(Engine& engine) {
  engine.scenes().setBuildList(ProjectSettings::current().buildScenes);
  engine.scenes().setBuilder([](int index) {
    // The list is looked up again at each build, and `index` must lie within it.
    const auto& list = ProjectSettings::current().buildScenes;
    LoadResult r = LoadSceneFile(Application::assetsPath() + "/" + list[static_cast<size_t>(index)]);
    if (!r.ok) Log::Error(r.error);
    return r.ok;
  });
}

}  // namespace platform
