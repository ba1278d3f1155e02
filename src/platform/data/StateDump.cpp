// Writes every live object and its components' fields as JSON (the --dump file).
#include <nlohmann/json.hpp>
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/SceneData.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"

namespace platform {

using nlohmann::json;

namespace {
// Uses the same r, g, b, a order as JsonWriteVisitor, so colours look alike throughout the dump.
json ColorJson(Color c) { return {c.r, c.g, c.b, c.a}; }

// Frame rate, render settings and the shared materials' colours: what game code
// writes outside any object.
json EngineStateJson(const data::RefWriter& refs) {
  RenderSettingsState& rs = RenderSettings::current();
  data::JsonWriteVisitor w(refs);
  rs.Fields(w);
  json render = w.result();
  // The sky is added by hand as a material name, the same form a scene's "renderSettings" accepts;
  // the sun goes through the reference writer and becomes an object path.
  render["skybox"] = rs.skybox ? json(rs.skybox->name()) : json(nullptr);
  render["sun"] = refs(rs.sun.get());
  json materials = json::object();
  for (const auto& [name, m] : RenderSystem::current().sharedMaterials()) {
    json colors = json::object();
    for (const auto& [prop, c] : m->colors) colors[prop] = ColorJson(c);
    materials[name] = {{"colors", colors}};
  }
  // Mixer values as sources would hear them now, and which snapshot is active.
  json mixers = json::object();
  for (AudioMixer* m : AudioSystem::current().mixers()) {
    json params = json::object(), overridden = json::array();
    for (const std::string& name : m->ParameterNames()) {
      // Starting at 0 gives the dump a defined number even if GetFloat leaves the variable alone.
      float v = 0;
      m->GetFloat(name, v);
      params[name] = v;
      if (m->IsOverridden(name)) overridden.push_back(name);
    }
    AudioMixerSnapshot* snap = m->currentSnapshot();
    mixers[m->name()] = {{"snapshot", snap ? json(snap->name()) : json(nullptr)},
                         {"parameters", params},
                         {"overridden", overridden}};
  }
  json app = {{"targetFrameRate", Application::targetFrameRate()}, {"vSyncCount", Application::vSyncCount()}};
  // nlohmann::json turns a list of pairs that each start with a string into an object, not an
  // array.
  return {{"application", app},
          {"audioMixers", mixers},
          {"renderSettings", render},
          {"sharedMaterials", materials}};
}
}  // namespace

std::string DumpObjectsJson(const std::function<void(FieldVisitor&)>& statics) {
  json objects = json::array();
  // References are written as paths, not as indices like those used in cloning, so the text can be
  // read and compared without a lookup table.
  data::RefWriter refs = [](Object* o) -> json {
    if (!o) return nullptr;
    return data::pathOf(o);
  };
  for (auto& go : Engine::current().objects()) {
    // Destroyed objects can still be in the engine's list, so they are filtered out here, as are
    // destroyed components below.
    if (go->isDestroyed()) continue;
    Vector3 p = go->transform().position();
    json o = {{"path", go->transform().path()},
              {"name", go->name()},
              {"tag", go->tag()},
              {"layer", go->layer()},
              {"active", go->activeSelf()},
              {"activeInHierarchy", go->activeInHierarchy()},
              {"position", {p.x, p.y, p.z}}};
    json comps = json::array();
    for (auto& c : go->components()) {
      // The transform is left out of the components; the object's own "position" stands for it, in
      // world space.
      if (c.get() == &go->transform() || c->isDestroyed()) continue;
      data::JsonWriteVisitor w(refs);
      c->Fields(w);
      json cj = {{"type", c->type().name}, {"enabled", c->enabled()}, {"fields", w.result()}};
      // A second visitor keeps run-time values apart from the authored fields. The "state" key
      // appears only when the component reported something.
      data::JsonWriteVisitor state(refs);
      c->RuntimeState(state);
      if (!state.result().empty()) cj["state"] = state.result();
      comps.push_back(cj);
    }
    o["components"] = comps;
    objects.push_back(o);
  }
  json out{{"engine", EngineStateJson(refs)}, {"objects", objects}};
  // An empty std::function tests false, so without a callback the section is absent rather than
  // empty.
  if (statics) {
    data::JsonWriteVisitor w(refs);
    statics(w);
    out["statics"] = w.result();
  }
  return out.dump(2);
}

}  // namespace platform
