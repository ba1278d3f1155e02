/*
 * Turns scene and template JSON into live game objects. buildAll() and buildTemplate() first count
 * the objects against a cap, then create them depth first, merging templates with the instance's
 * keys and overrides. References between objects are only queued meanwhile, because their targets
 * may not exist yet. Afterwards finish() resolves the queue, detaches the sceneRoot objects and
 * only then lets Awake run, while rollback() destroys what was made. roots_ is the list both work
 * on; sceneRoots_ and standAlone_ serve the lookup of absolute references.
 */
#include "platform/data/internal/SceneBuilder.h"

#include <sstream>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/internal/EngineSerial.h"
#include "platform/core/Transform.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/TextFile.h"

namespace platform::data {

using nlohmann::json;

namespace {

// The keys an object may have once its template is merged in; build() refuses others.
const std::set<std::string> objectKeys = {"name",  "tag",        "layer",    "active",
                                          "position", "rotation", "scale",    "components",
                                          "children", "template", "overrides", "sceneRoot"};

std::vector<float> vec(const json& j, size_t minN, size_t maxN, const LoadPlace& where) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    where.fail("expects an array of " + std::to_string(minN) + " numbers");
  std::vector<float> out;
  for (auto& e : j) {
    std::optional<float> f = ToFloat(e);
    if (!f) where.fail("expects numbers within float range, got " + e.dump());
    out.push_back(*f);
  }
  return out;
}

// Merges an instance's or override's partial object onto a template object.
void mergeInto(json& target, const json& partial, const LoadPlace& where) {
  // Plain keys replace the template's value whole, so a "position" is not mixed number by number.
  // Components merge by type and children are added at the end.
  for (auto it = partial.begin(); it != partial.end(); ++it) {
    const std::string& key = it.key();
    if (key == "components") {
      if (!it->is_array()) where.fail("'components' must be an array");
      json& comps = target["components"];
      if (!comps.is_array()) comps = json::array();
      for (const json& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          where.fail("every component needs a \"type\"");
        bool merged = false;
        // Entries that are not components are left for the build to report with their path.
        for (json& existing : comps)
          if (existing.is_object() && existing.contains("type") && existing["type"] == c["type"]) {
            // Only the fields given are replaced: {"type": "A", "y": 5} over {"type": "A", "x": 1,
            // "y": 2} leaves x at 1 and makes y 5. The first entry of a type takes the merge.
            for (auto f = c.begin(); f != c.end(); ++f) existing[f.key()] = *f;
            merged = true;
            break;
          }
        // Later entries of the same partial see this one, so a second new entry of the same type
        // merges into it instead of adding another component.
        if (!merged) comps.push_back(c);
      }
    } else if (key == "children") {
      if (!it->is_array()) where.fail("'children' must be an array");
      json& kids = target["children"];
      if (!kids.is_array()) kids = json::array();
      // Added even when the template has a child of that name. Changing an existing child takes an
      // "overrides" path.
      for (const json& c : *it) kids.push_back(c);
    } else if (key == "overrides" || key == "template") {
      // handled by the caller
    } else {
      target[key] = *it;
    }
  }
}

// Walks "Body/Arm" down the "children" arrays by name, taking the first match at each level, and
// gives null when a part is not found. It sees only what is written in the JSON: children that a
// nested template would bring are not there to be found.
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

// Parsed templates are shared by all builders through a static cache, so spawning the same
// template again reads no file.
std::shared_ptr<const TemplateFile> SceneBuilder::loadTemplate(const std::string& name) {
  struct Entry {
    std::string path;
    uint64_t engine = 0;
    std::shared_ptr<const TemplateFile> parsed;
  };
  static std::map<std::string, Entry> cache;  // by name
  // Checked before the name becomes part of a file path. The error has no file or path of its own;
  // build() adds them with within().
  if (!IsAssetPath(name))
    throw LoadError("", "", "template name '" + name + "' is not a plain name");
  const std::string path = Application::assetsPath() + "/templates/" + name + ".json";
  const uint64_t engine = CurrentEngineSerial();
  auto it = cache.find(name);
  // An entry is good only for the engine run that read it and for the same assets folder, so a new
  // run sees edited files. Without a current engine the serial is 0 and the file is read again.
  if (it != cache.end() && engine != 0 && it->second.engine == engine && it->second.path == path)
    return it->second.parsed;
  auto parsed = std::make_shared<TemplateFile>();
  parsed->data = ParseJson(ReadFileText(path), path);
  if (!parsed->data.is_object()) throw LoadError(path, "", "a template is one object");
  parsed->file = "templates/" + name + ".json";
  // Replacing an old entry does not free data still in use: builders hold their own shared
  // pointers.
  cache[name] = {path, engine, parsed};
  return parsed;
}

// Keeps one parsed copy for the builder's lifetime, so counting and building work from the same
// data even when the static cache does not apply. If loading throws, the slot stays empty and the
// next call tries again.
std::shared_ptr<const TemplateFile> SceneBuilder::templateFor(const std::string& name) {
  auto& slot = loaded_[name];
  if (!slot) slot = loadTemplate(name);
  return slot;
}

// Works out how many objects a definition would make without making any, following templates as
// build() does. Malformed parts count as 1 and are left for build() to report.
long long SceneBuilder::countObjects(const json& def, int templateDepth) {
  if (!def.is_object() || templateDepth > 16) return 1;
  auto tmpl = def.find("template");
  if (tmpl != def.end() && tmpl->is_string()) {
    const std::string name = tmpl->get<std::string>();
    // Without children or overrides of its own, an instance makes as many objects as its template,
    // whatever its other keys. That count can be kept by name, so a thousand instances of one
    // template walk it once.
    const bool plain = !def.contains("children") && !def.contains("overrides");
    if (plain) {
      if (auto it = templateCounts_.find(name); it != templateCounts_.end()) return it->second;
    }
    long long n = 1;
    try {
      std::shared_ptr<const TemplateFile> t = templateFor(name);
      if (plain) {
        n = countTree(t->data, templateDepth + 1);  // other keys change no count
      } else {
        // Children or overrides can change the count, so the same merge as in build() is done on a
        // copy.
        json merged = t->data;
        LoadPlace none;
        mergeInto(merged, def, none);
        if (auto ov = def.find("overrides"); ov != def.end() && ov->is_object())
          for (auto it = ov->begin(); it != ov->end(); ++it)
            if (json* target = it.key().empty() ? &merged : findChildSpec(merged, it.key());
                target && it->is_object())
              mergeInto(*target, *it, none);
        n = countTree(merged, templateDepth + 1);
      }
    } catch (const LoadError&) {
      // The build reports it with the object's path.
    }
    if (plain) templateCounts_[name] = n;
    return n;
  }
  return countTree(def, templateDepth);
}

// The object and its children, whatever "template" the object itself names.
long long SceneBuilder::countTree(const json& def, int templateDepth) {
  if (!def.is_object() || templateDepth > 16) return 1;
  long long n = 1;
  if (auto kids = def.find("children"); kids != def.end() && kids->is_array())
    for (const json& k : *kids) {
      n += countObjects(k, templateDepth);
      // Past the cap the exact number no longer matters, and going on could take very long when
      // templates multiply.
      if (n > kMaxObjects) break;
    }
  return n;
}

void SceneBuilder::checkObjectCap(const json& def, const std::string& file) {
  // Added up over all calls on this builder, so many small definitions reach the cap as surely as
  // one large one.
  counted_ += countObjects(def, 0);
  if (counted_ > kMaxObjects) {
    // Names the object for the message: its own name, else its template, else nothing.
    std::string name = def.is_object() && def.contains("name") && def["name"].is_string()
                           ? def["name"].get<std::string>()
                           : (def.is_object() && def.contains("template") ? def["template"].dump() : "");
    throw LoadError(file, name, "the load would make more than " + std::to_string(kMaxObjects) + " objects");
  }
}

std::vector<GameObject*> SceneBuilder::buildAll(const json& objects, Transform* parent,
                                                const std::string& file) {
  if (!objects.is_array()) throw LoadError(file, "", "\"objects\" must be an array");
  // All definitions are counted before the first is built, so a load that is too large fails
  // without creating anything.
  for (const json& def : objects) checkObjectCap(def, file);
  std::vector<GameObject*> out;
  for (const json& def : objects) {
    GameObject& go = build(def, parent, nullptr, "", file, true);
    out.push_back(&go);
    // Only objects without a parent are scene roots, where an absolute reference can start.
    if (!parent) sceneRoots_.push_back(&go);
  }
  return out;
}

// Builds from a definition that holds nothing but the template's name, which lets build() skip the
// merge.
GameObject& SceneBuilder::buildTemplate(const std::string& name, Transform* parent) {
  json def = {{"template", name}};
  checkObjectCap(def, "templates/" + name + ".json");
  return build(def, parent, nullptr, "", "templates/" + name + ".json", true);
}

// Creates one object, then its components, then its children by calling itself. context is the
// root of the nearest enclosing template instance, or null outside templates; relative references
// start there. parentPath and fileIn serve the error messages. With top set, the object goes into
// roots_. A failure throws and leaves what was made so far for rollback().
GameObject& SceneBuilder::build(const json& defIn, Transform* parent, GameObject* context,
                                const std::string& parentPath, const std::string& fileIn,
                                bool top) {
  std::string file = fileIn;
  // Deep trees would exhaust the stack while building; no scene needs this many levels.
  if (++depth_ > kMaxDepth)
    throw LoadError(file, parentPath, "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
  // Templates nest within the depth limit can still multiply without end.
  if (++created_ > kMaxObjects)
    throw LoadError(file, parentPath, "the load would make more than " + std::to_string(kMaxObjects) + " objects");
  auto childPath = [&](const std::string& name) { return parentPath.empty() ? name : parentPath + "/" + name; };
  if (!defIn.is_object()) throw LoadError(file, parentPath, "a child object is not a JSON object");
  if (defIn.contains("name") && !defIn["name"].is_string())
    throw LoadError(file, childPath(defIn["name"].dump()), "the name must be a string");
  const json* defPtr = &defIn;
  json merged;
  std::shared_ptr<const TemplateFile> tmpl;  // keeps the cached data alive while building from it
  bool isTemplate = defIn.contains("template");
  if (isTemplate) {
    if (!defIn["template"].is_string())
      throw LoadError(file, childPath(defIn.value("name", std::string("GameObject"))), "\"template\" must be a name");
    std::string tname = defIn["template"].get<std::string>();
    LoadPlace where{file, childPath(defIn.value("name", tname)), ""};
    // Also stops a template that contains itself, directly or through others.
    if (++templateDepth_ > 16) where.fail("templates nest too deeply");
    try {
      tmpl = templateFor(tname);
    } catch (const LoadError& e) {
      // The inner error knows the template file; this adds which object in which file asked for
      // it.
      throw e.within(where.file, where.path);
    }
    // From here on messages name the template's file, for the children too, while the merge errors
    // below still use the outer file through their own place.
    file = tmpl->file;
    if (defIn.size() == 1) {
      defPtr = &tmpl->data;  // nothing to merge (each shot's bullet): build from the parsed file itself
    } else {
      merged = tmpl->data;
      // The instance's own keys go in before the overrides, so an override path can also reach a
      // child that the instance adds.
      mergeInto(merged, defIn, where);
      if (defIn.contains("overrides")) {
        const json& ov = defIn["overrides"];
        if (!ov.is_object()) where.fail("\"overrides\" must be an object of paths");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
          // An empty path means the template's root object.
          json* target = it.key().empty() ? &merged : findChildSpec(merged, it.key());
          if (!target) where.fail("override path '" + it.key() + "' is not in the template");
          if (!it->is_object()) where.fail("override '" + it.key() + "' must be an object");
          mergeInto(*target, *it, where);
        }
      }
      defPtr = &merged;
    }
  }
  const json& def = *defPtr;
  if (def.contains("name") && !def["name"].is_string())
    throw LoadError(file, childPath(def["name"].dump()), "the name must be a string");
  std::string name = def.value("name", std::string("GameObject"));
  std::string path = childPath(name);
  LoadPlace where{file, path, ""};
  for (auto it = def.begin(); it != def.end(); ++it)
    if (!objectKeys.count(it.key())) where.fail("unknown key '" + it.key() + "'");

  Engine& engine = Engine::current();
  GameObject& go = engine.CreateObject(name, parent);
  if (top) roots_.push_back(&go);  // so a failure below still rolls it back
  // Set before the components and children are built, so their references start at this instance.
  // Two instances of one template thus each find their own parts.
  if (isTemplate) context = &go;
  ProjectSettings& project = ProjectSettings::current();

  if (def.contains("tag")) {
    if (!def["tag"].is_string()) where.fail("tag must be a string");
    std::string tag = def["tag"].get<std::string>();
    if (!project.hasTag(tag)) where.fail("unknown tag '" + tag + "'");
    go.setTag(tag);
  }
  if (def.contains("layer")) {
    const json& l = def["layer"];
    int layer = -1;
    // Numbers and names are both accepted. An integer that does not fit an int becomes -1 and
    // fails the range check.
    if (l.is_number_integer()) layer = ToInt(l).value_or(-1);
    else if (l.is_string()) layer = project.layerByName(l.get<std::string>());
    if (layer < 0 || layer > 31) where.fail("unknown layer " + l.dump());
    go.setLayer(layer);
  }
  Transform& t = go.transform();
  if (def.contains("position")) {
    auto p = vec(def["position"], 3, 3, where / "position");
    t.setLocalPosition({p[0], p[1], p[2]});
  }
  if (def.contains("rotation")) {
    // Three numbers are Euler angles, four the quaternion itself.
    auto r = vec(def["rotation"], 3, 4, where / "rotation");
    t.setLocalRotation(r.size() == 3 ? Quaternion::Euler(r[0], r[1], r[2])
                                     : Quaternion(r[0], r[1], r[2], r[3]));
  }
  if (def.contains("scale")) {
    auto s = vec(def["scale"], 3, 3, where / "scale");
    t.setLocalScale({s[0], s[1], s[2]});
  }
  if (def.contains("active")) {
    if (!def["active"].is_boolean()) where.fail("active must be true or false");
    go.SetActive(def["active"].get<bool>());
  }
  if (def.contains("sceneRoot")) {
    if (!def["sceneRoot"].is_boolean()) where.fail("sceneRoot must be true or false");
    // Only noted here. The object stays under its parent until finish(), so that paths through the
    // parent still work while references are resolved.
    if (def["sceneRoot"].get<bool>() && parent) standAlone_.push_back(&go);
  }

  if (def.contains("components")) {
    const json& comps = def["components"];
    if (!comps.is_array()) where.fail("\"components\" must be an array");
    for (const json& c : comps) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        where.fail("every component needs a \"type\"");
      std::string typeName = c["type"].get<std::string>();
      LoadPlace cwhere = where / ("component '" + typeName + "'");
      TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) cwhere.fail("unknown component type");
      // The object already has its Transform, which is set by the keys above.
      if (type == &Transform::StaticType()) cwhere.fail("set position, rotation and scale on the object instead");
      if (!type->factory) cwhere.fail("the type cannot be created");
      Component* comp = go.AddComponent(*type);
      if (!comp) cwhere.fail("could not be added");
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) cwhere.fail("enabled must be true or false");
        comp->setEnabled(c["enabled"].get<bool>());
      }
      // "type" and "enabled" were dealt with here, so they are passed as already used; otherwise
      // checkAllUsed() would call them unknown.
      JsonReadVisitor reader(
          c, cwhere,
          [this, context](const json& value, RefSlot slot, const LoadPlace& field) {
            // The target may come later in the file, so the reference waits with its slot, its
            // place for messages and its context until finish().
            refs_.push_back({value, std::move(slot), field, context});
          },
          {"type", "enabled"});
      comp->Fields(reader);
      reader.checkAllUsed();
    }
  }

  if (def.contains("children")) {
    const json& kids = def["children"];
    if (!kids.is_array()) where.fail("\"children\" must be an array");
    // Children get this object's context, path and file, and are not top: they are reached through
    // their root.
    for (const json& k : kids) build(k, &t, context, path, file, false);
  }
  if (isTemplate) --templateDepth_;
  --depth_;
  return go;
}

// Reads "path", "path#Type" or "#Type" and fills the slot with an object or a component.
// "Body/Arm#A" splits into the path "Body/Arm" and the type "A".
void SceneBuilder::resolve(PendingRef& ref) {
  if (!ref.value.is_string()) ref.field.fail("a reference is a path string or null");
  std::string text = ref.value.get<std::string>();
  std::string typeName;
  if (auto hash = text.find('#'); hash != std::string::npos) {
    typeName = text.substr(hash + 1);
    text = text.substr(0, hash);
  }
  GameObject* target = nullptr;
  bool absolute = !text.empty() && text[0] == '/';
  // Inside a template, a path without a leading slash starts at the instance's root, and an empty
  // path or "." is that root. Elsewhere it is looked up from the roots, just like one with a
  // slash.
  if (ref.context && !absolute) {
    if (text.empty() || text == ".")
      target = ref.context;
    else if (Transform* t = ref.context->transform().Find(text))
      target = &t->gameObject();
  } else {
    std::string p = absolute ? text.substr(1) : text;
    auto slash = p.find('/');
    // "/World/Ground" gives first "World" and rest "Ground": the root is matched by name, and the
    // rest is looked up below it.
    std::string first = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    auto tryRoot = [&](GameObject* root) {
      // The first hit wins. A root with the right name but without the rest of the path leaves
      // target null, so another root of the same name still gets its turn.
      if (target || root->name() != first) return;
      if (rest.empty()) target = root;
      else if (Transform* t = root->transform().Find(rest)) target = &t->gameObject();
    };
    // Objects of this load come before those already in the engine, so a scene loaded beside
    // another with equal names refers to its own.
    for (GameObject* r : sceneRoots_) tryRoot(r);
    for (GameObject* r : standAlone_) tryRoot(r);
    if (!target)
      for (GameObject* r : Engine::current().rootObjects()) tryRoot(r);
  }
  if (!target) ref.field.fail("dangling reference '" + ref.value.get<std::string>() + "'");
  const TypeInfo* want = ref.slot.componentType;
  if (!typeName.empty()) {
    // A type after '#' takes the place of the slot's own type in the search; the check further
    // down makes sure that the component found still fits the slot.
    want = TypeRegistry::Find(typeName);
    if (!want) ref.field.fail("unknown component type '" + typeName + "'");
  }
  // Neither the slot nor the text asks for a component, so the object itself is meant.
  if (!want) {
    ref.slot.set(target);
    return;
  }
  Component* c = target->GetComponent(*want);
  if (!c) ref.field.fail("'" + ref.value.get<std::string>() + "' has no " + want->name);
  if (ref.slot.componentType && !c->type().isA(*ref.slot.componentType))
    ref.field.fail("'" + ref.value.get<std::string>() + "' is not a " + ref.slot.componentType->name);
  ref.slot.set(c);
}

// Completes the load. A reference that cannot be resolved throws before anything is detached or
// awake, so rollback() can still undo it all.
void SceneBuilder::finish() {
  for (auto& r : refs_) resolve(r);
  refs_.clear();
  // Moved out only now, so references written relative to the file still find them.
  for (GameObject* go : standAlone_) {
    go->transform().SetParent(nullptr, true);
    // No longer below its old root, so it needs its own entry for the Awake call here and for
    // rollback().
    roots_.push_back(go);
  }
  standAlone_.clear();
  Engine& engine = Engine::current();
  engine.setAwakeSuspended(false);
  // Comes last, so Awake finds references filled in and objects in their final places.
  engine.AwakeObjects(roots_);
}

// Undoes a failed load. Suspension of Awake is lifted here too, since finish() may not have got
// that far, and objects made later would otherwise stay without it.
void SceneBuilder::rollback() {
  Engine& engine = Engine::current();
  engine.setAwakeSuspended(false);
  for (GameObject* root : roots_) engine.DestroyImmediate(root);
  roots_.clear();
  sceneRoots_.clear();
  standAlone_.clear();
  // The queued slots belong to components that were just destroyed, so they must not be resolved
  // any more.
  refs_.clear();
}

}  // namespace platform::data
