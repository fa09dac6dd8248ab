/*
 * Holds a node's placement relative to its parent, plus the links that form the object tree. Only
 * local values are stored as fields. World values are answered by methods, and the axis and
 * direction helpers go through rotation(). World and GameObject are friends, and World edits
 * parent_ and children_ directly when it creates or frees objects, so both sides of a link must
 * change together.
 */
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace bassline {

// Position, rotation and scale relative to the parent; world values through the hierarchy.
class Transform : public Component {
public:
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    // Normalising keeps the stored quaternion at unit length, which rotating a vector by it relies
    // on.
    void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = EulerDegrees(degrees); }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void LookAt(const Vector3& worldTarget);

    Matrix4 localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    // Rotation alone is undone here, so neither the position nor the scale of the object affects a
    // direction.
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the scene root). With keepWorld the world
    // placement stays; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // This is the live list, not a copy. Copy it before running callbacks that may add, move or
    // remove children.
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(std::string_view childName) const;
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    template <class V>
    void Visit(V& v) {
        v("position", localPosition_);
        v("rotation", localRotation_);
        v("scale", localScale_);
    }

private:
    friend class GameObject;
    friend class World;
    Vector3 localPosition_{0, 0, 0};
    // The scalar part comes first, so this is the identity rotation.
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    // Null for a root; otherwise this transform must also be in the parent's children_.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace bassline
