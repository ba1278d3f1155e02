// The navigation module: bakes the mesh when a scene loads, answers path and
// sampling queries, applies obstacle carving through the tile cache and
// advances the agents' crowd once per frame (animation phase).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMesh.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class NavAgent;
class NavObstacle;
struct NavMeshData;

class NavWorld : public EngineModule {
 public:
  NavWorld();
  ~NavWorld() override;

  bool Bake();
  void Clear();
  bool baked() const { return data_ != nullptr; }
  const std::string& lastError() const { return lastError_; }

  bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
  bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);

  void onAnimate() override;
  void onSceneLoaded(int) override { Bake(); }

  // Used by agents and obstacles.
  void addAgent(NavAgent& a);
  void removeAgent(NavAgent& a);
  void addObstacle(NavObstacle& o);
  void removeObstacle(NavObstacle& o);
  dtCrowd* crowd() { return crowd_; }
  dtNavMeshQuery* query() { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }
  // Polygon path between the mesh points nearest `from` and `to`; fills the
  // polygons, the start on the mesh, the reached end point and the status.
  NavMeshPathStatus findPolyPath(Vector3 from, Vector3 to, std::vector<unsigned int>& polys,
                                 Vector3& start, Vector3& end);
  // The corners of the straightened polygon path from start to end.
  bool corners(Vector3 start, Vector3 end, const std::vector<unsigned int>& polys,
               std::vector<Vector3>& out);
  // Nearest polygon within the standard search box; 0 when none.
  unsigned int nearestPoly(Vector3 point, Vector3& onMesh) const;
  static NavWorld* current();

 private:
  // Brings the carved holes up to date; `dt` advances the rest timers of
  // moving obstacles (0 from queries). True when the mesh changed.
  bool applyObstacles(float dt = 0);
  void uncarve(NavObstacle& o);
  bool carve(NavObstacle& o);
  void flushCache();

  std::unique_ptr<NavMeshData> data_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<Ref<NavAgent>> agents_;
  std::vector<Ref<NavObstacle>> obstacles_;
  std::string lastError_;
  std::vector<unsigned int> scratchPolys_;
  std::vector<float> scratchCorners_;
  bool meshChanged_ = false;  // carving changed tiles since the agents last replanned
};

}  // namespace platform
