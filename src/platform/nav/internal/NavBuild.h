// Baking a tiled navigation mesh with its obstacle tile cache from world-space
// boxes. Engine-layer internal: only the nav .cpp files use it.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

class dtNavMesh;
class dtTileCache;

namespace platform {

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxSlope = 45.0f;     // degrees
  float stepHeight = 0.4f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  int tileSize = 48;          // cells per tile side
  int maxObstacles = 1024;

  // Reads "nav.*" keys of the project settings over these defaults.
  static NavBuildSettings FromProject();
};

// A solid box of static level geometry; its top faces become walkable ground.
struct NavBuildBox {
  Vector3 center;
  Vector3 halfExtents;
  Quaternion rotation;
};

// The baked mesh and the tile cache that re-carves its tiles.
struct NavMeshData {
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  struct Helpers;
  std::unique_ptr<Helpers> helpers;  // allocator, compressor, poly flagging
  dtTileCache* cache = nullptr;
  dtNavMesh* mesh = nullptr;
  NavBuildSettings settings;
};

// Nothing (with `error` set) when no walkable surface results or Recast fails.
std::unique_ptr<NavMeshData> BuildNavMesh(const std::vector<NavBuildBox>& boxes,
                                          const NavBuildSettings& settings, std::string& error);

// The geometry of every collider flagged by NavStatic, as solid boxes: boxes as
// they are; spheres, capsules and convex hulls by their local bounding boxes.
std::vector<NavBuildBox> CollectNavigationGeometry();

}  // namespace platform
