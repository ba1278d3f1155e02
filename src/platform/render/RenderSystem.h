// Rendering state of one engine: the material and texture libraries, the
// render settings (ambient light, fog, sky), the pipeline settings and the
// screen size. Nothing is drawn; game logic reads and writes this state.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/data/LoadResult.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace platform {

class Light;

enum class AmbientMode { Skybox, Trilight, Flat };
enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsState {
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};  // flat ambient; also the sky colour of the trilight
  Color ambientEquatorColor{0.1f, 0.1f, 0.1f, 1};
  Color ambientGroundColor{0.05f, 0.05f, 0.05f, 1};
  float ambientIntensity = 1;
  float reflectionIntensity = 1;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Ref<Material> skybox;  // by material name in scene files and dumps
  Ref<Light> sun;
  void Fields(FieldVisitor& v) {
    v("ambientMode", ambientMode);
    v("ambientLight", ambientLight);
    v("ambientEquatorColor", ambientEquatorColor);
    v("ambientGroundColor", ambientGroundColor);
    v("ambientIntensity", ambientIntensity);
    v("reflectionIntensity", reflectionIntensity);
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogMode", fogMode);
    v("fogDensity", fogDensity);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
  }
};

struct RenderPipelineSettings {
  float renderScale = 1;
  float shadowDistance = 50;
};

class RenderSystem : public EngineModule {
 public:
  static RenderSystem& current();  // of Engine::current()

  // Shared materials by name (assets/render/materials.json, loaded on first use).
  Material* FindMaterial(const std::string& name);
  Material& AddMaterial(const std::string& name);  // replaces one of that name
  // Textures (assets/render/textures.json) and run-time render textures.
  Texture* FindTexture(const std::string& name);
  Texture& AddTexture(const std::string& name, int width, int height);

  // The render settings of the loaded scene: the defaults, then the scene file's
  // "renderSettings". A single scene load starts again from the defaults, so
  // nothing one scene set at run time (a sky, a fog) carries into the next.
  RenderSettingsState settings;
  RenderPipelineSettings& pipeline();  // assets/render/pipeline.json
  // The shared materials by name.
  const std::map<std::string, std::unique_ptr<Material>>& sharedMaterials();
  void onSceneReplacing() override { settings = RenderSettingsState{}; }

  int screenWidth() const;
  int screenHeight() const;
  void setScreenSize(int w, int h);

  // Loads the materials, textures and pipeline files once (first use does it
  // too, logging a failure); a bad file fails with its entry named.
  LoadStatus Load();

 private:
  void ensureLoaded();
  bool loaded_ = false;
  LoadStatus loadStatus_;
  std::map<std::string, std::unique_ptr<Material>> materials_;
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  RenderPipelineSettings pipeline_;
  int screenW_ = 0, screenH_ = 0;  // 0: from the project settings
};

class RenderSettings {
 public:
  static RenderSettingsState& current() { return RenderSystem::current().settings; }
};

class RenderPipeline {
 public:
  static RenderPipelineSettings& current() { return RenderSystem::current().pipeline(); }
};

// Screen size: the "screen.width" / "screen.height" settings, 1920 x 1080 by default.
class Screen {
 public:
  static int width() { return RenderSystem::current().screenWidth(); }
  static int height() { return RenderSystem::current().screenHeight(); }
  static void SetResolution(int w, int h) { RenderSystem::current().setScreenSize(w, h); }
};

}  // namespace platform
