/*
 * Stateless helpers that measure, sort and re-parent scene transforms; none tests a pointer for
 * null, so that is left to the caller.
 */
#include "game/utility/extension_methods.h"

#include "engine/content/content.h"
#include "engine/runtime/engine.h"

namespace bassline {

Vector3 ExtensionMethods::GetDirectionBetween(const Transform* source, const Transform* target) {
    const Vector3 d = target->position() - source->position();
    const float len = glm::length(d);
    // An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8); two transforms at the same spot
    // give zero instead of a division by zero.
    return len > 0 ? d / len : Vector3(0);
}

void ExtensionMethods::ResetTransformation(Transform* original) {
    original->SetPosition(Vector3(0));
    original->SetRotation(IdentityRotation());
    original->SetLocalScale(Vector3(1));
}

GameObject* ExtensionMethods::SpawnAndSetParent(Transform*, Transform* parent, const Template& go, const Vector3& pos,
                                                const Quaternion& rotation) {
    GameObject* copy = Instantiate(go, pos, rotation);
    copy->transform()->SetParent(parent, true);
    return copy;
}

void ExtensionMethods::DestroyChildren(Transform* transform) {
    // Runs from the last child down, so a child leaving the list cannot shift the indexes still to
    // be visited.
    for (int i = transform->childCount() - 1; i >= 0; --i) Destroy(transform->GetChild(i)->gameObject());
}

std::vector<Transform*> ExtensionMethods::OrderByDistance(const std::vector<Transform*>& listToOrder,
                                                          const Transform* center) {
    std::vector<Transform*> ordered = listToOrder;
    const Vector3 c = center->position();
    // Nearest first; the stable sort keeps equally distant transforms in their incoming order, and
    // the caller's list is untouched.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Transform* a, const Transform* b) {
        return Distance(a->position(), c) < Distance(b->position(), c);
    });
    return ordered;
}

void ExtensionMethods::MoveChildren(GameObject* from, GameObject* to) {
    // Loops over a copy, since re-parenting changes the child list of `from`.
    const std::vector<Transform*> kids = from->transform()->children();
    for (Transform* kid : kids) kid->SetParent(to->transform(), true);
}

}  // namespace bassline
