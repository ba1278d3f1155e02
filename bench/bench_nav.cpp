// Navigation: path queries through the engine layer against the same Detour
// query done by hand on the same mesh in the same run; 200 agents per frame.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/Collider.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"

namespace {

using namespace platform;

// A 60 x 60 floor crossed by staggered walls, so paths wind round them.
struct Level {
  // Initialised before the constructor body runs, which box() relies on to create its objects.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<std::pair<Vector3, Vector3>> routes;

  Level() {
    box({0, -0.5f, 0}, {60, 1, 60});
    // The walls stand at z = -20, -10, 0, 10 and 20, each 44 wide on a 60-wide floor. Even ones
    // span x from -30 to 14 and odd ones from -14 to 30, so the gaps alternate between the two
    // sides.
    for (int i = 0; i < 5; ++i) {
      const float z = -20 + i * 10.0f;
      box({(i % 2 ? 8.0f : -8.0f), 1, z}, {44, 2, 1});
    }
    // Baking comes after all boxes exist, since the mesh is built from the geometry present at
    // that moment.
    NavMesh::Bake();
    for (int i = 0; i < 64; ++i) {
      // The remainder is taken before the sum: i = 8 gives -25 + 56 % 50 = -19. Start and end have
      // opposite z of 27, so each route has to pass all five walls.
      const float x = static_cast<float>(-25 + i * 7 % 50), z = (i % 2) ? -27.0f : 27.0f;
      routes.push_back({{x, 0, z}, {static_cast<float>(25 - i * 11 % 50), 0, -z}});
    }
  }
  void box(Vector3 at, Vector3 size) {
    GameObject& go = engine->CreateObject("Box");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>()->setSize(size);
    go.AddComponent<NavStatic>();
  }
};

void BM_PathQueryEngineLayer(benchmark::State& state) {
  Level level;
  NavMeshPath path;
  size_t i = 0;
  for (auto _ : state) {
    // Both query benchmarks walk the same 64 routes in the same order, which keeps their times
    // comparable.
    const auto& r = level.routes[i++ % level.routes.size()];
    NavMesh::CalculatePath(r.first, r.second, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PathQueryEngineLayer);

// The same work straight on Detour: two nearest-polygon lookups, A*, straightening.
void BM_PathQueryDetour(benchmark::State& state) {
  Level level;
  // Borrowed from the engine's navigation module, so level must outlive it.
  dtNavMeshQuery* q = level.engine->module<NavWorld>()->query();
  dtQueryFilter filter;
  // Half-extents of the box searched around each end point for a polygon.
  const float ext[3] = {2, 4, 2};
  std::vector<dtPolyRef> polys(256);
  std::vector<float> corners(256 * 3);
  size_t i = 0;
  for (auto _ : state) {
    const auto& r = level.routes[i++ % level.routes.size()];
    const float a[3] = {r.first.x, r.first.y, r.first.z}, b[3] = {r.second.x, r.second.y, r.second.z};
    float sa[3], sb[3];
    dtPolyRef ra = 0, rb = 0;
    // The lookups also give the nearest points on the mesh, sa and sb, and the path steps below
    // use those rather than the raw end points.
    q->findNearestPoly(a, ext, &filter, &ra, sa);
    q->findNearestPoly(b, ext, &filter, &rb, sb);
    int n = 0, nc = 0;
    // The polygon path and the corner list are each capped at 256 entries, matching the buffers
    // above; a corner takes three floats.
    q->findPath(ra, rb, sa, sb, &filter, polys.data(), &n, 256);
    q->findStraightPath(sa, sb, polys.data(), n, corners.data(), nullptr, nullptr, &nc, 256);
    benchmark::DoNotOptimize(corners.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PathQueryDetour);

void BM_AgentsMovingPerFrame(benchmark::State& state) {
  Level level;
  // A fixed seed makes the starting points and the sequence of destinations repeatable.
  Random::InitState(7);
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    GameObject& go = level.engine->CreateObject("Agent");
    go.transform().setPosition({Random::Range(-28.0f, 28.0f), 0, Random::Range(-28.0f, 28.0f)});
    agents.push_back(go.AddComponent<NavAgent>());
  }
  int frame = 0;
  for (auto _ : state) {
    // All agents get new destinations on the first frame and every 120th after it, so the path
    // requests fall together in those frames and the rest mostly measure movement.
    if (frame++ % 120 == 0)
      for (NavAgent* a : agents) a->SetDestination({Random::Range(-28.0f, 28.0f), 0, Random::Range(-28.0f, 28.0f)});
    level.engine->Frame();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
}
BENCHMARK(BM_AgentsMovingPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
