#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/position_constraint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_overlap.h"

namespace bassline {
namespace {

uint64_t IdOf(const Object& o) { return (static_cast<uint64_t>(o.handleIndex()) << 32) | o.handleGeneration(); }

// Sweep along the axis where the colliders spread the most and filter on the next one, so a
// long bar or a wide floor plan both keep the candidate list short.
std::pair<int, int> SweepAxes(const Vector3& sum, const Vector3& sumSq, size_t count) {
    const float n = static_cast<float>(std::max<size_t>(count, 1));
    const Vector3 variance = sumSq / n - (sum / n) * (sum / n);
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return variance[a] > variance[b]; });
    return {order[0], order[1]};
}

}  // namespace

// Registration lists with O(1) removal: each item remembers its slot.
template <class T>
void PhysicsSystem::AddTo(std::vector<T*>& list, T& item) {
    if (item.system_) return;
    item.system_ = this;
    item.slot_ = list.size();
    list.push_back(&item);
}

template <class T>
void PhysicsSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    if (item.system_ != this) return;
    T* last = list.back();
    list[item.slot_] = last;
    last->slot_ = item.slot_;
    list.pop_back();
    item.system_ = nullptr;
}

void PhysicsSystem::Add(Collider& c) { AddTo(colliders_, c); }
void PhysicsSystem::Remove(Collider& c) {
    if (c.system_ != this) return;
    RemoveFrom(colliders_, c);
    if (c.sweepSlot_ < sweepOrder_.size() && sweepOrder_[c.sweepSlot_] == &c) sweepOrder_[c.sweepSlot_] = nullptr;
    // Leaving play ends its contacts: back in play at the same spot, a contact begins again.
    const ColliderId id = IdOf(c);
    std::erase_if(touching_, [id](const PairId& p) { return p.first == id || p.second == id; });
}
void PhysicsSystem::Add(Rigidbody& b) { AddTo(bodies_, b); }
void PhysicsSystem::Remove(Rigidbody& b) { RemoveFrom(bodies_, b); }
void PhysicsSystem::Add(PositionConstraint& p) { AddTo(constraints_, p); }
void PhysicsSystem::Remove(PositionConstraint& p) { RemoveFrom(constraints_, p); }

void PhysicsSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) Step(Time::deltaTime());
    if (phase == FramePhase::Animation) ApplyConstraints();
}

void PhysicsSystem::Step(float dt) {
    for (Rigidbody* body : bodies_) body->Integrate(dt, gravity);
    DetectContacts();
}

void PhysicsSystem::ApplyConstraints() {
    // Held by handle: applying one may run code that takes another out of play.
    std::vector<Ref<PositionConstraint>> list;
    for (PositionConstraint* c : constraints_)
        if (c->constraintActive) list.emplace_back(c);
    for (const auto& ref : list)
        if (PositionConstraint* c = ref.get()) c->Apply();
}

uint32_t PhysicsSystem::ClassOf(const Collider& c) {
    const uint32_t layerBit = c.layerBit();
    const uint32_t mask = c.contactMask();
    for (size_t k = 0; k < classCount_; ++k) {
        const ContactClass& known = classes_[k];
        if (known.layerBit == layerBit && known.mask == mask && known.trigger == c.isTrigger) return static_cast<uint32_t>(k);
    }
    // Class records are kept between detections, so their lists keep their room.
    if (classCount_ == classes_.size()) classes_.emplace_back();
    ContactClass& added = classes_[classCount_];
    added.layerBit = layerBit;
    added.mask = mask;
    added.trigger = c.isTrigger;
    added.reach.clear();
    added.active.clear();
    return static_cast<uint32_t>(classCount_++);
}

void PhysicsSystem::TestPair(const Candidate& a, const Candidate& b, std::vector<Contact>& pairs) const {
    if (a.object == b.object) return;
    if (!BoundsOverlap(*a.shape, *b.shape) || !ShapesOverlap(*a.shape, *b.shape)) return;
    // The trigger's side hears first, so a shredder or a pickup acts before its visitor.
    const bool aFirst = a.trigger && (!b.trigger || a.id < b.id);
    const PairId id = a.id < b.id ? PairId{a.id, b.id} : PairId{b.id, a.id};
    pairs.push_back({id, aFirst ? a.collider : b.collider, aFirst ? b.collider : a.collider});
}

void PhysicsSystem::SortSweep() {
    // Insertion sort, for the nearly sorted order of a frame after the last; when the colliders
    // moved too much for that (a new scene, a change of sweep axis), a full sort.
    const size_t n = sweep_.size();
    size_t moves = 0;
    const size_t budget = 8 * n + 64;
    for (size_t i = 1; i < n && moves <= budget; ++i) {
        const SweepEntry entry = sweep_[i];
        size_t j = i;
        for (; j > 0 && entry.lo < sweep_[j - 1].lo; --j) sweep_[j] = sweep_[j - 1];
        sweep_[j] = entry;
        moves += i - j;
    }
    if (moves > budget)
        std::sort(sweep_.begin(), sweep_.end(), [](const SweepEntry& a, const SweepEntry& b) { return a.lo < b.lo; });
}

void PhysicsSystem::FindTouching(std::vector<PairId>& touching, std::vector<Contact>& pairs) {
    candidates_.clear();
    classCount_ = 0;
    Vector3 sum(0), sumSq(0);
    size_t counted = 0;
    for (Collider* c : colliders_) {
        const WorldShape& shape = c->currentShape();
        candidates_.push_back({c, c->gameObject(), IdOf(*c), c->isTrigger, ClassOf(*c), &shape});
        const Vector3 mid = (shape.boundsMin + shape.boundsMax) * 0.5f;
        if (!std::isfinite(mid.x) || !std::isfinite(mid.y) || !std::isfinite(mid.z)) continue;  // no say in the axes
        sum += mid;
        sumSq += mid * mid;
        ++counted;
    }
    const auto [axis, cross] = SweepAxes(sum, sumSq, counted);

    // Which classes can touch which: some trigger between them, and neither ignores the other's
    // layer. Two solids, or a pair of pickups, never meet below.
    for (size_t x = 0; x < classCount_; ++x)
        for (size_t y = x; y < classCount_; ++y) {
            ContactClass& cx = classes_[x];
            ContactClass& cy = classes_[y];
            if (!cx.trigger && !cy.trigger) continue;
            if (!(cx.mask & cy.layerBit) || !(cy.mask & cx.layerBit)) continue;
            cx.reach.push_back(static_cast<uint32_t>(y));
            if (x != y) cy.reach.push_back(static_cast<uint32_t>(x));
        }

    // The sweep reads a small flat record per collider, sorted along the sweep axis; the second
    // axis is checked on the record too, so only near neighbours reach the shapes. A collider
    // that can touch no class present is left out, and so is one whose bounds are not numbers.
    // Records go in the last sweep's order, then new ones: colliders barely move between
    // frames, so the order is nearly sorted already and sorting it costs its length.
    sweep_.clear();
    placed_.assign(candidates_.size(), 0);
    const auto place = [&](uint32_t i) {
        placed_[i] = 1;
        const Candidate& c = candidates_[i];
        if (classes_[c.contactClass].reach.empty()) return;
        const WorldShape& s = *c.shape;
        if (!(s.boundsMin[axis] <= s.boundsMax[axis]) || !(s.boundsMin[cross] <= s.boundsMax[cross])) return;
        sweep_.push_back({s.boundsMin[axis], s.boundsMax[axis], s.boundsMin[cross], s.boundsMax[cross], i, c.contactClass});
    };
    if (axis == sweepAxis_)
        for (const Collider* c : sweepOrder_)
            if (c) place(static_cast<uint32_t>(c->slot_));
    for (uint32_t i = 0; i < candidates_.size(); ++i)
        if (!placed_[i]) place(i);
    SortSweep();
    sweepAxis_ = axis;
    sweepOrder_.clear();
    for (const SweepEntry& e : sweep_) {
        Collider* c = candidates_[e.index].collider;
        c->sweepSlot_ = sweepOrder_.size();
        sweepOrder_.push_back(c);
    }

    // Each class keeps the entries still open at the sweep's position; an entry looks only at
    // the open entries of the classes it can touch, dropping those that ended before it began.
    // So the work follows the pairs that can touch, never the square of a pile of others.
    for (uint32_t i = 0; i < sweep_.size(); ++i) {
        const SweepEntry& eb = sweep_[i];
        const Candidate& b = candidates_[eb.index];
        for (uint32_t k : classes_[eb.contactClass].reach) {
            std::vector<uint32_t>& open = classes_[k].active;
            size_t kept = 0;
            for (size_t at = 0; at < open.size(); ++at) {
                const uint32_t j = open[at];
                const SweepEntry& ea = sweep_[j];
                if (ea.hi < eb.lo) continue;  // ended: no later entry reaches it either
                if (kept != at) open[kept] = j;
                ++kept;
                if (eb.lo2 > ea.hi2 || ea.lo2 > eb.hi2) continue;
                TestPair(candidates_[ea.index], b, pairs);
            }
            open.resize(kept);
        }
        classes_[eb.contactClass].active.push_back(i);
    }
    std::sort(pairs.begin(), pairs.end(), [](const Contact& x, const Contact& y) { return x.id < y.id; });
    touching.reserve(pairs.size());
    for (const Contact& p : pairs) touching.push_back(p.id);
}

void PhysicsSystem::DetectContacts() {
    std::vector<PairId> touching;
    std::vector<Contact> pairs;
    FindTouching(touching, pairs);
    // Pairs touching now that were not touching at the last detection have begun.
    std::vector<Contact> begun;
    auto previous = touching_.begin();
    for (const Contact& p : pairs) {
        while (previous != touching_.end() && *previous < p.id) ++previous;
        if (previous == touching_.end() || *previous != p.id) begun.push_back(p);
    }
    touching_ = std::move(touching);
    Report(begun);
}

void PhysicsSystem::Report(const std::vector<Contact>& begun) {
    // Every call below may deactivate, disable or destroy anything, so hold handles only.
    for (const Contact& pair : begun) {
        const Ref<Collider> a(pair.a);
        const Ref<Collider> b(pair.b);
        const auto tell = [](const Ref<Collider>& self, const Ref<Collider>& other) {
            if (!self || !other) return;
            std::vector<Ref<Behaviour>> listeners;
            for (const auto& component : self->gameObject()->components())
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
            for (const Ref<Behaviour>& listener : listeners) {
                Behaviour* behaviour = listener.get();
                if (!behaviour || !other || !behaviour->isActiveAndEnabled()) continue;
                behaviour->OnTriggerEnter(*other);
            }
        };
        tell(a, b);
        tell(b, a);
    }
}

}  // namespace bassline
