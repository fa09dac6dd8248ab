/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent chain on each call. The world setters convert back into local values, so moving a
 * parent carries its children along without touching them. SetParent keeps three things in step:
 * the parent link, the child or root lists, and the scene pointer of every object in the moved
 * subtree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace bassline {

Transform::~Transform() = default;

Matrix4 Transform::localToWorldMatrix() const {
    // Read from right to left: a point is scaled, then rotated, then moved, and only then passed
    // to the parent's matrix.
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    // The parent's matrix is applied because localPosition_ is given in the parent's space; this
    // object's own rotation and scale do not affect where it stands.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& world) {
    // Undoes the parent's rotation first: under a parent turned 90 degrees about Y, a world turn
    // of 120 degrees about Y is stored as 30. Normalizing keeps rounding errors from building up
    // in the quaternion.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// child sits under a parent with unequal scales.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1));
}

void Transform::LookAt(const Vector3& worldTarget) {
    const Vector3 dir = worldTarget - position();
    // A target at almost the same position gives no direction, so the rotation is left as it was.
    if (glm::length(dir) > 1e-6f) SetRotation(LookRotation(dir));
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Roots have no parent list, so their index comes from the scene's root order; a root outside any
// scene reports 0.
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    if (Scene* scene = gameObject()->scene()) {
        const auto& roots = scene->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

// Reorders children only; a root is left where it is. The index counts the list without this
// object: with children A, B, C, moving A to 1 gives B, A, C. An index out of range goes to the
// nearest end.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Returns this transform for an empty path and null when a part is missing. Only the first child
// with a matching name is followed, so a second "Model" is not tried if the first has no "Tray".
Transform* Transform::Find(std::string_view childName) const {
    // Accepts a path of names below this transform: "Model/Tray".
    const Transform* at = this;
    while (!childName.empty() && at) {
        const size_t slash = childName.find('/');
        const std::string_view part = childName.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        at = next;
        childName = slash == std::string_view::npos ? std::string_view() : childName.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Moves the subtree under a new parent as its last child, or makes it a root of its current scene
// when parent is null. With keepWorld false the local values stay, so the object shifts to the
// same offset from its new parent.
void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // A tree being destroyed is freed as it stood when its destruction began.
    if (gameObject()->isDestroying() || (parent && parent->gameObject()->isDestroying())) {
        Debug::LogError("Cannot move '" + gameObject()->name + "': it or its new parent is being destroyed");
        return;
    }
    // Read before the links change, because these values are computed through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* self = gameObject();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (self->scene_) {
        self->scene_->RemoveRoot(self);
    }
    parent_ = parent;
    Scene* newScene = parent ? parent->gameObject()->scene_ : self->scene_;
    if (parent) {
        parent->children_.push_back(this);
    } else if (newScene) {
        newScene->AddRoot(self);
    }
    // Each object stores its own scene pointer, so a move between scenes must update every
    // descendant. The explicit stack visits them without recursion.
    if (newScene != self->scene_) {
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = newScene;
            stack.insert(stack.end(), t->children_.begin(), t->children_.end());
        }
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
        // Divides the parent's scale out again: a world scale of 3 under a parent scaled by 2
        // becomes 1.5. On an axis where the parent's scale is 0 the world value is stored as is,
        // to avoid dividing by zero.
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Comes last, so the world sees the final parent and scene.
    if (EngineCore::Exists()) EngineCore::Get().world().RefreshActivation(self);
}

}  // namespace bassline
