/*
 * Pins an object to the weighted mean of other transforms. OnEnable hands the constraint to the
 * PhysicsSystem if there is one, and Apply works the position out afresh from the current sources
 * on each call. Reading, replacing and removing a source share one index check, while adding
 * appends and returns the new index.
 */
#include "engine/physics/position_constraint.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"

namespace bassline {

// The system holds plain pointers, so a constraint that is still registered has to leave before
// its memory goes.
PositionConstraint::~PositionConstraint() {
    if (system_) system_->Remove(*this);
}

void PositionConstraint::OnEnable() {
    if (auto* system = EngineCore::GetSystem<PhysicsSystem>()) system->Add(*this);
}

void PositionConstraint::OnDisable() {
    if (system_) system_->Remove(*this);
}

bool PositionConstraint::IndexValid(int index, const char* operation) const {
    if (index >= 0 && index < sourceCount()) return true;
    Debug::LogError(std::string("PositionConstraint.") + operation + " on '" + name() + "': source index " +
                    std::to_string(index) + " outside 0.." + std::to_string(sourceCount() - 1));
    return false;
}

ConstraintSource PositionConstraint::GetSource(int index) const {
    return IndexValid(index, "GetSource") ? sources[static_cast<size_t>(index)] : ConstraintSource{};
}

void PositionConstraint::SetSource(int index, const ConstraintSource& source) {
    if (IndexValid(index, "SetSource")) sources[static_cast<size_t>(index)] = source;
}

int PositionConstraint::AddSource(const ConstraintSource& source) {
    sources.push_back(source);
    return sourceCount() - 1;
}

void PositionConstraint::RemoveSource(int index) {
    if (IndexValid(index, "RemoveSource")) sources.erase(sources.begin() + index);
}

void PositionConstraint::Apply() {
    if (!constraintActive) return;
    Vector3 sum(0);
    float total = 0;
    for (const ConstraintSource& s : sources) {
        const Transform* t = s.sourceTransform.get();
        // A skipped source adds to neither sum nor total, so it does not drag the mean towards the
        // origin.
        if (!t || s.weight <= 0) continue;
        sum += t->position() * s.weight;
        total += s.weight;
    }
    // Sources at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3 before the offset.
    // With no usable source the division would be by zero, so the object stays put.
    if (total <= 0) return;
    transform()->SetPosition(sum / total + translationOffset);
}

}  // namespace bassline
