// Scene and template files: any text loads or fails with one line, leaving
// nothing behind, and what loads survives a frame. The first byte picks the
// file: even, the input is a scene; odd, it is a template a scene instances.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzEngine.h"
#include "platform/core/GameObject.h"

namespace {

// Templates are cached by name and assets folder; switching between two
// folders makes every run read the template file it has just written.
std::string templateFolder(int run) {
  namespace fs = std::filesystem;
  static const fs::path base = fs::temp_directory_path() / ("hc-fuzz-assets-" + std::to_string(::getpid()));
  fs::path dir = base / (run % 2 ? "b" : "a");
  fs::create_directories(dir / "templates");
  return dir.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static int run = 0;
  platform::Engine& engine = fuzz::SharedEngine();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  platform::LoadResult r;
  if (data[0] & 1) {
    const std::string assets = templateFolder(++run);
    std::ofstream(assets + "/templates/FuzzT.json", std::ios::trunc) << text;
    platform::Application::setAssetsPath(assets);
    r = platform::LoadSceneText(R"({"objects": [{"name": "T", "template": "FuzzT"}]})", "fuzz.json");
    platform::Application::setAssetsPath(HC_SOURCE_ASSETS);
  } else {
    r = platform::LoadSceneText(text, "fuzz.json");
  }
  if (r.ok == !r.error.empty() || r.error.find('\n') != std::string::npos) __builtin_trap();
  if (!r.ok && !engine.rootObjects().empty()) __builtin_trap();  // a failed load leaves nothing
  if (r.ok) engine.Frame();
  for (platform::GameObject* root : engine.rootObjects()) engine.DestroyImmediate(root);
  game::ResetGameState();
  return 0;
}
