/*
 * Turns boxes into a single-tile Detour navigation mesh. The input is checked first, then the
 * walkable boxes become triangles, and Recast takes these through height field, compact field,
 * regions, contours and polygons before Detour packs the result. Obstacles and named areas are not
 * triangles: they are marked on the compact field, carving before erosion and painting after it.
 * An area's position in the name list is the number that ties everything together, shifted by one
 * while Recast runs and turned into a flag bit at the end. A step that fails throws NavError, and
 * the intermediate buffers free themselves on the way out.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/nav/nav_error.h"

namespace bassline::nav {
namespace {

// Recast reserves area 0 for "not walkable"; our area index i is Recast area i + 1 during the
// build and goes back to i on the Detour polygons.
unsigned char RecastArea(int index) { return static_cast<unsigned char>(index + 1); }

// Collects Recast's error lines so a failed step can say why.
class BakeContext : public rcContext {
public:
    // Logging stays on because doLog is the only source of failure details; timing is switched off
    // as nothing reads it.
    BakeContext() : rcContext(true) { enableTimer(false); }
    const std::string& errors() const { return errors_; }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress and warning lines are dropped, so errors() stays empty unless a step really
        // reported an error.
        if (category != RC_LOG_ERROR) return;
        if (!errors_.empty()) errors_ += "; ";
        errors_.append(msg, static_cast<std::size_t>(len));
    }

private:
    std::string errors_;
};

// Owns the intermediate results of one bake, so every throw in Bake releases whatever was
// allocated so far. The free functions accept null, which covers steps that were not reached.
// Don't copy it: both copies would free the same buffers.
struct RecastBuffers {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastBuffers() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Footprint corners of a box as Recast (x, y, z) triples at height y. Turning by +90 degrees
// takes the box's +z side to +x.
std::array<float, 12> Footprint(const NavBox& box, float y) {
    const float radians = glm::radians(box.yRotationDegrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float hx = box.halfExtents.x;
    const float hz = box.halfExtents.z;
    // The corner order makes triangle 0, 1, 2 face up, and BuildFloors relies on it. For
    // half-extents 2 and 1 at 90 degrees (c = 0, s = 1), the first corner (-2, -1) lands at x =
    // -1, z = 2 from the center.
    const float local[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    std::array<float, 12> out{};
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i][0];
        const float lz = local[i][1];
        out[i * 3 + 0] = box.center.x + lx * c + lz * s;
        out[i * 3 + 1] = y;
        out[i * 3 + 2] = box.center.z - lx * s + lz * c;
    }
    return out;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Describe(const char* kind, std::size_t index) {
    return std::string(kind) + " box " + std::to_string(index);
}

void CheckBox(const NavBox& box, const char* kind, std::size_t index) {
    // Must come before the range test: a NaN compares false with everything and would slip through
    // the comparisons below.
    if (!Finite(box.center) || !Finite(box.halfExtents) || !std::isfinite(box.yRotationDegrees))
        throw NavError("navigation bake: " + Describe(kind, index) + " has a non-finite value");
    // A y half-extent of 0 is allowed and gives a flat floor whose top and bottom faces coincide.
    if (box.halfExtents.x <= 0.0f || box.halfExtents.z <= 0.0f || box.halfExtents.y < 0.0f)
        throw NavError("navigation bake: " + Describe(kind, index) +
                       " needs positive half-extents in x and z and a non-negative one in y");
}

// Builds the list whose positions are the area indices. "Walkable" is put in at index 0 here, so
// an input that lists it again fails as a duplicate.
std::vector<std::string> RegisterAreas(const NavBuildInput& input) {
    std::vector<std::string> names{"Walkable"};
    for (const std::string& name : input.areas) {
        if (name.empty()) throw NavError("navigation bake: an area name is empty");
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw NavError("navigation bake: area \"" + name + "\" is registered twice");
        names.push_back(name);
    }
    // The limit counts "Walkable", leaving 15 names for the input. It also keeps 1 << index inside
    // Detour's 16-bit polygon flags: the last index, 15, gives 0x8000.
    if (static_cast<int>(names.size()) > NavMesh::kMaxAreas)
        throw NavError("navigation bake: " + std::to_string(names.size()) + " areas registered, at most " +
                       std::to_string(NavMesh::kMaxAreas) + " are supported");
    return names;
}

void CheckInput(const NavBuildInput& input) {
    const NavBakeSettings& s = input.settings;
    // The comparisons are written as !(a > b) so that a NaN setting fails them too.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) ||
        !(s.agentMaxClimb >= 0.0f) || !(s.agentMaxSlopeDegrees > 0.0f && s.agentMaxSlopeDegrees < 90.0f))
        throw NavError("navigation bake: settings out of range (cell sizes and agent height must be positive, "
                       "radius and climb non-negative, slope between 0 and 90 degrees)");
    // BuildFloors and the height anchor in Bake both need at least one walkable box.
    if (input.walkable.empty()) throw NavError("navigation bake: no walkable boxes in the input");
    for (std::size_t i = 0; i < input.walkable.size(); ++i) CheckBox(input.walkable[i], "walkable", i);
    for (std::size_t i = 0; i < input.obstacles.size(); ++i) CheckBox(input.obstacles[i], "obstacle", i);
}

std::string AreaList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The walkable boxes as triangles: the top face is floor, the four sides are solid but not
// walkable (they keep the space under raised floors closed).
struct FloorGeometry {
    // Three floats per vertex, three indices per triangle and one area per triangle. Each box adds
    // 8 vertices and 10 triangles, 2 of them walkable.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

FloorGeometry BuildFloors(const std::vector<NavBox>& boxes) {
    FloorGeometry g;
    for (const NavBox& box : boxes) {
        // Indices are global to the whole vertex list, so each box starts at its own offset: 0 for
        // the first, 8 for the second.
        const int base = static_cast<int>(g.verts.size() / 3);
        const auto top = Footprint(box, box.center.y + box.halfExtents.y);
        const auto bottom = Footprint(box, box.center.y - box.halfExtents.y);
        // Top corners go in as 0 to 3 and bottom corners as 4 to 7, so the corner below i is 4 +
        // i. The side faces below count on this order.
        g.verts.insert(g.verts.end(), top.begin(), top.end());
        g.verts.insert(g.verts.end(), bottom.begin(), bottom.end());
        // Top face (normal up), then the sides; areas are given per triangle.
        const int face[6] = {0, 1, 2, 0, 2, 3};
        for (int i : face) g.tris.push_back(base + i);
        g.areas.push_back(RecastArea(0));
        g.areas.push_back(RecastArea(0));
        for (int i = 0; i < 4; ++i) {
            // Wraps round to close the box: side 3 joins corners 3 and 0, giving the triangles 3,
            // 7, 4 and 3, 4, 0.
            const int j = (i + 1) % 4;
            const int quad[6] = {i, 4 + i, 4 + j, i, 4 + j, j};
            for (int k : quad) g.tris.push_back(base + k);
            g.areas.push_back(RC_NULL_AREA);
            g.areas.push_back(RC_NULL_AREA);
        }
    }
    rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.bmin, g.bmax);
    return g;
}

}  // namespace

// The mesh comes from dtAllocNavMesh, so it has to go back through Detour's own free function
// rather than delete.
void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

int NavMesh::GetAreaFromName(std::string_view name) const {
    for (std::size_t i = 0; i < areaNames_.size(); ++i)
        if (areaNames_[i] == name) return static_cast<int>(i);
    return -1;
}

int NavMesh::polygonCount() const {
    // A moved-from NavMesh has no Detour mesh and counts as empty.
    if (!mesh_) return 0;
    // The const reference picks Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

double NavMesh::GridCells(double minX, double minZ, double maxX, double maxZ, float cellSize) {
    // As the bake pads its bounds: two cells on each side.
    const double cs = static_cast<double>(cellSize);
    // Worked in double so that huge extents give a large number to compare instead of overflowing
    // an int. Floors of 10 by 5 m with a 0.5 m cell give (20 + 4) * (10 + 4) = 336 cells.
    return std::ceil((maxX - minX) / cs + 4.0) * std::ceil((maxZ - minZ) / cs + 4.0);
}

NavMesh NavMesh::Bake(const NavBuildInput& input) {
    CheckInput(input);
    std::vector<std::string> names = RegisterAreas(input);
    // Area index for each walkable box, resolved before any heavy work so that a misspelt name
    // fails early.
    std::vector<int> boxArea(input.walkable.size(), 0);
    for (std::size_t i = 0; i < input.walkable.size(); ++i) {
        const auto it = std::find(names.begin(), names.end(), input.walkable[i].area);
        if (it == names.end())
            throw NavError("navigation bake: walkable box " + std::to_string(i) + " names unknown area \"" +
                           input.walkable[i].area + "\" (registered: " + AreaList(names) + ")");
        boxArea[i] = static_cast<int>(it - names.begin());
    }

    const NavBakeSettings& s = input.settings;
    FloorGeometry floors = BuildFloors(input.walkable);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
    // Height and radius round up and climb rounds down, so the agent is never taken to be smaller
    // or more agile than its settings. The 1e-3 absorbs float noise: a height ratio of 9.0004
    // still gives 9 cells, and a climb ratio of 1.9999 still gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - 1e-3f));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + 1e-3f));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-3f));
    // Recast wants this in cells: 12 m at a 0.25 m cell is 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so their real size follows the cell size. At 0.25 m, 64 cells are 4
    // square metres; an isolated patch smaller than that is dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour refuses polygons with more vertices than this constant.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    // Recast expects at least 3 cells of height. An agent 0.4 high with 0.2 cells would otherwise
    // get 2.
    cfg.walkableHeight = std::max(cfg.walkableHeight, 3);
    // Pad the bounds so floor edges and the head room above the highest floor are inside.
    const float pad = s.cellSize * 2.0f;
    rcVcopy(cfg.bmin, floors.bmin);
    rcVcopy(cfg.bmax, floors.bmax);
    // This pad of two cells a side has to agree with the 4 cells GridCells adds per axis, or the
    // size check below would measure a different grid.
    cfg.bmin[0] -= pad;
    cfg.bmin[2] -= pad;
    cfg.bmax[0] += pad;
    cfg.bmax[2] += pad;
    // Heights are quantised upwards to whole cells, so put the cell grid on the first floor's top:
    // floors level with it (or whole cells above or below) keep their exact height.
    const float anchor = input.walkable.front().center.y + input.walkable.front().halfExtents.y;
    // With the anchor at 1.0, the lowest point at 0.5 and cells of 0.2, this is 1.0 - 0.2 * (3 +
    // 2) + 0.002 = 0.002. The floor top then lies 4.99 cells up and rounds to 5. Without the small
    // nudge, float error could put it just over 5 and lift the floor by a whole cell.
    cfg.bmin[1] = anchor - s.cellHeight * (std::ceil((anchor - cfg.bmin[1]) / s.cellHeight) + 2.0f) +
                  s.cellHeight * 0.01f;
    cfg.bmax[1] += s.agentHeight;
    const double cells = GridCells(floors.bmin[0], floors.bmin[2], floors.bmax[0], floors.bmax[2], s.cellSize);
    // Has to run before the grid is sized and allocated. It takes the unpadded floor bounds
    // because GridCells adds the padding itself, and the negated test also rejects a NaN count.
    if (!(cells <= kMaxGridCells))
        throw NavError("navigation bake: the floors span a grid of " + std::to_string(cells) + " cells, more than " +
                       std::to_string(kMaxGridCells));
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BakeContext ctx;
    RecastBuffers rc;
    // Reads the collected errors at the moment of the call, so the message holds what Recast
    // logged up to the failing step.
    auto fail = [&](const char* step) -> NavError {
        std::string message = std::string("navigation bake: ") + step + " failed";
        if (!ctx.errors().empty()) message += " (" + ctx.errors() + ")";
        return NavError(message);
    };

    rc.solid = rcAllocHeightfield();
    if (!rc.solid || !rcCreateHeightfield(&ctx, *rc.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        throw fail("creating the height field");
    // The climb argument lets spans with nearly equal tops keep the walkable mark when they merge;
    // otherwise the unwalkable sides could wipe out the edge of their own floor.
    if (!rcRasterizeTriangles(&ctx, floors.verts.data(), static_cast<int>(floors.verts.size() / 3), floors.tris.data(),
                              floors.areas.data(), static_cast<int>(floors.areas.size()), *rc.solid, cfg.walkableClimb))
        throw fail("rasterising the walkable boxes");
    // The order matters: this filter can make low steps walkable again, so it must run before the
    // ledge filter, whose decisions it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rc.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rc.solid);

    rc.compact = rcAllocCompactHeightfield();
    if (!rc.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.solid, *rc.compact))
        throw fail("compacting the height field");

    // Obstacles carve before erosion, so agents keep their radius away from them as from walls.
    // A floor is blocked where an agent standing on it would touch the box.
    for (const NavBox& box : input.obstacles) {
        const auto foot = Footprint(box, 0.0f);
        // Only x and z of the footprint count here; the height range is passed separately. For an
        // agent 2.0 tall, a box from 1.5 to 2.5 blocks floors from -0.5 up to 2.5, including one
        // at 0 where the agent's head would hit it. A box starting at 2.5 leaves that floor open.
        rcMarkConvexPolyArea(&ctx, foot.data(), 4, box.center.y - box.halfExtents.y - s.agentHeight,
                             box.center.y + box.halfExtents.y, RC_NULL_AREA, *rc.compact);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rc.compact))
        throw fail("eroding the walkable area");
    // Areas are painted after erosion so an area keeps its full footprint; later boxes win.
    for (std::size_t i = 0; i < input.walkable.size(); ++i) {
        // Plain floor is already marked by rasterising. Skipping it also means that a "Walkable"
        // box listed later does not repaint a named area it overlaps.
        if (boxArea[i] == 0) continue;
        const NavBox& box = input.walkable[i];
        const float top = box.center.y + box.halfExtents.y;
        const auto foot = Footprint(box, top);
        // Recast leaves unwalkable spans alone when marking, so painting cannot bring back floor
        // that was carved or eroded. The range goes above the top because span heights were
        // rounded up to whole cells.
        rcMarkConvexPolyArea(&ctx, foot.data(), 4, box.center.y - box.halfExtents.y - s.cellHeight,
                             top + s.agentMaxClimb, RecastArea(boxArea[i]), *rc.compact);
    }

    // rcBuildRegions grows its regions from this distance field, so it has to exist first. Regions
    // do not cross area borders, which is why each polygon ends up with exactly one area.
    if (!rcBuildDistanceField(&ctx, *rc.compact)) throw fail("building the distance field");
    if (!rcBuildRegions(&ctx, *rc.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) throw fail("building regions");

    rc.contours = rcAllocContourSet();
    if (!rc.contours ||
        !rcBuildContours(&ctx, *rc.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *rc.contours))
        throw fail("tracing contours");
    rc.polys = rcAllocPolyMesh();
    if (!rc.polys || !rcBuildPolyMesh(&ctx, *rc.contours, cfg.maxVertsPerPoly, *rc.polys))
        throw fail("building polygons");
    rc.detail = rcAllocPolyMeshDetail();
    if (!rc.detail ||
        !rcBuildPolyMeshDetail(&ctx, *rc.polys, *rc.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *rc.detail))
        throw fail("building the detail mesh");
    // Recast counts an empty result as success, so the steps above pass with no polygons. Testing
    // here gives a useful message before Detour refuses the empty mesh.
    if (rc.polys->npolys == 0)
        throw NavError("navigation bake: nothing walkable is left (floors too small for the agent radius, "
                       "or covered by obstacles)");

    for (int i = 0; i < rc.polys->npolys; ++i) {
        // Back from Recast's numbering to ours: Recast area 3 becomes index 2 with flag 1 << 2 =
        // 4.
        const int area = rc.polys->areas[i] == RC_NULL_AREA ? 0 : rc.polys->areas[i] - 1;
        rc.polys->areas[i] = static_cast<unsigned char>(area);
        rc.polys->flags[i] = static_cast<unsigned short>(1u << area);
    }

    // Zeroed, so the fields not set below stay at 0: no off-mesh links, and tile position 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = rc.polys->verts;
    params.vertCount = rc.polys->nverts;
    params.polys = rc.polys->polys;
    params.polyAreas = rc.polys->areas;
    params.polyFlags = rc.polys->flags;
    params.polyCount = rc.polys->npolys;
    params.nvp = rc.polys->nvp;
    params.detailMeshes = rc.detail->meshes;
    params.detailVerts = rc.detail->verts;
    params.detailVertsCount = rc.detail->nverts;
    params.detailTris = rc.detail->tris;
    params.detailTriCount = rc.detail->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The polygon vertices are stored in cells relative to these bounds, so bounds and cell sizes
    // must be the ones Recast used.
    rcVcopy(params.bmin, rc.polys->bmin);
    rcVcopy(params.bmax, rc.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Detour copies everything into one block of its own, so the Recast buffers may go when Bake
    // returns. Until a mesh takes that block over, it belongs to this function.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        throw NavError("navigation bake: Detour refused the polygon mesh (" + std::to_string(rc.polys->nverts) +
                       " vertices, " + std::to_string(rc.polys->npolys) + " polygons)");

    NavMesh result;
    result.mesh_.reset(dtAllocNavMesh());
    if (!result.mesh_) {
        dtFree(data);
        throw NavError("navigation bake: out of memory");
    }
    // With DT_TILE_FREE_DATA a successful init hands the block to the mesh, which frees it later.
    // After a failure it is still ours and is freed below.
    if (dtStatusFailed(result.mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw NavError("navigation bake: Detour could not load the baked tile");
    }
    result.areaNames_ = std::move(names);
    result.settings_ = s;
    return result;
}

}  // namespace bassline::nav
