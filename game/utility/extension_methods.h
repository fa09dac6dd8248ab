/*
 * Static helpers that place, spawn and reparent objects, pick from or reorder lists, and look up
 * components. The position setters all go through GetAxisPosition, which decides axis by axis what
 * changes. The list helpers either return a new list or change the caller's in place, so the
 * reference type of the parameter tells which: const for a copy, non-const for a change.
 */
#pragma once
// General helpers over transforms, lists and components.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace bassline {

class ExtensionMethods {
public:
    // An axis given as nullopt keeps its original value: (1, 2, 3) with only y = 0 gives (1, 0,
    // 3).
    static Vector3 GetAxisPosition(const Vector3& original, std::optional<float> x, std::optional<float> y,
                                   std::optional<float> z) {
        return {x.value_or(original.x), y.value_or(original.y), z.value_or(original.z)};
    }
    static void ChangeAxisPos(Transform* original, std::optional<float> x, std::optional<float> y,
                              std::optional<float> z) {
        original->SetPosition(GetAxisPosition(original->position(), x, y, z));
    }
    // Puts the transform at height 0 in world space, with x and z kept.
    static void ChangeAxisPosFlat(Transform* original) { ChangeAxisPos(original, std::nullopt, 0.0f, std::nullopt); }
    static Vector3 GetDirectionBetween(const Transform* source, const Transform* target);
    static void ResetTransformation(Transform* original);
    static GameObject* SpawnAndSetParent(Transform* original, Transform* parent, const Template& go, const Vector3& pos,
                                         const Quaternion& rotation);
    static void DestroyChildren(Transform* transform);

    template <class T>
    static std::vector<T> GetReversedListMembers(const std::vector<T>& listToReverse) {
        return std::vector<T>(listToReverse.rbegin(), listToReverse.rend());
    }
    static std::vector<Transform*> OrderByDistance(const std::vector<Transform*>& listToOrder, const Transform* center);

    template <class T>
    static T GetRandomItemFromList(const std::vector<T>& list) {
        // Needs at least one item, and relies on Range leaving out its upper bound, as the size
        // itself is no valid index.
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
    // Fisher-Yates from the end.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            // The bound is i + 1 so that k may equal i and an item can stay where it is; with i =
            // 3, k is one of 0 to 3.
            const int k = Random::Range(0, i + 1);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(k)]);
        }
    }
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const auto index = static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())));
        // Copied out before the erase, which shifts the later items down: index 1 of A, B, C
        // returns B and leaves A, C in order.
        T item = list[index];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    template <class T>
    static T* GetOrAddComponent(GameObject* object) {
        // An existing component is returned as it is, so repeated calls do not add a second one.
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }
    static void MoveChildren(GameObject* from, GameObject* to);
    template <class T>
    static bool HasComponent(const GameObject* object) {
        return object->GetComponent<T>() != nullptr;
    }
};

}  // namespace bassline
