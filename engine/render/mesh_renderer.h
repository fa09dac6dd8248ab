#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/primitive_shape.h"

namespace bassline {

template <class T>
class RenderList;

// Draws one primitive mesh with a material while its object is active and it is enabled.
class MeshRenderer : public Behaviour {
public:
    ~MeshRenderer() override;

    PrimitiveShape shape = PrimitiveShape::Box;

    // The material it draws with: its own copy once material() made one, else the shared one.
    Material* sharedMaterial() const { return instance_ ? instance_.get() : shared_.get(); }
    // Swaps the material (and drops any own copy), as flashing floor tiles do.
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its material, made on first use, so a colour change here
    // leaves every other renderer alone. Null without a material.
    Material* material();

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("shape", shape);
        v("material", shared_);
    }

private:
    friend class RenderList<MeshRenderer>;
    Ref<Material> shared_;
    std::unique_ptr<Material> instance_;
    int32_t renderSlot_ = -1;  // place in the render world's list while drawn
};

}  // namespace bassline
