#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/nav_agent_id.h"
#include "engine/nav/nav_agent_params.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;
class dtNavMeshQuery;

struct dtCrowdAgent;

namespace bassline::nav {

class AreaFilterTable;

// A path found by NavWorld::FindPath. `corners` run from the start (on the mesh) to the end,
// each where the straight walk turns; `complete` is false when the goal could not be reached
// and the path ends at the nearest reachable point to it. Empty when there is no mesh near
// either end.
struct NavPath {
    std::vector<glm::vec3> corners;
    bool complete = false;
    bool found() const { return !corners.empty(); }
};

struct NavWorldSettings {
    int maxAgents = 1024;
    float maxAgentRadius = 1.0f;
};

// A baked mesh with agents walking on it. Walking agents are Detour crowd agents and steer
// around each other. An agent that stands still (no destination, stopped, or arrived) is
// parked: it stays in the crowd as a neighbour the walkers avoid, but the crowd skips all of
// its own work, so standing agents cost next to nothing per frame.
//
// Calls with a handle the world does not know (removed agent, default handle) do nothing and
// read as zero / false.
class NavWorld {
public:
    explicit NavWorld(NavMesh mesh, NavWorldSettings settings = {});
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    const NavMesh& mesh() const { return mesh_; }

    // Places the agent at the nearest point of the mesh its mask allows. Throws NavError when the
    // world is full or no allowed mesh is near the position.
    NavAgentId AddAgent(glm::vec3 position, const NavAgentParams& params = {});
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    std::size_t agentCount() const { return liveAgents_; }
    std::size_t walkingCount() const { return walking_.size(); }

    // Heads for the nearest reachable point to `target` within the agent's areas. Returns false,
    // changing nothing, when no allowed mesh is anywhere near. A stopped agent keeps the
    // destination and sets off once its stop flag is cleared.
    bool SetDestination(NavAgentId id, glm::vec3 target);
    void ResetPath(NavAgentId id);
    // The point the agent is heading for (on the mesh), or its position when it has none.
    glm::vec3 Destination(NavAgentId id) const;

    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;

    // Moves the agent to the nearest allowed mesh point at once, dropping its path. Returns false
    // when no allowed mesh is within a couple of metres.
    bool Warp(NavAgentId id, glm::vec3 position);

    void SetSpeed(NavAgentId id, float speed);
    // Off: a near destination in plain sight is walked straight at full speed. Switched on
    // while walking so, the agent hands back to the crowd and slows down as it arrives.
    void SetAutoBraking(NavAgentId id, bool on);
    float Speed(NavAgentId id) const;
    // See NavAgentParams::lowQualityAvoidance.
    void SetLowQualityAvoidance(NavAgentId id, bool on);
    bool LowQualityAvoidance(NavAgentId id) const;
    void SetAcceleration(NavAgentId id, float acceleration);
    float Acceleration(NavAgentId id) const;
    void SetAngularSpeed(NavAgentId id, float degreesPerSecond);
    float AngularSpeed(NavAgentId id) const;
    void SetRadius(NavAgentId id, float radius);
    float Radius(NavAgentId id) const;
    void SetHeight(NavAgentId id, float height);
    float Height(NavAgentId id) const;
    void SetStoppingDistance(NavAgentId id, float distance);
    float StoppingDistance(NavAgentId id) const;
    // Takes effect at once: a walking agent replans with the new areas.
    void SetAreaMask(NavAgentId id, std::uint32_t mask);
    std::uint32_t AreaMask(NavAgentId id) const;

    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    // Distance along the path to the destination; 0 once arrived or without a destination.
    float RemainingDistance(NavAgentId id) const;
    bool HasPath(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    // True once the agent reached its destination (or the nearest reachable point to it), or
    // stands pressed against a parked agent that occupies it.
    bool HasArrived(NavAgentId id) const;
    bool IsParked(NavAgentId id) const;

    // Nearest point of the mesh within the mask's areas, searching up to `maxDistance` away.
    std::optional<glm::vec3> NearestPoint(glm::vec3 position, std::uint32_t areaMask = kAllAreas,
                                          float maxDistance = 64.0f) const;

    // The way an agent of the mask's areas would walk from `from` to `to`: both are first put
    // on the nearest allowed mesh, then the path is searched and straightened. Nothing moves.
    NavPath FindPath(glm::vec3 from, glm::vec3 to, std::uint32_t areaMask = kAllAreas) const;

    void Update(float dt);

    // The crowd underneath, for diagnostics and comparisons.
    const dtCrowd& crowd() const { return *crowd_; }

private:
    struct Agent;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    void StartWalking(Agent& agent);
    void Park(Agent& agent);
    void PushParams(const Agent& agent);
    void ParkInCrowd(int crowdIndex);
    float ArrivalDistance(const Agent& agent) const;
    bool InPlainSight(const Agent& agent, const dtCrowdAgent& ag) const;
    void SteerDirect(const Agent& agent, const dtCrowdAgent& ag, float dt);

    NavMesh mesh_;
    NavWorldSettings settings_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<AreaFilterTable> filters_;
    std::vector<Agent> agents_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> walking_;
    std::size_t liveAgents_ = 0;
};

}  // namespace bassline::nav
