#pragma once
#include <string>

#include "engine/content/enum_names.h"
#include "engine/ui/graphic.h"

namespace bassline {

enum class ImageShape { Rect, Circle, Ring, Rounded };
BASSLINE_ENUM_NAMES(ImageShape, {"Rect", ImageShape::Rect}, {"Circle", ImageShape::Circle},
                    {"Ring", ImageShape::Ring}, {"Rounded", ImageShape::Rounded});

// A filled shape over the element's rectangle, tinted by its colour; a sprite, when named,
// is drawn inside the shape.
class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    std::string sprite;         // empty: plain colour
    float cornerRadius = 16;    // Rounded: in canvas units
    float ringThickness = 8;    // Ring: in canvas units

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("shape", shape);
        v("sprite", sprite);
        v("cornerRadius", cornerRadius);
        v("ringThickness", ringThickness);
    }
};

}  // namespace bassline
