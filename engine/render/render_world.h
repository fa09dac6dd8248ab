#pragma once
// What the renderer draws, kept as flat lists: every mesh renderer, blob shadow and point light
// joins its list when it becomes active and enabled and leaves when it stops being so. A frame
// walks these lists, never the object tree. The order is the order of joining, except that a
// leaver's place is taken by the last entry; it depends only on the game's own steps.
#include <cstdint>
#include <vector>

#include "engine/core/engine_core.h"

namespace bassline {

class BlobShadow;
class MeshRenderer;
class PointLight;

// A list of registered components; each remembers its place (`renderSlot_`), so leaving is O(1).
template <class T>
class RenderList {
public:
    void Add(T* item) {
        if (item->renderSlot_ >= 0) return;
        item->renderSlot_ = static_cast<int32_t>(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        const int32_t slot = item->renderSlot_;
        if (slot < 0 || static_cast<size_t>(slot) >= items_.size() || items_[static_cast<size_t>(slot)] != item) return;
        items_[static_cast<size_t>(slot)] = items_.back();
        items_[static_cast<size_t>(slot)]->renderSlot_ = slot;
        items_.pop_back();
        item->renderSlot_ = -1;
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
};

class RenderWorld final : public EngineSystem {
public:
    // The running engine's; null when no engine runs or it has no render data.
    static RenderWorld* Get() { return EngineCore::GetSystem<RenderWorld>(); }

    RenderList<MeshRenderer> meshRenderers;
    RenderList<BlobShadow> blobShadows;
    RenderList<PointLight> pointLights;
};

}  // namespace bassline
