/*
 * Checks how transforms turn local values into world ones and back through a parent, what
 * reparenting keeps, and how siblings are ordered. The hierarchy tests start an engine before they
 * create objects; the angle round trip needs none. Vectors are compared per axis within 1e-4,
 * because rotation arithmetic rounds.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesThroughTheHierarchy) {
    test::TestEngine engine{test::EngineOnly()};
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("C", parent)->transform();
    // The parent scales this to (0, 0, 2), turns it to (2, 0, 0) and adds (10, 0, 0), which gives
    // (12, 0, 0).
    child->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z towards +x.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    child->SetPosition({0, 5, 0});
    ExpectNear(child->position(), {0, 5, 0});
    // With true the world values are kept, so the parent's scale of 2 moves into the child's own
    // scale.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {0, 5, 0});
    ExpectNear(child->localScale(), {2, 2, 2});
    // With false the local values are kept, so (0, 5, 0) is now relative to the parent.
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {0, 5, 0});
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), child);
}

TEST(Transform, EulerRoundTrip) {
    for (Vector3 e : {Vector3(0, 0, 0), Vector3(30, 45, 10), Vector3(0, 270, 0), Vector3(55, 0, 0)}) {
        ExpectNear(ToEulerDegrees(EulerDegrees(e)), e);
    }
}

TEST(Transform, SiblingOrderIsChildIndex) {
    test::TestEngine engine{test::EngineOnly()};
    Transform* p = GameObject::Create("P")->transform();
    Transform* a = GameObject::Create("A", p)->transform();
    Transform* b = GameObject::Create("B", p)->transform();
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(p->Find("A"), a);
}

}  // namespace
}  // namespace bassline
