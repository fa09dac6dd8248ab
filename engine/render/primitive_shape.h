#pragma once
#include "engine/content/enum_names.h"

namespace bassline {

// The built-in meshes characters, drinks and the club are made of.
enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Disc, Plane };
BASSLINE_ENUM_NAMES(PrimitiveShape, {"Box", PrimitiveShape::Box}, {"Cylinder", PrimitiveShape::Cylinder},
                    {"Sphere", PrimitiveShape::Sphere}, {"Capsule", PrimitiveShape::Capsule},
                    {"Disc", PrimitiveShape::Disc}, {"Plane", PrimitiveShape::Plane});

}  // namespace bassline
