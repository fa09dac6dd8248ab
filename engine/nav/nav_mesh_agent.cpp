/*
 * Keeps an agent's settings on the component and passes them on to the navigation world while the
 * agent is in one. Enabling and disabling go through NavSystem, which sets the world pointer and
 * handle that the methods here test before each call. Off the mesh, setters just store their
 * value, which NavSystem hands over when it places the agent, and queries return neutral answers.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_error.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"

namespace bassline {
namespace {

NavSystem* System() { return EngineCore::GetSystem<NavSystem>(); }

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // Nothing to undo if the agent already left or the system has shut down, as both reset the
    // slot. Otherwise the system's list would keep a dangling pointer.
    if (slot_ == SIZE_MAX) return;
    if (NavSystem* system = System()) system->Leave(*this);
}

void NavMeshAgent::OnEnable() {
    // Joining may leave world_ null when no floor is near; the agent is then listed but not
    // walking.
    if (NavSystem* system = System()) system->Join(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavSystem* system = System()) system->Leave(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) { return world_ && world_->SetDestination(id_, target); }

Vector3 NavMeshAgent::destination() const {
    if (world_) return world_->Destination(id_);
    return transform() ? transform()->position() : Vector3(0, 0, 0);
}

void NavMeshAgent::ResetPath() {
    if (world_) world_->ResetPath(id_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Stored even without a world, because Place applies it again on joining.
    stopped_ = stopped;
    if (world_) world_->SetStopped(id_, stopped);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (world_) {
        if (!world_->Warp(id_, position)) return false;
        // Takes the snapped position and records it as synced, so the next Follow does not see the
        // warp as a fresh move.
        synced_ = world_->Position(id_);
        transform()->SetPosition(synced_);
        return true;
    }
    transform()->SetPosition(position);
    // Enabled but off the mesh (it joined somewhere without floor): try again from here.
    if (slot_ != SIZE_MAX)
        if (NavSystem* system = System()) {
            // Place reads the transform, so the position must be set before this call.
            system->Place(*this);
            return world_ != nullptr;
        }
    return true;
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    if (world_) world_->SetSpeed(id_, speed_);
}

void NavMeshAgent::SetAutoBraking(bool on) {
    autoBraking_ = on;
    if (world_) world_->SetAutoBraking(id_, on);
}

void NavMeshAgent::SetLowQualityAvoidance(bool on) {
    lowQualityAvoidance_ = on;
    if (world_) world_->SetLowQualityAvoidance(id_, on);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
    if (world_) world_->SetAcceleration(id_, acceleration_);
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // Not clamped like the other settings; Follow treats zero or less as no turning.
    angularSpeed_ = degreesPerSecond;
    if (world_) world_->SetAngularSpeed(id_, angularSpeed_);
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    if (world_) world_->SetRadius(id_, radius_);
}

void NavMeshAgent::SetHeight(float height) {
    height_ = std::max(height, 0.0f);
    if (world_) world_->SetHeight(id_, height_);
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::max(distance, 0.0f);
    if (world_) world_->SetStoppingDistance(id_, stoppingDistance_);
}

void NavMeshAgent::SetAreaMask(int32_t mask) {
    if (world_) {
        try {
            // The world is asked first and the field is set only once it accepts, so areaMask()
            // keeps matching the filter in use. The cast turns -1 into all bits set, which allows
            // every area.
            world_->SetAreaMask(id_, static_cast<std::uint32_t>(mask));
        } catch (const nav::NavError& e) {
            // Every shared filter holds another mask: the agent keeps the areas it had.
            Debug::LogError("NavMeshAgent '" + gameObject()->Path() + "': " + e.what());
            return;
        }
    }
    areaMask_ = mask;
}

Vector3 NavMeshAgent::velocity() const { return world_ ? world_->Velocity(id_) : Vector3(0, 0, 0); }

float NavMeshAgent::remainingDistance() const { return world_ ? world_->RemainingDistance(id_) : 0.0f; }

bool NavMeshAgent::hasPath() const { return world_ && world_->HasPath(id_); }

bool NavMeshAgent::pathPending() const { return world_ && world_->PathPending(id_); }

}  // namespace bassline
