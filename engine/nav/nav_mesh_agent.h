#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/nav/nav_agent_id.h"

namespace bassline {

namespace nav {
class NavWorld;
}

// A character that walks the scene's navigation mesh. While enabled it is an agent of the
// scene's navigation world: it joins at its transform's position (snapped onto the mesh) and
// leaves when disabled or destroyed, dropping its path. Its settings stay with the component,
// so they may be set before it joins (in Awake, on an inactive pooled object) and survive a
// disable. The transform follows the agent whenever the agent moves; moving the transform by
// hand does not move the agent (use Warp), and a standing agent leaves its transform alone.
class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;

    // Heads for the nearest reachable point to `target` within the agent's areas. False, and
    // nothing changes, when the agent is not on a mesh or no allowed mesh is anywhere near.
    bool SetDestination(const Vector3& target);
    // The point on the mesh it heads for; its own position when it has none.
    Vector3 destination() const;
    // Drops the destination; the agent stands where it is.
    void ResetPath();

    // A stopped agent stands but keeps its destination, and walks on once released.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);

    // Moves the agent (and its transform) to the nearest allowed mesh point at once, dropping
    // its path. Off the mesh (disabled, inactive) it moves the transform: the agent joins there.
    // False when no allowed mesh is within a couple of metres; then nothing moves.
    bool Warp(const Vector3& position);

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degreesPerSecond);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Bit i allows area i (NavigationMesh::GetAreaFromName); -1 allows every area. Takes effect
    // at once: a walking agent replans with its new areas.
    int32_t areaMask() const { return areaMask_; }
    void SetAreaMask(int32_t mask);
    // Whether the transform turns towards the direction of travel, at angularSpeed.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }
    // On (the default), the agent slows down over the last stretch of its path. Off, a near
    // destination in plain sight (within 1.5 m) is walked straight at full speed, so a
    // character stops sharply at its spot. Takes effect at once, on the mesh or off it.
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on);
    // On, the agent steers round others more cheaply and more coarsely (fewer velocities tried,
    // a nearer look around): for the many extras of a busy floor, not for the player.
    bool lowQualityAvoidance() const { return lowQualityAvoidance_; }
    void SetLowQualityAvoidance(bool on);

    Vector3 velocity() const;
    // Distance along the path still to walk; 0 once arrived, without a destination or off the mesh.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return world_ != nullptr; }

    template <class V>
    void Visit(V& v) {
        v("speed", speed_);
        v("acceleration", acceleration_);
        v("angularSpeed", angularSpeed_);
        v("radius", radius_);
        v("height", height_);
        v("stoppingDistance", stoppingDistance_);
        v("areaMask", areaMask_);
        v("updateRotation", updateRotation_);
        v("autoBraking", autoBraking_);
        v("lowQualityAvoidance", lowQualityAvoidance_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.3f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0.0f;
    int32_t areaMask_ = -1;
    bool updateRotation_ = true;
    bool autoBraking_ = true;
    bool lowQualityAvoidance_ = false;
    bool stopped_ = false;

    // Kept by NavSystem: the world it walks in (null off the mesh), its handle there, its slot in
    // the system's list of enabled agents, and the agent position last copied to the transform.
    nav::NavWorld* world_ = nullptr;
    nav::NavAgentId id_;
    std::size_t slot_ = SIZE_MAX;
    Vector3 synced_{0, 0, 0};
};

}  // namespace bassline
