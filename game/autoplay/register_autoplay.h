#pragma once

namespace bassline {

class ComponentRegistry;

// The autoplay has no component of its own (it is an engine system, added for `--autoplay`);
// registering it hooks its notes of the club's events up, for the live autoplay if one runs.
void RegisterAutoplay(ComponentRegistry& registry);

}  // namespace bassline
