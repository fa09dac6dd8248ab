/*
 * Copies a material for one renderer and rejects a bad emission strength.
 */
#include "engine/render/material.h"

#include <string>

#include "engine/content/field_reader.h"

namespace bassline {

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->color = color;
    copy->emission = emission;
    copy->emissionStrength = emissionStrength;
    // The copy is not given an asset name, so its label is fixed here.
    copy->name = displayName() + " (Instance)";
    return copy;
}

void Material::Validate(const FieldReader& fields) const {
    // Written as a negated comparison so that NaN fails too.
    if (!(emissionStrength >= 0))
        fields.Fail("emissionStrength", "must not be negative, got " + std::to_string(emissionStrength));
}

}  // namespace bassline
