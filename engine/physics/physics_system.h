#pragma once
// Moves rigid bodies, finds trigger contacts that begin, and applies position constraints.
// Bodies and contacts run in the physics phase (after Start, before Update); constraints run
// in the animation phase (after tweens and navigation, before LateUpdate).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace bassline {

class Collider;
class GameObject;
class PositionConstraint;
class Rigidbody;

class PhysicsSystem : public EngineSystem {
public:
    Vector3 gravity{0, -9.81f, 0};

    void OnPhase(FramePhase phase) override;

    // One physics step: bodies move by `dt`, then contacts are found and begun ones reported.
    void Step(float dt);
    // Finds the touching pairs and calls OnTriggerEnter for the pairs that began touching.
    void DetectContacts();
    void ApplyConstraints();

    size_t colliderCount() const { return colliders_.size(); }
    size_t touchingPairCount() const { return touching_.size(); }

    // Active, enabled components register themselves (OnEnable / OnDisable).
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(PositionConstraint& constraint);
    void Remove(PositionConstraint& constraint);

private:
    // A collider named by handle, so a freed one never matches a new one in the same slot.
    using ColliderId = uint64_t;
    using PairId = std::pair<ColliderId, ColliderId>;
    struct Candidate {
        Collider* collider;
        const GameObject* object;
        ColliderId id;
        bool trigger;
        uint32_t contactClass;  // into classes_
        const WorldShape* shape;  // the collider's own, unchanged while the search runs
    };
    // Colliders that touch the same others: one layer, one contact mask, trigger or solid.
    struct ContactClass {
        uint32_t layerBit;
        uint32_t mask;
        bool trigger;
        std::vector<uint32_t> reach;   // the classes its colliders can touch, itself perhaps
        std::vector<uint32_t> active;  // sweep entries still open along the sweep axis
    };
    struct Contact {
        PairId id;
        Collider* a;
        Collider* b;
    };

    template <class T>
    void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    void RemoveFrom(std::vector<T*>& list, T& item);
    uint32_t ClassOf(const Collider& collider);
    void FindTouching(std::vector<PairId>& touching, std::vector<Contact>& pairs);
    void SortSweep();
    void TestPair(const Candidate& a, const Candidate& b, std::vector<Contact>& pairs) const;
    void Report(const std::vector<Contact>& begun);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<PositionConstraint*> constraints_;
    std::vector<PairId> touching_;  // sorted; pairs touching at the last detection
    struct SweepEntry {
        float lo, hi;    // bounds along the sweep axis
        float lo2, hi2;  // and along a second axis
        uint32_t index;  // into candidates_
        uint32_t contactClass;
    };
    // Scratch space of the detection, kept to avoid allocating every frame.
    std::vector<Candidate> candidates_;
    std::vector<ContactClass> classes_;  // the first classCount_ are this detection's
    size_t classCount_ = 0;
    std::vector<SweepEntry> sweep_;
    std::vector<uint8_t> placed_;  // per candidate: already given its record
    // The last sweep's colliders in order (null where one left play since), and its axis.
    std::vector<Collider*> sweepOrder_;
    int sweepAxis_ = -1;
};

}  // namespace bassline
