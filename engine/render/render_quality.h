#pragma once
#include "engine/content/enum_names.h"

namespace bassline {

// How the renderer spends the frame. Low: light from the directional light and ambient worked
// out per vertex, no multisampling, no post-processing (for weak phones). High: per-pixel light
// with coloured point lights, glow, a filmic tone curve and a vignette, 4x multisampling.
enum class RenderQuality { Low, High };
BASSLINE_ENUM_NAMES(RenderQuality, {"Low", RenderQuality::Low}, {"High", RenderQuality::High});

}  // namespace bassline
