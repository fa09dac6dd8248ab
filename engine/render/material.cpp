#include "engine/render/material.h"

namespace bassline {

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->color = color;
    copy->emission = emission;
    copy->name = displayName() + " (Instance)";
    return copy;
}

}  // namespace bassline
