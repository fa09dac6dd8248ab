#pragma once
#include <memory>
#include <string>

#include "engine/content/data_asset.h"
#include "engine/core/color.h"

namespace bassline {

// A surface: base colour and emitted colour (content/assets/<name>.json, "type": "Material").
// Renderers share one; changing a shared material changes every renderer that uses it.
// The emitted light is `emission` times `emissionStrength`: at a strength above 1 a surface
// glows (neon, screens, the dance floor) on the high setting; the low one shows `emission` alone.
class Material : public DataAsset {
public:
    Color color = Color::white();
    Color emission = Color::black();
    float emissionStrength = 1;
    std::string name;  // optional label; the asset's name when empty

    const std::string& displayName() const { return name.empty() ? assetName() : name; }
    // A copy owned by one renderer (see MeshRenderer::material).
    std::unique_ptr<Material> Clone() const;
    void Validate(const FieldReader& fields) const override;

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("emission", emission);
        v("emissionStrength", emissionStrength);
        v("name", name);
    }
};

}  // namespace bassline
