// Recast pipeline per tile: boxes -> triangles -> heightfield -> layers, stored
// in a Detour tile cache so obstacles can re-carve single tiles at run time.
#include "platform/nav/internal/NavBuild.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/core/ProjectSettings.h"

namespace platform {

// Turns boxes of level geometry into a Detour navigation mesh backed by a tile cache. Settings are
// read and clamped first; BuildNavMesh then triangulates the boxes, converts the sizes to cells,
// checks the limits and creates the cache and the mesh on one shared origin. Each tile is
// voxelised and its layers are stored in the cache, and only when all tiles are stored are mesh
// tiles built from them. A failed check or a failed tile stores a message in error and returns
// null, which also releases what was built so far.
NavBuildSettings NavBuildSettings::FromProject() {
  const ProjectSettings& p = ProjectSettings::current();
  NavBuildSettings s;
  s.agentRadius = std::max(0.0f, p.getFloat("nav.agentRadius", s.agentRadius));
  s.agentHeight = std::max(0.1f, p.getFloat("nav.agentHeight", s.agentHeight));
  s.maxSlope = std::clamp(p.getFloat("nav.maxSlope", s.maxSlope), 0.0f, 89.0f);
  s.stepHeight = std::max(0.0f, p.getFloat("nav.stepHeight", s.stepHeight));
  // Cell sizes are divisors later on, so they must stay above zero.
  s.cellSize = std::max(0.02f, p.getFloat("nav.cellSize", s.cellSize));
  s.cellHeight = std::max(0.01f, p.getFloat("nav.cellHeight", s.cellHeight));
  // The upper limit helps a tile and its borders stay within the 255 cells that BuildNavMesh
  // accepts.
  s.tileSize = std::clamp(p.getInt("nav.tileSize", s.tileSize), 16, 128);
  s.maxObstacles = std::clamp(p.getInt("nav.maxObstacles", s.maxObstacles), 1, 65535);
  return s;
}

namespace {

// Layers are small; storing them raw keeps rebuilds cheap and simple.
struct RawCompressor : dtTileCacheCompressor {
  // Raw storage never grows, so the input size is already the worst case.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    // Checked before the copy because memcpy would write past the end of a smaller buffer.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                      unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every walkable polygon gets area 0 and flag 1, so the default filter accepts it.
struct WalkableFlags : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
               unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
      // A query filter passes a polygon only if one of its flag bits is included, so a polygon
      // left with flags 0 could not be walked on.
      polyFlags[i] = 1;
    }
  }
};

// Smallest power of two not below v: 24 gives 32, 32 stays 32, and anything up to 1 gives 1.
int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down: 32 gives 5 and so does 40. Values below 2 give 0.
int ilog2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Flat arrays in the layout Recast reads: vertex i starts at verts[3 * i], triangle t at tris[3 *
// t] and its bounds at index 2 * t. Entries are appended together so that the indices stay in
// step.
struct Triangles {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<float> bmin, bmax;  // per triangle, xz only (2 floats each)
};

// Twelve triangles per box, wound so Recast sees each face's outward normal.
void addBox(const NavBuildBox& b, Triangles& out) {
  Vector3 c[8];
  // The bits of i choose the sign per axis, x lowest: corner 5 is binary 101, so +x, -y, +z. The
  // faces table below depends on this numbering.
  for (int i = 0; i < 8; ++i) {
    Vector3 local((i & 1) ? b.halfExtents.x : -b.halfExtents.x,
                  (i & 2) ? b.halfExtents.y : -b.halfExtents.y,
                  (i & 4) ? b.halfExtents.z : -b.halfExtents.z);
    c[i] = b.center + b.rotation * local;
  }
  // Taken before the corners are appended, so local corner numbers can be shifted to this box's
  // own vertices; the second box starts at 8.
  const int base = static_cast<int>(out.verts.size() / 3);
  for (const Vector3& v : c) out.verts.insert(out.verts.end(), {v.x, v.y, v.z});
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  static const Vector3 normals[6] = {Vector3(0, 0, -1), Vector3(0, 0, 1), Vector3(0, -1, 0),
                                     Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(1, 0, 0)};
  // Each face lists its corners around the edge, so the two passes split it into a fan: entries 0,
  // 1, 2 and then 0, 2, 3.
  for (int f = 0; f < 6; ++f) {
    const Vector3 n = b.rotation * normals[f];
    for (int t = 0; t < 2; ++t) {
      int i0 = faces[f][0], i1 = faces[f][t + 1], i2 = faces[f][t + 2];
      // Recast's walkable test takes cross(v1 - v0, v2 - v0) as the normal.
      const Vector3 cr = Vector3::Cross(c[i1] - c[i0], c[i2] - c[i0]);
      // The table's winding need not be right, as it is corrected here. With half extents of 1 and
      // no rotation, corners 0, 1, 3 give the cross product (0, 0, 4) against the normal (0, 0,
      // -1), so two indices are swapped.
      if (Vector3::Dot(cr, n) < 0) std::swap(i1, i2);
      out.tris.insert(out.tris.end(), {base + i0, base + i1, base + i2});
      const Vector3 lo = Vector3::Min(c[i0], Vector3::Min(c[i1], c[i2]));
      const Vector3 hi = Vector3::Max(c[i0], Vector3::Max(c[i1], c[i2]));
      out.bmin.insert(out.bmin.end(), {lo.x, lo.z});
      out.bmax.insert(out.bmax.end(), {hi.x, hi.z});
    }
  }
}

// cs and ch are world units per cell and slope is in degrees; the integer fields are counted in
// cells.
struct TileConfig {
  float cs, ch;
  int tileSize, border, walkableHeight, walkableClimb, walkableRadius;
  float slope;
};

// Rasterises the triangles touching one tile and adds its layers to the cache.
bool buildTileLayers(rcContext& ctx, const Triangles& geo, const TileConfig& tc, const float* orig,
                     float ymin, float ymax, int tx, int ty, dtTileCache& cache, std::string& error) {
  // The border is added on both sides so that erosion and filtering near a tile's edge also see
  // the neighbouring geometry. A tile of 48 with a border of 6 is voxelised at 60 by 60.
  const int size = tc.tileSize + tc.border * 2;
  const float tcs = tc.tileSize * tc.cs;
  float bmin[3] = {orig[0] + tx * tcs - tc.border * tc.cs, ymin, orig[2] + ty * tcs - tc.border * tc.cs};
  float bmax[3] = {orig[0] + (tx + 1) * tcs + tc.border * tc.cs, ymax,
                   orig[2] + (ty + 1) * tcs + tc.border * tc.cs};

  std::vector<int> tris;
  const int nt = static_cast<int>(geo.tris.size() / 3);
  for (int t = 0; t < nt; ++t) {
    // Compares xz bounds only, because a tile spans the full height. Triangles that just touch the
    // padded edge are kept.
    if (geo.bmax[t * 2] < bmin[0] || geo.bmin[t * 2] > bmax[0] || geo.bmax[t * 2 + 1] < bmin[2] ||
        geo.bmin[t * 2 + 1] > bmax[2])
      continue;
    // Only indices are copied; they still refer to the full vertex array, which is why nverts
    // below counts all vertices.
    tris.insert(tris.end(), geo.tris.begin() + t * 3, geo.tris.begin() + t * 3 + 3);
  }
  // A tile without geometry is a success with nothing to store, so gaps in the level do not fail
  // the bake.
  if (tris.empty()) return true;
  const int ntris = static_cast<int>(tris.size() / 3);
  const int nverts = static_cast<int>(geo.verts.size() / 3);

  // The Recast free functions act as deleters, so each early return below releases these objects.
  std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
  std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(
      rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> lset(
      rcAllocHeightfieldLayerSet(), rcFreeHeightfieldLayerSet);
  if (!solid || !chf || !lset || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, tc.cs, tc.ch)) {
    error = "out of memory for a navigation tile";
    return false;
  }
  // Starts as 0, not walkable; the marking call raises only triangles within the slope limit.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, tc.slope, geo.verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                            tc.walkableClimb)) {
    error = "navigation rasterisation failed";
    return false;
  }
  // Must come before the ledge filter, because it can make spans walkable again that the ledge
  // filter has to reject.
  rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *solid);
  // The calls depend on each other and stop at the first failure. Eroding by the agent radius
  // before the layers are cut lets the agent's centre use whatever surface is left.
  if (!rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *solid, *chf) ||
      !rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf) ||
      !rcBuildHeightfieldLayers(&ctx, *chf, tc.border, tc.walkableHeight, *lset)) {
    error = "navigation layer build failed";
    return false;
  }
  for (int i = 0; i < lset->nlayers && i < 255; ++i) {
    const rcHeightfieldLayer& layer = lset->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    // The byte casts hold because BuildNavMesh rejects tiles that exceed 255 cells with their
    // borders.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    // These fit in 16 bits because BuildNavMesh limits the total height to 8000 cells.
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(cache.getCompressor(), &header, layer.heights,
                                             layer.areas, layer.cons, &data, &dataSize))) {
      error = "navigation tile layer could not be stored";
      return false;
    }
    // With this flag the cache takes ownership of data once the call succeeds; after a failure it
    // is still ours and is freed here.
    if (dtStatusFailed(cache.addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      error = "navigation tile cache is full";
      return false;
    }
  }
  return true;
}

}  // namespace

// The tile cache keeps pointers to these three objects, so they must live at least as long as it
// does.
struct NavMeshData::Helpers {
  dtTileCacheAlloc alloc;
  RawCompressor compressor;
  WalkableFlags flags;
};

// Defined here, like the destructor, because the unique_ptr needs the complete Helpers type.
NavMeshData::NavMeshData() : helpers(std::make_unique<Helpers>()) {}

NavMeshData::~NavMeshData() {
  // Runs before the members are destroyed, so the allocator in helpers still exists while the
  // cache frees its tiles.
  dtFreeTileCache(cache);
  dtFreeNavMesh(mesh);
}

std::unique_ptr<NavMeshData> BuildNavMesh(const std::vector<NavBuildBox>& boxes,
                                          const NavBuildSettings& s, std::string& error) {
  if (boxes.empty()) {
    error = "no static geometry is flagged for navigation";
    return nullptr;
  }
  Triangles geo;
  for (const NavBuildBox& b : boxes) addBox(b, geo);
  float bmin[3], bmax[3];
  rcCalcBounds(geo.verts.data(), static_cast<int>(geo.verts.size() / 3), bmin, bmax);
  bmax[1] += s.agentHeight + 1.0f;  // head room above the highest top face
  bmin[1] -= 1.0f;

  TileConfig tc{};
  tc.cs = s.cellSize;
  tc.ch = s.cellHeight;
  tc.tileSize = s.tileSize;
  // Sizes in cells; capped before the cast so absurd settings fail the checks below.
  auto cells = [](float v) { return static_cast<int>(std::min(v, 100000.0f)); };
  // Height and radius round up and climb rounds down, so rounding never favours the agent: 2.0
  // high with 0.3 cells needs 7, while a 0.4 step allows 1.
  tc.walkableHeight = std::max(3, cells(std::ceil(s.agentHeight / tc.ch)));
  tc.walkableClimb = cells(std::floor(s.stepHeight / tc.ch));
  tc.walkableRadius = cells(std::ceil(s.agentRadius / tc.cs));
  tc.border = tc.walkableRadius + 3;
  tc.slope = s.maxSlope;
  // Tile dimensions are stored in single bytes in the layer header.
  if (tc.tileSize + tc.border * 2 > 255) {
    error = "navigation tiles too large for the agent radius";
    return nullptr;
  }

  // Bounds a bake can hold: tile ids are limited, and a runaway box must not
  // turn into gigabytes of voxels.
  const float maxExtent = 16384.0f * tc.cs;
  // Tested before the grid is sized, which also keeps the tile arithmetic below within int: at
  // most 16384 cells per side and at least 16 per tile make 1024 by 1024 tiles.
  if (bmax[0] - bmin[0] > maxExtent || bmax[2] - bmin[2] > maxExtent ||
      (bmax[1] - bmin[1]) / tc.ch > 8000.0f) {
    error = "navigation geometry spans more than the mesh can hold";
    return nullptr;
  }
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, tc.cs, &gw, &gh);
  // Rounds up so that a partly filled last tile is counted: 100 cells with tiles of 48 give 3.
  const int tw = (gw + tc.tileSize - 1) / tc.tileSize;
  const int th = (gh + tc.tileSize - 1) / tc.tileSize;
  // Leaves room for four layers per tile position on average: 3 by 2 tiles need 24, rounded up to
  // 32.
  const int maxLayerTiles = nextPow2(tw * th * 4);

  auto data = std::make_unique<NavMeshData>();
  data->settings = s;

  dtTileCacheParams tcp{};
  std::copy(bmin, bmin + 3, tcp.orig);
  tcp.cs = tc.cs;
  tcp.ch = tc.ch;
  tcp.width = tc.tileSize;
  tcp.height = tc.tileSize;
  // These three are in world units, unlike the cell counts of the same names in tc.
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.stepHeight;
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = maxLayerTiles;
  tcp.maxObstacles = s.maxObstacles;
  data->cache = dtAllocTileCache();
  if (!data->cache || dtStatusFailed(data->cache->init(&tcp, &data->helpers->alloc,
                                                       &data->helpers->compressor,
                                                       &data->helpers->flags))) {
    error = "navigation tile cache could not be created";
    return nullptr;
  }

  dtNavMeshParams np{};
  // The same origin and tile size as the cache, so tile coordinates mean the same place in both.
  std::copy(bmin, bmin + 3, np.orig);
  np.tileWidth = tc.tileSize * tc.cs;
  np.tileHeight = tc.tileSize * tc.cs;
  // Tile and polygon indices share 22 bits of a reference. 32 layer tiles take 5 bits and leave
  // 17, or 131072 polygons per tile; the cap of 14 leaves at least 8 bits for polygons.
  const int tileBits = std::min(ilog2(maxLayerTiles), 14);
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  data->mesh = dtAllocNavMesh();
  if (!data->mesh || dtStatusFailed(data->mesh->init(&np))) {
    error = "navigation mesh could not be created";
    return nullptr;
  }

  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx)
      if (!buildTileLayers(ctx, geo, tc, bmin, bmin[1], bmax[1], tx, ty, *data->cache, error))
        return nullptr;
  int layers = 0;
  // Unused cache slots have a null header, so this counts the layers actually stored.
  for (int i = 0; i < data->cache->getTileCount(); ++i) layers += data->cache->getTile(i)->header ? 1 : 0;
  // Possible because the 14-bit cap can make the mesh hold fewer tiles than the cache.
  if (layers > np.maxTiles) {
    error = "navigation area has more tiles than the mesh can address; raise nav.tileSize or nav.cellSize";
    return nullptr;
  }
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) data->cache->buildNavMeshTilesAt(tx, ty, data->mesh);
  bool any = false;
  // The const pointer matters: the non-const getTile overload of dtNavMesh is private.
  const dtNavMesh* mesh = data->mesh;
  for (int i = 0; i < mesh->getMaxTiles() && !any; ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    any = tile && tile->header && tile->header->polyCount > 0;
  }
  // Geometry can pass every earlier step and still leave no polygons, for example when all faces
  // are too steep or erosion removes narrow tops.
  if (!any) {
    error = "no walkable surface for the agent settings";
    return nullptr;
  }
  return data;
}

}  // namespace platform
