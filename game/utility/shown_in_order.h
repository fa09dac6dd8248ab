#pragma once
// Behaviours of one kind in the order they were last enabled, the latest last: what a camera
// view or a guide mark keeps so that the latest one shown wins. A behaviour adds itself in
// OnEnable and takes itself out in OnDisable; a destroyed one reads as an empty reference and
// goes with the next change. Main thread only, like every behaviour.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace bassline {

template <class T>
class ShownInOrder {
public:
    static void Show(T* item) {
        Hide(item);
        Items().emplace_back(item);
    }
    static void Hide(const T* item) {
        std::vector<Ref<T>>& items = Items();
        items.erase(std::remove_if(items.begin(), items.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }),
                    items.end());
    }
    // Oldest first; may hold empty references of destroyed ones.
    static std::vector<Ref<T>>& Items() {
        static std::vector<Ref<T>> items;
        return items;
    }
};

}  // namespace bassline
