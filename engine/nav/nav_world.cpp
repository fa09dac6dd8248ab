#include "engine/nav/nav_world.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/nav/area_filter_table.h"
#include "engine/nav/nav_error.h"

namespace bassline::nav {

struct NavWorld::Agent {
    std::uint32_t generation = 0;
    bool alive = false;
    int crowdIndex = -1;
    int filterSlot = -1;
    int walkIndex = -1;  // index into walking_, -1 while parked
    NavAgentParams params;
    bool stopped = false;
    bool hasDestination = false;
    bool arrived = false;
    // True while the crowd corridor leads to `target` (the path has been planned).
    bool corridorCurrent = false;
    // Close to the end of its path the agent steers without velocity sampling (see Update).
    bool finalApproach = false;
    // Walking straight at a near destination in plain sight, by velocity (no braking).
    bool direct = false;
    glm::vec3 requested{0.0f};  // the destination as asked for
    glm::vec3 target{0.0f};     // where it lies on the mesh
    dtPolyRef targetRef = 0;
};

namespace {

constexpr float kArrivalEpsilon = 0.05f;
constexpr float kWarpSearch = 2.0f;
constexpr float kPlacementSearch = 4.0f;
constexpr int kQueryNodes = 2048;
// The crowd's avoidance settings, by index.
constexpr unsigned char kMediumAvoidance = 0;
constexpr unsigned char kLowAvoidance = 1;

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// Nearest polygon to `position` that passes the filter, looking in growing boxes so a point on
// the mesh is found cheaply and a point far off it is still found.
bool Snap(const dtNavMeshQuery& query, const dtQueryFilter& filter, glm::vec3 position, float maxDistance,
          dtPolyRef& ref, glm::vec3& point) {
    for (float reach = 0.5f;; reach *= 4.0f) {
        reach = std::min(reach, maxDistance);
        const float extents[3] = {reach, std::max(reach, 2.0f), reach};
        float nearest[3];
        dtPolyRef found = 0;
        if (dtStatusSucceed(query.findNearestPoly(&position.x, extents, &filter, &found, nearest)) && found) {
            ref = found;
            point = ToVec(nearest);
            return true;
        }
        if (reach >= maxDistance) return false;
    }
}

dtCrowdAgentParams CrowdParams(const NavAgentParams& p, int filterSlot, bool finalApproach) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    c.maxSpeed = p.speed;
    c.collisionQueryRange = std::max(p.radius * (p.lowQualityAvoidance ? 6.0f : 12.0f), 1.0f);
    c.pathOptimizationRange = std::max(p.radius * 30.0f, 3.0f);
    // No separation force: it reaches across the whole query range and holds agents short of
    // destinations near others. Avoidance and collision resolution keep bodies apart.
    c.separationWeight = 0.0f;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (!finalApproach) c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    c.obstacleAvoidanceType = p.lowQualityAvoidance ? kLowAvoidance : kMediumAvoidance;
    c.queryFilterType = static_cast<unsigned char>(filterSlot);
    return c;
}

// Path length still ahead as far as the crowd's look-ahead corners show it; infinite when the
// end of the path is beyond them.
float CornerDistance(const dtCrowdAgent& ag) {
    const glm::vec3 pos = ToVec(ag.npos);
    if (ag.ncorners == 0) return glm::distance(pos, ToVec(ag.corridor.getTarget()));
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return std::numeric_limits<float>::infinity();
    float total = 0.0f;
    glm::vec3 from = pos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const glm::vec3 corner = ToVec(&ag.cornerVerts[i * 3]);
        total += glm::distance(from, corner);
        from = corner;
    }
    return total;
}

float FlatDistance(const float* a, const float* b) {
    const float dx = a[0] - b[0];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Whether a parked neighbour stands on the end of the agent's path and the agent is already
// pressed against it: that is as close as it will get.
bool EndTakenByParked(dtCrowd& crowd, const dtCrowdAgent& ag) {
    const float* end = ag.corridor.getTarget();
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent& other = *crowd.getAgent(ag.neis[i].idx);
        if (other.state != DT_CROWDAGENT_STATE_INVALID) continue;
        const float reach = ag.params.radius + other.params.radius;
        if (FlatDistance(end, other.npos) < reach && FlatDistance(ag.npos, other.npos) < reach + 0.1f) return true;
    }
    return false;
}

std::string Format(glm::vec3 p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buffer;
}

}  // namespace

void NavWorld::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void NavWorld::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavWorld::NavWorld(NavMesh mesh, NavWorldSettings settings) : mesh_(std::move(mesh)), settings_(settings) {
    if (!mesh_.detour()) throw NavError("navigation: a world needs a baked mesh");
    if (settings_.maxAgents < 1 || !(settings_.maxAgentRadius > 0.0f))
        throw NavError("navigation: a world needs room for at least one agent and a positive agent radius");
    crowd_.reset(dtAllocCrowd());
    query_.reset(dtAllocNavMeshQuery());
    if (!crowd_ || !query_ || !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, mesh_.detour()) ||
        dtStatusFailed(query_->init(mesh_.detour(), kQueryNodes)))
        throw NavError("navigation: could not set up the crowd for " + std::to_string(settings_.maxAgents) + " agents");
    // Two avoidance settings. Medium, the default: 5 directions on 2 rings, refined once
    // around the best (22 velocities tried per frame). Low, for crowds: the same directions,
    // not refined (11 velocities). Both keep the straight line to the next corner at full
    // speed among the candidates, so a walker with nothing near its line walks the same.
    // The number of directions stays odd: librecast 1.5.1 leaves one velocity of each ring
    // unset in the pattern of an even number and still tries it, steering by stale stack.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(kMediumAvoidance, &avoidance);
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(kLowAvoidance, &avoidance);
    filters_ = std::make_unique<AreaFilterTable>(*crowd_);
}

NavWorld::~NavWorld() = default;

NavWorld::Agent* NavWorld::Find(NavAgentId id) {
    if (id.index >= agents_.size()) return nullptr;
    Agent& a = agents_[id.index];
    return a.alive && a.generation == id.generation ? &a : nullptr;
}

const NavWorld::Agent* NavWorld::Find(NavAgentId id) const { return const_cast<NavWorld*>(this)->Find(id); }

bool NavWorld::Contains(NavAgentId id) const { return Find(id) != nullptr; }

// A parked agent keeps its slot in the crowd, so walkers still see it as a neighbour to steer
// around and push away from, but the crowd updates only agents in the walking state: every
// per-agent step (path checks, boundary, neighbours, corners, steering, avoidance sampling,
// collision, moving along the surface) is skipped for it.
void NavWorld::ParkInCrowd(int crowdIndex) {
    crowd_->resetMoveTarget(crowdIndex);
    dtCrowdAgent* ag = crowd_->getEditableAgent(crowdIndex);
    for (float* v : {ag->vel, ag->nvel, ag->dvel, ag->disp}) v[0] = v[1] = v[2] = 0.0f;
    ag->desiredSpeed = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->state = DT_CROWDAGENT_STATE_INVALID;
}

void NavWorld::Park(Agent& agent) {
    if (agent.walkIndex >= 0) {
        const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex);
        agent.corridorCurrent = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        const std::uint32_t moved = walking_.back();
        walking_[static_cast<std::size_t>(agent.walkIndex)] = moved;
        agents_[moved].walkIndex = agent.walkIndex;
        walking_.pop_back();
        agent.walkIndex = -1;
    }
    ParkInCrowd(agent.crowdIndex);
}

void NavWorld::StartWalking(Agent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex);
    const dtQueryFilter& filter = *crowd_->getFilter(agent.filterSlot);
    if (!query_->isValidPolyRef(ag->corridor.getFirstPoly(), &filter)) {
        // The agent stands where its areas no longer allow (its mask changed): step onto the
        // nearest allowed point first.
        dtPolyRef ref = 0;
        glm::vec3 point{};
        if (!Snap(*query_, filter, ToVec(ag->npos), kPlacementSearch, ref, point)) return;
        ag->corridor.reset(ref, &point.x);
        ag->boundary.reset();
        ag->npos[0] = point.x;
        ag->npos[1] = point.y;
        ag->npos[2] = point.z;
    }
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    if (agent.walkIndex < 0) {
        agent.walkIndex = static_cast<int>(walking_.size());
        walking_.push_back(static_cast<std::uint32_t>(&agent - agents_.data()));
    }
    agent.corridorCurrent = false;
    if (agent.finalApproach) {
        agent.finalApproach = false;
        PushParams(agent);
    }
    agent.direct = !agent.params.autoBraking && InPlainSight(agent, *ag);
    if (agent.direct) {
        SteerDirect(agent, *ag, 0.0f);
        return;
    }
    crowd_->requestMoveTarget(agent.crowdIndex, agent.targetRef, &agent.target.x);
}

// Close, and reachable along the mesh in a straight line.
bool NavWorld::InPlainSight(const Agent& agent, const dtCrowdAgent& ag) const {
    constexpr float kDirectRange = 1.5f;
    const glm::vec3 pos = ToVec(ag.npos);
    if (glm::distance(pos, agent.target) > kDirectRange) return false;
    float hit = 0.0f;
    float normal[3];
    dtPolyRef path[8];
    int count = 0;
    const dtQueryFilter& filter = *crowd_->getFilter(agent.filterSlot);
    if (dtStatusFailed(query_->raycast(ag.corridor.getFirstPoly(), ag.npos, &agent.target.x, &filter, &hit, normal, path,
                                       &count, 8)))
        return false;
    return hit > 1.0f;  // FLT_MAX: nothing in the way
}

// Asks for the velocity that reaches the target at full speed without passing it.
void NavWorld::SteerDirect(const Agent& agent, const dtCrowdAgent& ag, float dt) {
    glm::vec3 to = agent.target - ToVec(ag.npos);
    to.y = 0.0f;
    const float distance = glm::length(to);
    float speed = agent.params.speed;
    if (dt > 0.0f) speed = std::min(speed, distance / dt);
    const glm::vec3 velocity = distance > 1e-6f ? to / distance * speed : glm::vec3(0.0f);
    crowd_->requestMoveVelocity(agent.crowdIndex, &velocity.x);
}

void NavWorld::PushParams(const Agent& agent) {
    const dtCrowdAgentParams params = CrowdParams(agent.params, agent.filterSlot, agent.finalApproach);
    crowd_->updateAgentParameters(agent.crowdIndex, &params);
}

float NavWorld::ArrivalDistance(const Agent& agent) const {
    return std::max(agent.params.stoppingDistance, kArrivalEpsilon);
}

NavAgentId NavWorld::AddAgent(glm::vec3 position, const NavAgentParams& params) {
    if (liveAgents_ >= static_cast<std::size_t>(settings_.maxAgents))
        throw NavError("navigation: the world is full (" + std::to_string(settings_.maxAgents) +
                       " agents); raise NavWorldSettings::maxAgents");
    NavAgentParams p = params;
    p.radius = std::clamp(p.radius, 0.0f, settings_.maxAgentRadius);
    const int slot = filters_->Acquire(p.areaMask);
    dtPolyRef ref = 0;
    glm::vec3 point{};
    int crowdIndex = -1;
    if (Snap(*query_, *crowd_->getFilter(slot), position, kPlacementSearch, ref, point)) {
        const dtCrowdAgentParams crowdParams = CrowdParams(p, slot, false);
        crowdIndex = crowd_->addAgent(&point.x, &crowdParams);
    }
    if (crowdIndex < 0) {
        filters_->Release(slot);
        char mask[16];
        std::snprintf(mask, sizeof mask, "0x%X", p.areaMask);
        throw NavError("navigation: no walkable mesh near " + Format(position) + " for area mask " + mask);
    }
    ParkInCrowd(crowdIndex);

    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(agents_.size());
        agents_.emplace_back();
    }
    Agent& a = agents_[index];
    const std::uint32_t generation = a.generation;
    a = Agent{};
    a.generation = generation;
    a.alive = true;
    a.crowdIndex = crowdIndex;
    a.filterSlot = slot;
    a.params = p;
    ++liveAgents_;
    return {index, generation};
}

void NavWorld::RemoveAgent(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    Park(*a);
    crowd_->removeAgent(a->crowdIndex);
    filters_->Release(a->filterSlot);
    a->alive = false;
    ++a->generation;
    freeSlots_.push_back(id.index);
    --liveAgents_;
}

bool NavWorld::SetDestination(NavAgentId id, glm::vec3 target) {
    Agent* a = Find(id);
    if (!a) return false;
    dtPolyRef ref = 0;
    glm::vec3 point{};
    if (!Snap(*query_, *crowd_->getFilter(a->filterSlot), target, 64.0f, ref, point)) return false;
    a->requested = target;
    a->target = point;
    a->targetRef = ref;
    a->hasDestination = true;
    a->arrived = false;
    a->corridorCurrent = false;
    if (a->stopped) return true;
    // Already there: stand (or stop) at once. A held-still player sets its own position as the
    // destination every frame, and that must stay free.
    if (glm::distance(Position(id), point) <= ArrivalDistance(*a)) {
        a->arrived = true;
        Park(*a);
        return true;
    }
    StartWalking(*a);
    return true;
}

void NavWorld::ResetPath(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    a->hasDestination = false;
    a->arrived = false;
    Park(*a);
}

glm::vec3 NavWorld::Destination(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    return a->hasDestination ? a->target : Position(id);
}

void NavWorld::SetStopped(NavAgentId id, bool stopped) {
    Agent* a = Find(id);
    if (!a || a->stopped == stopped) return;
    a->stopped = stopped;
    if (stopped)
        Park(*a);
    else if (a->hasDestination && !a->arrived)
        StartWalking(*a);
}

bool NavWorld::IsStopped(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->stopped;
}

bool NavWorld::Warp(NavAgentId id, glm::vec3 position) {
    Agent* a = Find(id);
    if (!a) return false;
    dtPolyRef ref = 0;
    glm::vec3 point{};
    if (!Snap(*query_, *crowd_->getFilter(a->filterSlot), position, kWarpSearch, ref, point)) return false;
    Park(*a);
    // Re-adding is the crowd's own way to reset position, corridor and boundary in one go.
    crowd_->removeAgent(a->crowdIndex);
    const dtCrowdAgentParams params = CrowdParams(a->params, a->filterSlot, false);
    a->crowdIndex = crowd_->addAgent(&point.x, &params);
    ParkInCrowd(a->crowdIndex);
    a->finalApproach = false;
    a->hasDestination = false;
    a->arrived = false;
    a->corridorCurrent = false;
    return true;
}

void NavWorld::SetSpeed(NavAgentId id, float speed) {
    if (Agent* a = Find(id)) {
        a->params.speed = std::max(speed, 0.0f);
        PushParams(*a);
    }
}

void NavWorld::SetAutoBraking(NavAgentId id, bool on) {
    Agent* a = Find(id);
    if (!a) return;
    a->params.autoBraking = on;
    if (on && a->direct) {
        a->direct = false;
        crowd_->requestMoveTarget(a->crowdIndex, a->targetRef, &a->target.x);
    }
}

void NavWorld::SetLowQualityAvoidance(NavAgentId id, bool on) {
    if (Agent* a = Find(id)) {
        a->params.lowQualityAvoidance = on;
        PushParams(*a);
    }
}

bool NavWorld::LowQualityAvoidance(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->params.lowQualityAvoidance;
}

float NavWorld::Speed(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.speed : 0.0f;
}

void NavWorld::SetAcceleration(NavAgentId id, float acceleration) {
    if (Agent* a = Find(id)) {
        a->params.acceleration = std::max(acceleration, 0.0f);
        PushParams(*a);
    }
}

float NavWorld::Acceleration(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.acceleration : 0.0f;
}

void NavWorld::SetAngularSpeed(NavAgentId id, float degreesPerSecond) {
    if (Agent* a = Find(id)) a->params.angularSpeed = degreesPerSecond;
}

float NavWorld::AngularSpeed(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.angularSpeed : 0.0f;
}

void NavWorld::SetRadius(NavAgentId id, float radius) {
    if (Agent* a = Find(id)) {
        a->params.radius = std::clamp(radius, 0.0f, settings_.maxAgentRadius);
        PushParams(*a);
    }
}

float NavWorld::Radius(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.radius : 0.0f;
}

void NavWorld::SetHeight(NavAgentId id, float height) {
    if (Agent* a = Find(id)) {
        a->params.height = std::max(height, 0.0f);
        PushParams(*a);
    }
}

float NavWorld::Height(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.height : 0.0f;
}

void NavWorld::SetStoppingDistance(NavAgentId id, float distance) {
    if (Agent* a = Find(id)) a->params.stoppingDistance = std::max(distance, 0.0f);
}

float NavWorld::StoppingDistance(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.stoppingDistance : 0.0f;
}

void NavWorld::SetAreaMask(NavAgentId id, std::uint32_t mask) {
    Agent* a = Find(id);
    if (!a || a->params.areaMask == mask) return;
    const int slot = filters_->Acquire(mask);
    filters_->Release(a->filterSlot);
    a->filterSlot = slot;
    a->params.areaMask = mask;
    PushParams(*a);
    // Replan towards what was asked for: a door that just opened may lead closer than the
    // substitute point the old areas allowed, and one that closed must be walked around.
    if (a->hasDestination && (!a->arrived || glm::distance(Position(id), a->requested) > ArrivalDistance(*a)))
        SetDestination(id, a->requested);
}

std::uint32_t NavWorld::AreaMask(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params.areaMask : 0u;
}

glm::vec3 NavWorld::Position(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? ToVec(crowd_->getEditableAgent(a->crowdIndex)->npos) : glm::vec3(0.0f);
}

glm::vec3 NavWorld::Velocity(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? ToVec(crowd_->getEditableAgent(a->crowdIndex)->vel) : glm::vec3(0.0f);
}

float NavWorld::RemainingDistance(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || !a->hasDestination || a->arrived) return 0.0f;
    const dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex);
    const glm::vec3 pos = ToVec(ag->npos);
    const bool planned = a->walkIndex >= 0 ? ag->targetState == DT_CROWDAGENT_TARGET_VALID : a->corridorCurrent;
    const dtPathCorridor& corridor = ag->corridor;
    if (!planned || corridor.getPathCount() == 0) return glm::distance(pos, a->target);

    constexpr int kMaxPoints = 32;
    float points[kMaxPoints * 3];
    int count = 0;
    const glm::vec3 end = ToVec(corridor.getTarget());
    if (dtStatusFailed(query_->findStraightPath(&pos.x, &end.x, corridor.getPath(), corridor.getPathCount(), points,
                                                nullptr, nullptr, &count, kMaxPoints)) ||
        count == 0)
        return glm::distance(pos, end);
    float total = 0.0f;
    glm::vec3 from = pos;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = ToVec(&points[i * 3]);
        total += glm::distance(from, p);
        from = p;
    }
    return total + glm::distance(from, end);
}

bool NavWorld::HasPath(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination && !a->arrived;
}

bool NavWorld::PathPending(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || a->walkIndex < 0) return false;
    const unsigned char state = crowd_->getEditableAgent(a->crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavWorld::HasArrived(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->arrived;
}

bool NavWorld::IsParked(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->walkIndex < 0;
}

std::optional<glm::vec3> NavWorld::NearestPoint(glm::vec3 position, std::uint32_t areaMask, float maxDistance) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    dtPolyRef ref = 0;
    glm::vec3 point{};
    if (!Snap(*query_, filter, position, maxDistance, ref, point)) return std::nullopt;
    return point;
}

NavPath NavWorld::FindPath(glm::vec3 from, glm::vec3 to, std::uint32_t areaMask) const {
    constexpr int kMaxPolys = 256;
    constexpr int kMaxCorners = 64;
    NavPath path;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start{}, end{};
    if (!Snap(*query_, filter, from, kPlacementSearch, startRef, start) || !Snap(*query_, filter, to, 64.0f, endRef, end))
        return path;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &polyCount, kMaxPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    // A partial path ends in the polygon nearest the goal: straighten it to the closest point there.
    glm::vec3 goal = end;
    const bool reached = polys[polyCount - 1] == endRef;
    if (!reached && dtStatusFailed(query_->closestPointOnPoly(polys[polyCount - 1], &end.x, &goal.x, nullptr))) return path;
    float points[kMaxCorners * 3];
    int count = 0;
    const dtStatus straight =
        query_->findStraightPath(&start.x, &goal.x, polys, polyCount, points, nullptr, nullptr, &count, kMaxCorners);
    if (dtStatusFailed(straight)) return path;
    path.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) path.corners.push_back(ToVec(&points[i * 3]));
    // Cut short by either buffer, the path still leads the right way but does not end at the goal.
    path.complete = reached && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && !dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    return path;
}

void NavWorld::Update(float dt) {
    // With nobody walking there is nothing for the crowd to do at all.
    if (!(dt > 0.0f) || walking_.empty()) return;
    crowd_->update(dt, nullptr);
    for (std::size_t i = walking_.size(); i-- > 0;) {
        Agent& a = agents_[walking_[i]];
        const dtCrowdAgent& ag = *crowd_->getAgent(a.crowdIndex);
        if (ag.state != DT_CROWDAGENT_STATE_WALKING || ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            // Lost the mesh or no path at all: stand where it is.
            a.hasDestination = false;
            Park(a);
            continue;
        }
        if (a.direct) {
            glm::vec3 to = a.target - ToVec(ag.npos);
            to.y = 0.0f;
            if (glm::length(to) <= ArrivalDistance(a)) {
                a.arrived = true;
                a.direct = false;
                Park(a);
            } else {
                SteerDirect(a, ag, dt);
            }
            continue;
        }
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        const float left = CornerDistance(ag);
        if (left <= ArrivalDistance(a) || (a.finalApproach && EndTakenByParked(*crowd_, ag))) {
            a.arrived = true;
            Park(a);
            continue;
        }
        // Velocity sampling keeps an agent a body's width off any edge of the mesh it faces, so
        // a destination at the edge (the nearest point to somewhere unreachable, a spot by a
        // wall) would never be reached. For the last stretch the agent walks its path straight;
        // collisions with other agents are still resolved.
        const bool near = left < ArrivalDistance(a) + a.params.radius * 3.0f;
        if (near != a.finalApproach) {
            a.finalApproach = near;
            PushParams(a);
        }
    }
}

}  // namespace bassline::nav
