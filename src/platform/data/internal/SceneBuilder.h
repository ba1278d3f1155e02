// Builds object trees from scene and template JSON; shared by scene loads and
// run-time template instancing. Internal to the data code.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "platform/core/Fields.h"
#include "platform/data/internal/JsonFields.h"

namespace platform {
class GameObject;
class Transform;
}

namespace platform::data {

// A template file as read: its object and the file errors name.
struct TemplateFile {
  nlohmann::json data;
  std::string file;  // "templates/<name>.json"
};

class SceneBuilder {
 public:
  // Builds every object of `objects` (a JSON array) under `parent`; throws LoadError.
  std::vector<GameObject*> buildAll(const nlohmann::json& objects, Transform* parent,
                                    const std::string& fileLabel);
  // Builds one template instance; throws LoadError.
  GameObject& buildTemplate(const std::string& name, Transform* parent);
  // Resolves references and wakes what was built. Call once after building.
  void finish();
  // Destroys everything built so far (after a failure).
  void rollback();

  // Read and parsed once per engine and assets folder (a run never sees a
  // template change under it; the next engine reads the file anew); throws LoadError.
  static std::shared_ptr<const TemplateFile> loadTemplate(const std::string& name);

 private:
  struct PendingRef {
    nlohmann::json value;
    RefSlot slot;
    LoadPlace field;
    GameObject* context;  // template instance root, or null for the scene's roots
  };
  GameObject& build(const nlohmann::json& def, Transform* parent, GameObject* context,
                    const std::string& path, const std::string& file, bool top);
  void resolve(PendingRef& ref);
  // Objects `def` would make, counted from the files without building; stops
  // early past the cap. Faults are left for the build to report.
  long long countObjects(const nlohmann::json& def, int templateDepth);
  long long countTree(const nlohmann::json& def, int templateDepth);
  // Each template once per load, so counting and building see the same file.
  std::shared_ptr<const TemplateFile> templateFor(const std::string& name);
  std::map<std::string, std::shared_ptr<const TemplateFile>> loaded_;
  void checkObjectCap(const nlohmann::json& def, const std::string& file);
  std::map<std::string, long long> templateCounts_;
  long long counted_ = 0;

  std::vector<GameObject*> roots_;       // what this builder made at the top
  std::vector<GameObject*> sceneRoots_;  // top-level objects of the scene file
  // Entries marked "sceneRoot": written under a parent (an area's file) but
  // placed as top-level objects once the load resolved its references, so
  // the transform root of a robot placed by an area is the robot itself.
  std::vector<GameObject*> standAlone_;
  std::vector<PendingRef> refs_;
  int templateDepth_ = 0;
  int depth_ = 0;  // objects being built, from the top down
  int created_ = 0;
  static constexpr int kMaxDepth = 200;

 public:
  // Far beyond any level; a few templates nesting wide would otherwise expand without end.
  static constexpr int kMaxObjects = 100000;
};

}  // namespace platform::data
