#include "platform/data/SceneBuilder.h"

#include <sstream>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/data/JsonFields.h"

namespace platform::data {

using nlohmann::json;

namespace {

const std::set<std::string> objectKeys = {"name",  "tag",        "layer",    "active",
                                          "position", "rotation", "scale",    "components",
                                          "children", "template", "overrides"};

std::vector<float> vec(const json& j, size_t minN, size_t maxN, const std::string& where) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    throw LoadError(where + ": expects an array of " + std::to_string(minN) + " numbers");
  std::vector<float> out;
  for (auto& e : j) {
    if (!e.is_number()) throw LoadError(where + ": expects numbers, got " + e.dump());
    out.push_back(e.get<float>());
  }
  return out;
}

// Merges an instance's or override's partial object onto a template object.
void mergeInto(json& target, const json& partial, const std::string& where) {
  for (auto it = partial.begin(); it != partial.end(); ++it) {
    const std::string& key = it.key();
    if (key == "components") {
      if (!it->is_array()) throw LoadError(where + ": 'components' must be an array");
      json& comps = target["components"];
      if (!comps.is_array()) comps = json::array();
      for (const json& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw LoadError(where + ": every component needs a \"type\"");
        bool merged = false;
        // Entries that are not components are left for the build to report with their path.
        for (json& existing : comps)
          if (existing.is_object() && existing.contains("type") && existing["type"] == c["type"]) {
            for (auto f = c.begin(); f != c.end(); ++f) existing[f.key()] = *f;
            merged = true;
            break;
          }
        if (!merged) comps.push_back(c);
      }
    } else if (key == "children") {
      if (!it->is_array()) throw LoadError(where + ": 'children' must be an array");
      json& kids = target["children"];
      if (!kids.is_array()) kids = json::array();
      for (const json& c : *it) kids.push_back(c);
    } else if (key == "overrides" || key == "template") {
      // handled by the caller
    } else {
      target[key] = *it;
    }
  }
}

json* findChildSpec(json& root, const std::string& path) {
  json* cur = &root;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (!cur->contains("children") || !(*cur)["children"].is_array()) return nullptr;
    json* next = nullptr;
    for (json& c : (*cur)["children"])
      if (c.is_object() && c.contains("name") && c["name"] == part) {
        next = &c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

}  // namespace

const json& SceneBuilder::loadTemplate(const std::string& name) {
  static std::map<std::string, std::pair<std::string, json>> cache;  // by name: (assets dir, data)
  const std::string& assets = Application::assetsPath();
  auto it = cache.find(name);
  if (it != cache.end() && it->second.first == assets) return it->second.second;
  if (name.empty() || name.find("..") != std::string::npos || name[0] == '/')
    throw LoadError("template name '" + name + "' is not a plain name");
  std::string path = assets + "/templates/" + name + ".json";
  json j = ParseJson(ReadFileText(path), path);
  if (!j.is_object()) throw LoadError(path + ": a template is one object");
  j["$file"] = "templates/" + name + ".json";
  auto& slot = cache[name];
  slot = {assets, std::move(j)};
  return slot.second;
}

std::vector<GameObject*> SceneBuilder::buildAll(const json& objects, Transform* parent,
                                                const std::string& file) {
  if (!objects.is_array()) throw LoadError(file + ": \"objects\" must be an array");
  std::vector<GameObject*> out;
  for (const json& def : objects) {
    GameObject& go = build(def, parent, nullptr, "", file, true);
    out.push_back(&go);
    if (!parent) sceneRoots_.push_back(&go);
  }
  return out;
}

GameObject& SceneBuilder::buildTemplate(const std::string& name, Transform* parent) {
  json def = {{"template", name}};
  return build(def, parent, nullptr, "", "templates/" + name + ".json", true);
}

GameObject& SceneBuilder::build(const json& defIn, Transform* parent, GameObject* context,
                                const std::string& parentPath, const std::string& fileIn,
                                bool top) {
  std::string file = fileIn;
  // Deep trees would exhaust the stack while building; no scene needs this many levels.
  if (++depth_ > kMaxDepth) throw LoadError(file + ": objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
  if (!defIn.is_object()) throw LoadError(file + ": object under '" + parentPath + "' is not a JSON object");
  const json* defPtr = &defIn;
  json merged;
  bool isTemplate = defIn.contains("template");
  if (isTemplate) {
    if (!defIn["template"].is_string()) throw LoadError(file + ": \"template\" must be a name");
    std::string tname = defIn["template"].get<std::string>();
    std::string where = file + ": object '" + parentPath + (parentPath.empty() ? "" : "/") +
                        defIn.value("name", tname) + "'";
    if (++templateDepth_ > 16) throw LoadError(where + ": templates nest too deeply");
    try {
      merged = loadTemplate(tname);
    } catch (const LoadError& e) {
      throw LoadError(where + ": " + e.what());
    }
    file = merged["$file"].get<std::string>();
    merged.erase("$file");
    mergeInto(merged, defIn, where);
    if (defIn.contains("overrides")) {
      const json& ov = defIn["overrides"];
      if (!ov.is_object()) throw LoadError(where + ": \"overrides\" must be an object of paths");
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        json* target = it.key().empty() ? &merged : findChildSpec(merged, it.key());
        if (!target) throw LoadError(where + ": override path '" + it.key() + "' is not in the template");
        if (!it->is_object()) throw LoadError(where + ": override '" + it.key() + "' must be an object");
        mergeInto(*target, *it, where);
      }
    }
    defPtr = &merged;
  }
  const json& def = *defPtr;
  std::string name = def.value("name", std::string("GameObject"));
  if (def.contains("name") && !def["name"].is_string()) throw LoadError(file + ": object name must be a string");
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  std::string where = file + ": object '" + path + "'";
  for (auto it = def.begin(); it != def.end(); ++it)
    if (!objectKeys.count(it.key())) throw LoadError(where + ": unknown key '" + it.key() + "'");

  Engine& engine = Engine::current();
  GameObject& go = engine.CreateObject(name, parent);
  if (top) roots_.push_back(&go);  // so a failure below still rolls it back
  if (isTemplate) context = &go;
  ProjectSettings& project = ProjectSettings::current();

  if (def.contains("tag")) {
    if (!def["tag"].is_string()) throw LoadError(where + ": tag must be a string");
    std::string tag = def["tag"].get<std::string>();
    if (!project.hasTag(tag)) throw LoadError(where + ": unknown tag '" + tag + "'");
    go.setTag(tag);
  }
  if (def.contains("layer")) {
    const json& l = def["layer"];
    int layer = -1;
    if (l.is_number_integer()) layer = ToInt(l).value_or(-1);
    else if (l.is_string()) layer = project.layerByName(l.get<std::string>());
    if (layer < 0 || layer > 31) throw LoadError(where + ": unknown layer " + l.dump());
    go.setLayer(layer);
  }
  Transform& t = go.transform();
  if (def.contains("position")) {
    auto p = vec(def["position"], 3, 3, where + ": position");
    t.setLocalPosition({p[0], p[1], p[2]});
  }
  if (def.contains("rotation")) {
    auto r = vec(def["rotation"], 3, 4, where + ": rotation");
    t.setLocalRotation(r.size() == 3 ? Quaternion::Euler(r[0], r[1], r[2])
                                     : Quaternion(r[0], r[1], r[2], r[3]));
  }
  if (def.contains("scale")) {
    auto s = vec(def["scale"], 3, 3, where + ": scale");
    t.setLocalScale({s[0], s[1], s[2]});
  }
  if (def.contains("active")) {
    if (!def["active"].is_boolean()) throw LoadError(where + ": active must be true or false");
    go.SetActive(def["active"].get<bool>());
  }

  if (def.contains("components")) {
    const json& comps = def["components"];
    if (!comps.is_array()) throw LoadError(where + ": \"components\" must be an array");
    for (const json& c : comps) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw LoadError(where + ": every component needs a \"type\"");
      std::string typeName = c["type"].get<std::string>();
      std::string cwhere = where + ": component '" + typeName + "'";
      TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) throw LoadError(cwhere + ": unknown component type");
      if (type == &Transform::StaticType())
        throw LoadError(cwhere + ": set position, rotation and scale on the object instead");
      if (!type->factory) throw LoadError(cwhere + ": the type cannot be created");
      Component* comp = go.AddComponent(*type);
      if (!comp) throw LoadError(cwhere + ": could not be added");
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) throw LoadError(cwhere + ": enabled must be true or false");
        comp->setEnabled(c["enabled"].get<bool>());
      }
      JsonReadVisitor reader(
          c, cwhere,
          [this, context](const json& value, RefSlot slot, const std::string& field) {
            refs_.push_back({value, std::move(slot), field, context});
          },
          {"type", "enabled"});
      comp->Fields(reader);
      reader.checkAllUsed();
    }
  }

  if (def.contains("children")) {
    const json& kids = def["children"];
    if (!kids.is_array()) throw LoadError(where + ": \"children\" must be an array");
    for (const json& k : kids) build(k, &t, context, path, file, false);
  }
  if (isTemplate) --templateDepth_;
  --depth_;
  return go;
}

void SceneBuilder::resolve(PendingRef& ref) {
  if (!ref.value.is_string()) throw LoadError(ref.field + ": a reference is a path string or null");
  std::string text = ref.value.get<std::string>();
  std::string typeName;
  if (auto hash = text.find('#'); hash != std::string::npos) {
    typeName = text.substr(hash + 1);
    text = text.substr(0, hash);
  }
  GameObject* target = nullptr;
  bool absolute = !text.empty() && text[0] == '/';
  if (ref.context && !absolute) {
    if (text.empty() || text == ".")
      target = ref.context;
    else if (Transform* t = ref.context->transform().Find(text))
      target = &t->gameObject();
  } else {
    std::string p = absolute ? text.substr(1) : text;
    auto slash = p.find('/');
    std::string first = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    auto tryRoot = [&](GameObject* root) {
      if (target || root->name() != first) return;
      if (rest.empty()) target = root;
      else if (Transform* t = root->transform().Find(rest)) target = &t->gameObject();
    };
    for (GameObject* r : sceneRoots_) tryRoot(r);
    if (!target)
      for (GameObject* r : Engine::current().rootObjects()) tryRoot(r);
  }
  if (!target) throw LoadError(ref.field + ": dangling reference '" + ref.value.get<std::string>() + "'");
  const TypeInfo* want = ref.slot.componentType;
  if (!typeName.empty()) {
    want = TypeRegistry::Find(typeName);
    if (!want) throw LoadError(ref.field + ": unknown component type '" + typeName + "'");
  }
  if (!want) {
    ref.slot.set(target);
    return;
  }
  Component* c = target->GetComponent(*want);
  if (!c) throw LoadError(ref.field + ": '" + ref.value.get<std::string>() + "' has no " + want->name);
  if (ref.slot.componentType && !c->type().isA(*ref.slot.componentType))
    throw LoadError(ref.field + ": '" + ref.value.get<std::string>() + "' is not a " +
                    ref.slot.componentType->name);
  ref.slot.set(c);
}

void SceneBuilder::finish() {
  for (auto& r : refs_) resolve(r);
  refs_.clear();
  Engine& engine = Engine::current();
  engine.setAwakeSuspended(false);
  engine.AwakeObjects(roots_);
}

void SceneBuilder::rollback() {
  Engine& engine = Engine::current();
  engine.setAwakeSuspended(false);
  for (GameObject* root : roots_) engine.DestroyImmediate(root);
  roots_.clear();
  sceneRoots_.clear();
  refs_.clear();
}

}  // namespace platform::data
