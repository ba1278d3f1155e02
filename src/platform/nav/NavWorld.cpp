// Navigation module: baking, queries, obstacle carving and the per-frame crowd.
#include "platform/nav/NavWorld.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/internal/NavBuild.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavStatic.h"

// Keeps a baked mesh, its query object and an agent crowd in step with the scene's obstacles. Bake
// builds all three, carves the obstacles and then places the active agents; Clear frees them but
// keeps the registrations, so a later bake can restore everything. CalculatePath and
// SamplePosition apply pending carving before they search. onAnimate does so with the frame time,
// replans agents when meshChanged_ is set, and steps the crowd between preStep and postStep. The
// NavMesh functions forward to the current engine's NavWorld.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "polygon refs are kept as unsigned int");

namespace platform {

namespace {
constexpr int kMaxPathPolys = 256;  // the crowd's corridor capacity
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;
// How far from a point its mesh point may be for paths and destinations.
constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

template <class F>
void prune(std::vector<Ref<F>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<F>& r) { return !r; }), list.end());
}
}  // namespace

HC_REGISTER_MODULE(NavWorld, Navigation)

NavWorld::NavWorld() : filter_(std::make_unique<dtQueryFilter>()) {}

NavWorld::~NavWorld() { Clear(); }

NavWorld* NavWorld::current() {
  return Engine::hasCurrent() ? Engine::current().module<NavWorld>() : nullptr;
}

// Slots and refs are reset because they index into the crowd and tile cache being released. The
// crowd and query are freed before data_, which holds the mesh they were initialised with.
void NavWorld::Clear() {
  prune(agents_);
  for (auto& a : agents_) a->slot_ = -1;
  prune(obstacles_);
  for (auto& o : obstacles_) o->ref_ = 0;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  data_.reset();
}

bool NavWorld::Bake() {
  Clear();
  const std::vector<NavBuildBox> boxes = CollectNavigationGeometry();
  if (boxes.empty()) {
    lastError_ = "no static geometry is flagged for navigation";
    return false;  // scenes without navigation are normal
  }
  const NavBuildSettings settings = NavBuildSettings::FromProject();
  data_ = BuildNavMesh(boxes, settings, lastError_);
  if (!data_) {
    Log::Error("Navigation bake failed: " + lastError_);
    return false;
  }
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  const int maxAgents = std::clamp(ProjectSettings::current().getInt("nav.maxAgents", 512), 1, 4096);
  // The crowd accepts agent radii up to twice the configured one, but at least 1: a setting of 0.4
  // gives 1, and 0.6 gives 1.2.
  if (!query_ || dtStatusFailed(query_->init(data_->mesh, kQueryNodes)) || !crowd_ ||
      !crowd_->init(maxAgents, std::max(1.0f, settings.agentRadius * 2), data_->mesh)) {
    lastError_ = "navigation queries could not be created";
    Log::Error("Navigation bake failed: " + lastError_);
    Clear();
    return false;
  }
  lastError_.clear();
  applyObstacles();
  for (auto& a : agents_)
    if (a && a->isActiveAndEnabled()) a->place();
  return true;
}

// The extents are half sizes, so the search reaches 2 units sideways and 4 up or down. On failure
// onMesh is left untouched and must not be used.
unsigned int NavWorld::nearestPoly(Vector3 point, Vector3& onMesh) const {
  if (!query_) return 0;
  const float p[3] = {point.x, point.y, point.z};
  float nearest[3];
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(p, kSearchExtents, filter_.get(), &ref, nearest)) || !ref)
    return 0;
  onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
  return ref;
}

NavMeshPathStatus NavWorld::findPolyPath(Vector3 from, Vector3 to, std::vector<unsigned int>& polys,
                                         Vector3& start, Vector3& end) {
  polys.clear();
  Vector3 goal;
  const dtPolyRef startRef = nearestPoly(from, start);
  const dtPolyRef goalRef = nearestPoly(to, goal);
  if (!startRef || !goalRef) return NavMeshPathStatus::PathInvalid;
  const float s[3] = {start.x, start.y, start.z}, g[3] = {goal.x, goal.y, goal.z};
  polys.resize(kMaxPathPolys);
  int n = 0;
  const dtStatus st = query_->findPath(startRef, goalRef, s, g, filter_.get(), polys.data(), &n, kMaxPathPolys);
  polys.resize(static_cast<size_t>(dtStatusFailed(st) ? 0 : n));
  if (polys.empty()) return NavMeshPathStatus::PathInvalid;
  // Detour also reports success for a path that stops short, so completeness is judged by whether
  // the last polygon is the goal's. A path cut off by the 256-polygon buffer counts as partial.
  if (polys.back() == goalRef && !dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
    end = goal;
    return NavMeshPathStatus::PathComplete;
  }
  // Partial: end at the point of the last reached polygon closest to the goal.
  float closest[3];
  if (dtStatusFailed(query_->closestPointOnPoly(polys.back(), g, closest, nullptr))) {
    polys.clear();
    return NavMeshPathStatus::PathInvalid;
  }
  end = Vector3(closest[0], closest[1], closest[2]);
  return NavMeshPathStatus::PathPartial;
}

// Needs a live query_ and a non-empty polys, which findPolyPath provides unless it returns
// PathInvalid. Detour writes packed x, y, z triples, so corner 2 occupies floats 6 to 8.
bool NavWorld::corners(Vector3 start, Vector3 end, const std::vector<unsigned int>& polys,
                       std::vector<Vector3>& out) {
  out.clear();
  const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  std::vector<float>& pts = scratchCorners_;
  pts.resize(kMaxCorners * 3);
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(s, e, polys.data(), static_cast<int>(polys.size()), pts.data(),
                                              nullptr, nullptr, &n, kMaxCorners)) ||
      n == 0)
    return false;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
  return true;
}

bool NavWorld::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  path.ClearCorners();
  if (!query_) return false;
  applyObstacles();
  Vector3 start, end;
  const NavMeshPathStatus status = findPolyPath(from, to, scratchPolys_, start, end);
  if (status == NavMeshPathStatus::PathInvalid || !corners(start, end, scratchPolys_, path.corners)) return false;
  // The status is set only once corners exist, so every earlier return leaves the path at
  // PathInvalid.
  path.status = status;
  return true;
}

bool NavWorld::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
  hit = NavMeshHit{};
  if (!query_ || !(maxDistance >= 0) || !std::isfinite(point.x + point.y + point.z)) return false;
  applyObstacles();
  const float r = std::min(maxDistance, 1.0e4f);
  const float p[3] = {point.x, point.y, point.z}, ext[3] = {r, r, r};
  float nearest[3];
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(p, ext, filter_.get(), &ref, nearest)) || !ref) return false;
  const Vector3 q(nearest[0], nearest[1], nearest[2]);
  const float d = Vector3::Distance(point, q);
  // The search region is a box, not a sphere: with maxDistance 1, a point offset by (0.9, 0, 0.9)
  // is inside it but about 1.27 away, so it is rejected here.
  if (d > maxDistance) return false;
  hit.hit = true;
  hit.position = q;
  hit.distance = d;
  return true;
}

void NavWorld::addAgent(NavAgent& a) {
  prune(agents_);
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.emplace_back(&a);
  if (crowd_) a.place();
}

void NavWorld::removeAgent(NavAgent& a) {
  a.leave();
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavWorld::addObstacle(NavObstacle& o) {
  prune(obstacles_);
  if (std::find(obstacles_.begin(), obstacles_.end(), &o) == obstacles_.end()) obstacles_.emplace_back(&o);
}

void NavWorld::removeObstacle(NavObstacle& o) {
  if (o.ref_ && data_) {
    uncarve(o);
    flushCache();
    meshChanged_ = true;
  }
  o.ref_ = 0;
  o.moving_ = false;
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &o), obstacles_.end());
}

// Runs queued carving requests to completion so queries see the result at once.
void NavWorld::flushCache() {
  if (!data_) return;
  bool upToDate = false;
  // One update call does a limited amount of tile work, so it repeats until the cache reports
  // being up to date; the guard bounds the loop if that never happens.
  for (int guard = 0; !upToDate && guard < 100000; ++guard)
    if (dtStatusFailed(data_->cache->update(0, data_->mesh, &upToDate))) break;
}

// Replaces any existing hole with one at the present pose, which is stored for later movement
// checks. On failure ref_ stays 0, so the next applyObstacles tries again.
bool NavWorld::carve(NavObstacle& o) {
  const Transform& t = o.transform();
  const Vector3 c = t.TransformPoint(o.center);
  const Vector3 scale = t.lossyScale();
  const float yaw = t.eulerAngles().y;
  const float r = data_->settings.agentRadius;  // carve the agent's clearance too
  uncarve(o);
  dtObstacleRef ref = 0;
  dtStatus st = DT_FAILURE;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (o.shape == NavObstacleShape::Box) {
      const Vector3 h = Vector3::Scale(o.size, scale) * 0.5f;
      const float center[3] = {c.x, c.y, c.z};
      // Only the horizontal half sizes grow by the agent radius: a box 2 wide with radius 0.5 is
      // cut with half width 1.5.
      const float half[3] = {std::abs(h.x) + r, std::abs(h.y), std::abs(h.z) + r};
      st = data_->cache->addBoxObstacle(center, half, yaw * Mathf::Deg2Rad, &ref);
    } else {
      const float h = std::abs(o.height * scale.y);
      const float rad = std::abs(o.radius) * std::max(std::abs(scale.x), std::abs(scale.z)) + r;
      // Detour positions a cylinder by its base, so the centre drops by half the height: height 2
      // centred at y 5 starts at y 4.
      const float base[3] = {c.x, c.y - h * 0.5f, c.z};
      st = data_->cache->addObstacle(base, rad, h, &ref);
    }
    // This status means the request queue is full; flushing empties it for the second attempt.
    if (!(st & DT_BUFFER_TOO_SMALL)) break;
    flushCache();
  }
  if (dtStatusFailed(st)) {
    Log::Warning("Navigation obstacle on " + o.gameObject().name() + " could not be carved");
    return false;
  }
  o.ref_ = ref;
  o.carvedPosition_ = c;
  o.carvedYaw_ = yaw;
  return true;
}

void NavWorld::uncarve(NavObstacle& o) {
  if (!o.ref_) return;
  while (data_->cache->removeObstacle(o.ref_) & DT_BUFFER_TOO_SMALL) flushCache();
  o.ref_ = 0;
}

// An obstacle has no hole, is carved, or is waiting with its hole lifted (moving_). With the
// default settings, a shift of 0.2 exceeds the 0.1 threshold and lifts the hole; at 0.25 seconds a
// frame, two still frames then bring stillTime_ to 0.5 and it is cut again.
bool NavWorld::applyObstacles(float dt) {
  if (!data_) return false;
  prune(obstacles_);
  bool changed = false;
  for (auto& ref : obstacles_) {
    NavObstacle& o = *ref;
    if (!o.carving_ || !o.isActiveAndEnabled()) {
      // Read ref_ before uncarve clears it, or the closed hole would go unnoticed.
      changed = changed || o.ref_;
      uncarve(o);
      o.moving_ = false;
      continue;
    }
    const Transform& t = o.transform();
    const Vector3 at = t.TransformPoint(o.center);
    const float yaw = t.eulerAngles().y;
    // Tilt is not compared, because carve uses only the yaw. DeltaAngle wraps, so going from 359.5
    // to 0.2 degrees counts as 0.7 and stays below the limit of 1.
    auto movedFrom = [&](Vector3 p, float y, float threshold) {
      return Vector3::Distance(at, p) > threshold || std::abs(Mathf::DeltaAngle(yaw, y)) > 1.0f;
    };
    if (o.moving_) {
      // Waiting to rest: any movement restarts the wait.
      if (movedFrom(o.lastSeen_, o.lastYaw_, 1e-3f)) o.stillTime_ = 0;
      else o.stillTime_ += dt;
      o.lastSeen_ = at;
      o.lastYaw_ = yaw;
      if (o.stillTime_ < o.carvingTimeToStationary) continue;
      o.moving_ = false;
      changed = carve(o) || changed;
    } else if (!o.ref_) {
      // carve comes first in the expression because a true changed would otherwise short-circuit
      // the call.
      changed = carve(o) || changed;
    } else if (movedFrom(o.carvedPosition_, o.carvedYaw_, o.moveThreshold)) {
      if (o.carveOnlyStationary) {
        uncarve(o);
        o.moving_ = true;
        o.stillTime_ = 0;
        o.lastSeen_ = at;
        o.lastYaw_ = yaw;
        changed = true;
      } else {
        changed = carve(o) || changed;
      }
    }
  }
  if (changed) {
    flushCache();
    meshChanged_ = true;
  }
  return changed;
}

void NavWorld::onAnimate() {
  if (!crowd_) return;
  prune(agents_);
  applyObstacles(Time::deltaTime());
  // The flag, not the return value above, is tested because a query or removeObstacle may have
  // changed tiles since the last frame.
  if (meshChanged_) {
    meshChanged_ = false;
    for (auto& a : agents_)
      if (a->wantsPath_) a->requestPath(a->destination_, true);
  }
  const float dt = Time::deltaTime();
  // A frame without elapsed time still carves and replans, but does not step the crowd.
  if (dt <= 0) return;
  for (auto& a : agents_) a->preStep();
  crowd_->update(dt, nullptr);
  for (auto& a : agents_) a->postStep(dt);
}

// Facade.
bool NavMesh::Bake() {
  NavWorld* w = NavWorld::current();
  return w && w->Bake();
}

bool NavMesh::isBaked() {
  NavWorld* w = NavWorld::current();
  return w && w->baked();
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  NavWorld* w = NavWorld::current();
  // The output is reset even without a module, so a reused path keeps no old corners.
  if (!w) {
    path.ClearCorners();
    return false;
  }
  return w->CalculatePath(from, to, path);
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
  NavWorld* w = NavWorld::current();
  if (!w) {
    hit = NavMeshHit{};
    return false;
  }
  return w->SamplePosition(point, hit, maxDistance);
}

// Fewer than two corners give 0; corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7.
float NavMeshPath::length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
  return sum;
}

}  // namespace platform
