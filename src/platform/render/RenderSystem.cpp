/*
 * Loads materials, textures and pipeline settings from three optional JSON files and hands them
 * out, materials and textures by name. Loading runs once, on an explicit Load or on the first
 * access that calls ensureLoaded, and its status is kept. The parsing helpers throw Bad with a
 * message; Load catches it per file and returns a failure, so files after the first bad one are
 * not read. The screen size is independent of this: an explicit size wins over the project
 * settings.
 */
#include "platform/render/RenderSystem.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/data/TextFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"

namespace platform {

HC_REGISTER_MODULE(RenderSystem, Render)

RenderSystem& RenderSystem::current() { return *Engine::current().module<RenderSystem>(); }

namespace {
using nlohmann::json;

// Carries a message from the parsing helpers up to Load, which adds the file's path.
struct Bad {
  std::string what;
};

// Accepts n values, or n - 1 with `last` filling the gap: for n = 4 and last = 1, [1, 0, 0]
// becomes 1, 0, 0, 1. Other lengths and non-numbers throw Bad.
std::vector<float> numbers(const json& j, size_t n, const std::string& where, float last) {
  if (!j.is_array() || j.size() < n - 1 || j.size() > n) throw Bad{where + " must be an array of " + std::to_string(n) + " numbers"};
  std::vector<float> out;
  for (auto& e : j) {
    std::optional<float> f = data::ToFloat(e);
    if (!f) throw Bad{where + " must hold numbers"};
    out.push_back(*f);
  }
  if (out.size() < n) out.push_back(last);  // alpha or w left out
  return out;
}

// A missing file is not an error: `present` turns false and the result is a null value, so callers
// must test `present` before using it.
json readJson(const std::filesystem::path& path, bool& present) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing.
  present = std::filesystem::exists(path, ec);
  if (!present) return json();
  std::optional<std::string> text = ReadTextFile(path.string());
  if (!text) throw Bad{"cannot read the file"};
  json j;
  try {
    j = data::ParseJson(*text, path.string());
  } catch (const LoadError& e) {
    // Rethrown as Bad so that Load handles syntax errors like its other complaints.
    throw Bad{e.message};
  }
  if (!j.is_object()) throw Bad{"not a JSON object"};
  return j;
}
}  // namespace

void RenderSystem::ensureLoaded() {
  if (loaded_) return;
  // Logged at most once, since the first Load sets loaded_. After an explicit Load this is not
  // reached, and reporting is up to that caller.
  if (LoadStatus s = Load(); !s) Log::Error(s.error);
}

LoadStatus RenderSystem::Load() {
  if (loaded_) return loadStatus_;
  // Set before any reading, so a failed load is not retried; later calls get the stored status.
  loaded_ = true;
  const auto dir = std::filesystem::path(Application::assetsPath()) / "render";
  bool present = false;
  auto report = [this](const std::filesystem::path& p, const std::string& what) {
    // Stored as well as returned, so later Load calls report the same failure.
    loadStatus_ = LoadStatus::Failed(p.string(), "", what);
    return loadStatus_;
  };

  const auto matPath = dir / "materials.json";
  try {
    json j = readJson(matPath, present);
    if (present) {
      // Materials collect here first, so a bad entry anywhere in the list leaves materials_
      // untouched.
      std::vector<std::unique_ptr<Material>> parsed;
      const json list = j.value("materials", json::array());
      if (!list.is_array()) throw Bad{"\"materials\" must be an array"};
      for (size_t i = 0; i < list.size(); ++i) {
        const json& m = list[i];
        std::string at = "material " + std::to_string(i);
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) throw Bad{at + " needs a \"name\""};
        at += " '" + m["name"].get<std::string>() + "'";
        auto mat = std::make_unique<Material>(m["name"].get<std::string>());
        const json colors = m.value("colors", json::object());
        if (!colors.is_object()) throw Bad{at + " \"colors\" must be an object"};
        for (auto& [k, v] : colors.items()) {
          // A colour without alpha becomes opaque (1), whereas a vector without its fourth number
          // gets 0 below.
          auto c = numbers(v, 4, at + " colour " + k, 1);
          mat->colors[k] = Color(c[0], c[1], c[2], c[3]);
        }
        const json floats = m.value("floats", json::object());
        if (!floats.is_object()) throw Bad{at + " \"floats\" must be an object"};
        for (auto& [k, v] : floats.items()) {
          std::optional<float> f = data::ToFloat(v);
          if (!f) throw Bad{at + " float " + k + " must be a number"};
          mat->floats[k] = *f;
        }
        const json vectors = m.value("vectors", json::object());
        if (!vectors.is_object()) throw Bad{at + " \"vectors\" must be an object"};
        for (auto& [k, v] : vectors.items()) {
          auto c = numbers(v, 4, at + " vector " + k, 0);
          mat->vectors[k] = Vector4{c[0], c[1], c[2], c[3]};
        }
        parsed.push_back(std::move(mat));
      }
      // When names repeat, the later entry replaces the earlier one.
      for (auto& m : parsed) materials_[m->name()] = std::move(m);
    }
  } catch (const Bad& b) {
    return report(matPath, b.what);
  } catch (const json::exception& e) {
    return report(matPath, e.what());
  }

  const auto texPath = dir / "textures.json";
  try {
    json j = readJson(texPath, present);
    if (present) {
      const json list = j.value("textures", json::array());
      if (!list.is_array()) throw Bad{"\"textures\" must be an array"};
      // This pass only validates. The second can then dereference the ToInt results unchecked, and
      // a bad entry means no texture from the file is added.
      for (size_t i = 0; i < list.size(); ++i) {
        const json& t = list[i];
        std::string at = "texture " + std::to_string(i);
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) throw Bad{at + " needs a \"name\""};
        at += " '" + t["name"].get<std::string>() + "'";
        std::optional<int> w = t.contains("width") ? data::ToInt(t["width"]) : std::nullopt;
        std::optional<int> h = t.contains("height") ? data::ToInt(t["height"]) : std::nullopt;
        if (!w || !h || *w <= 0 || *h <= 0) throw Bad{at + " needs a positive whole \"width\" and \"height\""};
      }
      for (const json& t : list) AddTexture(t["name"].get<std::string>(), *data::ToInt(t["width"]), *data::ToInt(t["height"]));
    }
  } catch (const Bad& b) {
    // Materials loaded above stay available.
    return report(texPath, b.what);
  }

  const auto pipePath = dir / "pipeline.json";
  try {
    json j = readJson(pipePath, present);
    if (present) {
      // Filled as a local copy, so an unknown key or a non-number leaves pipeline_ as it was.
      // Settings the file omits keep their defaults.
      RenderPipelineSettings p;
      for (auto& [k, v] : j.items()) {
        std::optional<float> f = data::ToFloat(v);
        if (!f) throw Bad{"\"" + k + "\" must be a number"};
        if (k == "renderScale") p.renderScale = *f;
        else if (k == "shadowDistance") p.shadowDistance = *f;
        else throw Bad{"unknown setting \"" + k + "\""};
      }
      pipeline_ = p;
    }
  } catch (const Bad& b) {
    return report(pipePath, b.what);
  }
  return loadStatus_;
}

Material* RenderSystem::FindMaterial(const std::string& name) {
  ensureLoaded();
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::unique_ptr<Material>>& RenderSystem::sharedMaterials() {
  ensureLoaded();
  return materials_;
}

Material& RenderSystem::AddMaterial(const std::string& name) {
  // Loading first keeps a later load from replacing the material added here.
  ensureLoaded();
  auto& slot = materials_[name];
  // Destroys a material already stored under this name, so pointers to it from FindMaterial must
  // not be used afterwards.
  slot = std::make_unique<Material>(name);
  return *slot;
}

Texture* RenderSystem::FindTexture(const std::string& name) {
  ensureLoaded();
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

// Does not trigger loading itself. As with materials, an existing texture of the same name is
// destroyed and replaced.
Texture& RenderSystem::AddTexture(const std::string& name, int width, int height) {
  auto& slot = textures_[name];
  slot = std::make_unique<Texture>(name, width, height);
  return *slot;
}

RenderPipelineSettings& RenderSystem::pipeline() {
  ensureLoaded();
  return pipeline_;
}

// An explicit size comes first, then the project setting; a setting of zero or less falls back to
// 1920, so the result is always positive.
int RenderSystem::screenWidth() const {
  if (screenW_ > 0) return screenW_;
  const int w = ProjectSettings::current().getInt("screen.width", 1920);
  return w > 0 ? w : 1920;
}
int RenderSystem::screenHeight() const {
  if (screenH_ > 0) return screenH_;
  const int h = ProjectSettings::current().getInt("screen.height", 1080);
  return h > 0 ? h : 1080;
}
void RenderSystem::setScreenSize(int w, int h) {
  // Both or neither: (800, 0) changes nothing, so width and height always come from the same call.
  if (w > 0 && h > 0) {
    screenW_ = w;
    screenH_ = h;
  }
}

}  // namespace platform
