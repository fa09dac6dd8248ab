#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace bassline {

class PhysicsSystem;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1;

    template <class V>
    void Visit(V& v) {
        v("sourceTransform", sourceTransform);
        v("weight", weight);
    }
};

// Keeps its object at the weighted mean of its sources' world positions plus a world-space
// offset. Applied once per frame after tweens and navigation, before LateUpdate, so a tween of
// the offset and a moving source are both followed in the same frame.
class PositionConstraint : public Behaviour {
public:
    ~PositionConstraint() override;

    bool constraintActive = false;
    Vector3 translationOffset{0, 0, 0};
    std::vector<ConstraintSource> sources;

    int sourceCount() const { return static_cast<int>(sources.size()); }
    // An index outside the list logs an error and reads as an empty source / changes nothing.
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, const ConstraintSource& source);
    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);

    // Moves the object now; nothing happens while inactive or without a live, weighted source.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("constraintActive", constraintActive);
        v("translationOffset", translationOffset);
        v("sources", sources);
    }

private:
    friend class PhysicsSystem;
    bool IndexValid(int index, const char* operation) const;
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace bassline
