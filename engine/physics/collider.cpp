/*
 * Ties a collider to the physics system and supplies what contact detection asks of it: layer
 * bits, a contact mask and a world shape. Enabling registers it; disabling or destroying it takes
 * it out again. The shape is cached against the inputs it was built from, so nothing has to
 * announce a change.
 */
#include "engine/physics/collider.h"

#include <string>

#include "engine/content/field_reader.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace bassline {

Collider::~Collider() {
    // Remove clears system_, so a collider already disabled is not taken out twice.
    if (system_) system_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr; }

namespace {
bool IsLayer(int32_t layer) { return layer >= 0 && layer < Collider::kLayerCount; }
// The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
// count, is undefined.
uint32_t BitOf(int32_t layer) { return IsLayer(layer) ? uint32_t{1} << layer : 0; }
}  // namespace

uint32_t Collider::layerBit() const { return BitOf(layer); }

uint32_t Collider::contactMask() const {
    uint32_t mask = ~uint32_t{0};
    // An out-of-range layer has no bit, so it leaves the mask as it was.
    for (int32_t ignored : ignoreLayers) mask &= ~BitOf(ignored);
    return mask;
}

const WorldShape& Collider::currentShape() const {
    if (!ownTransform_) ownTransform_ = transform();
    const Transform* t = ownTransform_;
    const ShapeInputs now{t->localPosition(), t->localScale(), center, t->localRotation(), shapeParameters()};
    // Under a parent the world shape can change while these local values stay equal, so only a
    // root's shape is reused.
    const bool root = t->parent() == nullptr;
    // Exact comparison: a kept shape is the very one worldShape() would give (NaN never matches).
    if (root && shapeKept_ && now == shapeInputs_) return shape_;
    shape_ = worldShape();
    shapeInputs_ = now;
    shapeKept_ = root;
    return shape_;
}

void Collider::Validate(const FieldReader& reader) const {
    const std::string range = "layers are 0 to " + std::to_string(kLayerCount - 1);
    if (!IsLayer(layer)) reader.Fail("layer", "no layer " + std::to_string(layer) + ": " + range);
    for (size_t i = 0; i < ignoreLayers.size(); ++i)
        if (!IsLayer(ignoreLayers[i]))
            reader.Fail("ignoreLayers[" + std::to_string(i) + "]", "no layer " + std::to_string(ignoreLayers[i]) + ": " + range);
}

void Collider::OnEnable() {
    if (auto* system = EngineCore::GetSystem<PhysicsSystem>()) system->Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

}  // namespace bassline
