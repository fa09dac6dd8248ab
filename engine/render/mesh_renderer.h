#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/primitive_shape.h"

namespace bassline {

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

    template <class V>
    void Visit(V& v) {
        v("shape", shape);
        v("material", shared_);
    }

private:
    Ref<Material> shared_;
    std::unique_ptr<Material> instance_;
};

}  // namespace bassline
