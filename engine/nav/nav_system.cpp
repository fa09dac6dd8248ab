/*
 * Bakes a built scene's floor and obstacle boxes into one navigation world and keeps the enabled
 * agents on it. Building a scene drops the old world, checks and converts the boxes, bakes, then
 * places the agents already listed. The list outlives a world: an agent joins it when enabled,
 * with or without a mesh, and its null world pointer marks it as off the mesh. In the navigation
 * phase the world moves first and the transforms copy it afterwards. Handles in the agents are
 * cleared before their world is destroyed, so none points into a dead one.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_error.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"

namespace bassline {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Turn about y of a world rotation; pitch and roll have no meaning for a floor box.
float YawDegrees(const Quaternion& rotation) {
    // Flattened onto the ground, the forward axis gives the heading: a quarter turn takes (0, 0,
    // 1) to (1, 0, 0), and atan2(1, 0) is 90 degrees.
    Vector3 forward = rotation * Vector3(0, 0, 1);
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) {
        // Forward points almost straight up or down here and has no heading, so the right axis
        // supplies it; a turn by t leaves that axis at (cos t, 0, -sin t), hence the minus.
        const Vector3 right = rotation * Vector3(1, 0, 0);
        return glm::degrees(Atan2(-right.z, right.x));
    }
    return glm::degrees(Atan2(forward.x, forward.z));
}

// Only the yaw turns the offset, so a tilted object still yields a level box. The transform's
// scale is not applied: size is in world units.
nav::NavBox WorldBox(const Transform& transform, const Vector3& center, const Vector3& size) {
    const float yaw = YawDegrees(transform.rotation());
    const Quaternion turn = glm::angleAxis(glm::radians(yaw), Vector3(0, 1, 0));
    nav::NavBox box;
    box.center = transform.position() + turn * center;
    box.halfExtents = size * 0.5f;
    box.yRotationDegrees = yaw;
    return box;
}

// Three significant digits: sizes here may be anything up to 1e38.
std::string Short(double v) {
    // Default notation keeps the text short at both ends of the range: 12.345 prints as 12.3 and
    // 123456 as 1.23e+05.
    std::ostringstream out;
    out << std::setprecision(3) << v;
    return out.str();
}

// The floors' extent on the ground (x, z) so far, in double: a box may be absurdly large.
struct FloorExtent {
    // Starts inside out, so the first box replaces all four limits through plain min and max.
    double minX = std::numeric_limits<double>::infinity();
    double minZ = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxZ = -std::numeric_limits<double>::infinity();
};

void ExtendFloors(FloorExtent& extent, const nav::NavBox& box) {
    const double yaw = glm::radians(static_cast<double>(box.yRotationDegrees));
    const double c = std::abs(std::cos(yaw)), s = std::abs(std::sin(yaw));
    const double hx = static_cast<double>(box.halfExtents.x), hz = static_cast<double>(box.halfExtents.z);
    // Half sides of the upright rectangle around the turned box: half extents 2 by 1 turned 90
    // degrees give 1 by 2, turned 45 degrees about 2.12 both ways.
    const double ax = c * hx + s * hz, az = s * hx + c * hz;
    extent.minX = std::min(extent.minX, static_cast<double>(box.center.x) - ax);
    extent.maxX = std::max(extent.maxX, static_cast<double>(box.center.x) + ax);
    extent.minZ = std::min(extent.minZ, static_cast<double>(box.center.z) - az);
    extent.maxZ = std::max(extent.maxZ, static_cast<double>(box.center.z) + az);
}

void CheckSize(const Scene& scene, const GameObject& object, const char* type, const Vector3& center,
               const Vector3& size) {
    const std::string field = std::string(type) + ".";
    if (!Finite(center)) throw ContentError(scene.file(), object.Path(), field + "center", "must be finite");
    if (!Finite(size) || !(size.x > 0.0f) || !(size.z > 0.0f) || !(size.y >= 0.0f))
        throw ContentError(scene.file(), object.Path(), field + "size",
                           "needs a positive width (x) and depth (z) and a thickness (y) of 0 or more");
}

}  // namespace

// Defined here because the header only forward-declares NavWorld, and the unique_ptr needs the
// complete type to delete it.
NavSystem::NavSystem() = default;

NavSystem::~NavSystem() {
    DropWorld();
    // Agents may still be enabled at this point; SIZE_MAX means "in no list", so none keeps an
    // index into the list about to go.
    for (NavMeshAgent* agent : agents_) agent->slot_ = SIZE_MAX;
}

const std::vector<std::string>& NavSystem::areaNames() {
    if (areasLoaded_) return areas_;
    Content& content = *EngineCore::GetSystem<Content>();
    const nlohmann::json& settings = content.settings();
    std::vector<std::string> names{"Walkable"};
    if (auto it = settings.find("navAreas"); it != settings.end()) {
        const std::string file = content.DisplayPath("settings.json");
        if (!it->is_array() || it->empty())
            throw ContentError(file, "", "navAreas", "expected an array of area names, \"Walkable\" first");
        if (it->size() > static_cast<size_t>(nav::NavMesh::kMaxAreas))
            throw ContentError(file, "", "navAreas",
                               "at most " + std::to_string(nav::NavMesh::kMaxAreas) + " areas are supported");
        names.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string where = "navAreas[" + std::to_string(i) + "]";
            const nlohmann::json& name = (*it)[i];
            if (!name.is_string() || name.get<std::string>().empty())
                throw ContentError(file, "", where, "expected an area name");
            // Lookups stop at the first match, so a repeated name would leave the second index
            // unreachable.
            if (std::find(names.begin(), names.end(), name.get<std::string>()) != names.end())
                throw ContentError(file, "", where, "area \"" + name.get<std::string>() + "\" is listed twice");
            names.push_back(name.get<std::string>());
        }
        // Index 0 is the plain floor every mask is expected to allow.
        if (names.front() != "Walkable")
            throw ContentError(file, "", "navAreas[0]", "the first area must be \"Walkable\"");
    }
    // Stored only after the checks have passed: a throw above leaves the cache empty, and the next
    // call reads the settings again.
    areas_ = std::move(names);
    areasLoaded_ = true;
    return areas_;
}

int NavSystem::GetAreaFromName(std::string_view name) {
    const auto& names = areaNames();
    const auto it = std::find(names.begin(), names.end(), name);
    // The position doubles as the bit number in an agent's areaMask: index 2 is allowed by mask
    // value 4. An unknown name gives -1, which must not be used as a shift.
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void NavSystem::OnSceneBuilt(Scene& scene) {
    DropWorld();
    const auto& names = areaNames();
    nav::NavBuildInput input;
    // Passes on only the names after "Walkable"; areaNames never returns an empty list, so begin()
    // + 1 is valid.
    input.areas.assign(names.begin() + 1, names.end());
    FloorExtent floors;
    for (GameObject* root : scene.rootObjects()) {
        for (NavSurface* surface : root->GetComponentsInChildren<NavSurface>(true)) {
            const GameObject& object = *surface->gameObject();
            CheckSize(scene, object, "NavSurface", surface->center, surface->size);
            if (std::find(names.begin(), names.end(), surface->area) == names.end())
                throw ContentError(scene.file(), object.Path(), "NavSurface.area",
                                   "unknown navigation area \"" + surface->area +
                                       "\" (the areas are listed in settings.json \"navAreas\")");
            nav::NavBox box = WorldBox(*surface->transform(), surface->center, surface->size);
            box.area = surface->area;
            ExtendFloors(floors, box);
            // Measured after each floor rather than once at the end, so the error names the object
            // that pushed the grid over the limit, and before the costly bake. Obstacles do not
            // widen the extent.
            const double cells = nav::NavMesh::GridCells(floors.minX, floors.minZ, floors.maxX, floors.maxZ,
                                                         input.settings.cellSize);
            if (!(cells <= nav::NavMesh::kMaxGridCells))
                throw ContentError(scene.file(), object.Path(), "NavSurface.size",
                                   "the floors up to this one span " + Short(floors.maxX - floors.minX) + " x " +
                                       Short(floors.maxZ - floors.minZ) + " m, a bake grid of " + Short(cells) +
                                       " cells; at most " + Short(nav::NavMesh::kMaxGridCells) + " are allowed");
            input.walkable.push_back(std::move(box));
        }
        for (NavObstacle* obstacle : root->GetComponentsInChildren<NavObstacle>(true)) {
            CheckSize(scene, *obstacle->gameObject(), "NavObstacle", obstacle->center, obstacle->size);
            input.obstacles.push_back(WorldBox(*obstacle->transform(), obstacle->center, obstacle->size));
        }
    }
    // Obstacles alone make no mesh. The world stays null and listed agents wait for a later scene.
    if (input.walkable.empty()) return;
    try {
        world_ = std::make_unique<nav::NavWorld>(nav::NavMesh::Bake(input));
    } catch (const nav::NavError& e) {
        throw ContentError(scene.file(), "", "", e.what());
    }
    // Agents kept across the load (the persistent set) step onto the new floor.
    for (NavMeshAgent* agent : agents_) Place(*agent);
}

void NavSystem::OnSceneUnloading(Scene&) { DropWorld(); }

void NavSystem::DropWorld() {
    // Agents stay listed and keep their settings; only the handles go, which also lets Place
    // accept them again after the next bake.
    for (NavMeshAgent* agent : agents_) {
        agent->world_ = nullptr;
        agent->id_ = {};
    }
    world_.reset();
}

void NavSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Navigation || !world_) return;
    const float dt = Time::deltaTime();
    world_->Update(dt);
    for (NavMeshAgent* agent : agents_)
        if (agent->world_) Follow(*agent, dt);
}

void NavSystem::Follow(NavMeshAgent& agent, float dt) {
    Transform* transform = agent.transform();
    // Only a moved agent writes its transform, so a tween may place a standing character.
    const Vector3 position = world_->Position(agent.id_);
    if (position != agent.synced_) {
        transform->SetPosition(position);
        agent.synced_ = position;
    }
    // Turning needs elapsed time and a positive turn rate; the position above is copied even when
    // dt is 0.
    if (!agent.updateRotation_ || !(dt > 0.0f) || !(agent.angularSpeed_ > 0.0f)) return;
    Vector3 velocity = world_->Velocity(agent.id_);
    // Without the vertical part, a character on a slope stays upright instead of pitching along
    // it.
    velocity.y = 0.0f;
    // Below about 1 mm/s there is no dependable direction to face, so the last facing is kept.
    if (glm::dot(velocity, velocity) < 1e-6f) return;
    const Quaternion current = transform->rotation();
    const Quaternion target = LookRotation(velocity);
    // A quaternion and its negative are the same rotation, so abs picks the smaller angle; min
    // keeps rounding from pushing the value outside the domain of Acos.
    const float angle = 2.0f * Acos(std::min(1.0f, std::abs(glm::dot(current, target))));
    const float step = glm::radians(agent.angularSpeed_) * dt;
    // At 120 degrees per second and dt 0.02 the step is 2.4 degrees, so a 90 degree turn advances
    // by 2.4 / 90 of the way. The last step lands exactly on the target, and an angle of 0 never
    // reaches the division.
    transform->SetRotation(angle <= step ? target : Slerp(current, target, step / angle));
}

void NavSystem::Join(NavMeshAgent& agent) {
    if (agent.slot_ != SIZE_MAX) return;
    // Taken before push_back, when the size is still the index the agent is about to get.
    agent.slot_ = agents_.size();
    agents_.push_back(&agent);
    Place(agent);
}

void NavSystem::Place(NavMeshAgent& agent) {
    if (!world_ || agent.world_) return;
    nav::NavAgentParams params;
    params.radius = agent.radius_;
    params.height = agent.height_;
    params.speed = agent.speed_;
    params.acceleration = agent.acceleration_;
    params.angularSpeed = agent.angularSpeed_;
    params.stoppingDistance = agent.stoppingDistance_;
    params.autoBraking = agent.autoBraking_;
    params.lowQualityAvoidance = agent.lowQualityAvoidance_;
    // -1 converts to all bits set, which allows every area.
    params.areaMask = static_cast<std::uint32_t>(agent.areaMask_);
    Transform* transform = agent.transform();
    try {
        agent.id_ = world_->AddAgent(transform->position(), params);
    } catch (const nav::NavError& e) {
        // Not fatal: the agent stays listed with a null world pointer and is tried again after the
        // next bake.
        Debug::LogWarning("NavMeshAgent '" + agent.gameObject()->Path() + "' is not on the navigation mesh: " +
                          e.what());
        return;
    }
    agent.world_ = world_.get();
    // A fresh agent in the world is not stopped, so a stop set earlier on the component is carried
    // over.
    world_->SetStopped(agent.id_, agent.stopped_);
    // Remembering the snapped position keeps Follow from writing the transform until the agent
    // really moves.
    agent.synced_ = world_->Position(agent.id_);
    transform->SetPosition(agent.synced_);
}

void NavSystem::Leave(NavMeshAgent& agent) {
    if (agent.slot_ == SIZE_MAX) return;
    if (agent.world_) world_->RemoveAgent(agent.id_);
    agent.world_ = nullptr;
    agent.id_ = {};
    // Fills the gap with the last agent instead of shifting the rest: removing slot 0 of three
    // moves the agent in slot 2 to slot 0. List order is therefore not kept.
    NavMeshAgent* moved = agents_.back();
    agents_[agent.slot_] = moved;
    moved->slot_ = agent.slot_;
    agents_.pop_back();
    // Must come last: when the agent is itself the last entry, the swap above has just rewritten
    // its slot.
    agent.slot_ = SIZE_MAX;
}

void AddNavigation(EngineCore& engine) {
    engine.AddSystem<NavSystem>();
    // The registry is used at once, so the engine must already hold a ComponentRegistry when this
    // is called.
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    registry.Add<NavSurface>("NavSurface");
    registry.Add<NavObstacle>("NavObstacle");
    registry.Add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace bassline
