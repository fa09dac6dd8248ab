#pragma once
// How deeply a JSON text nests, found without parsing it. Parsing is flat, but copying and
// writing a parsed value recurse once per level, so a file nested thousands deep would
// overflow the stack later; readers refuse such files up front.
#include <cstddef>
#include <string_view>

namespace bassline {

// Deeper than any file the game writes or a designer would: a scene nests two levels per
// object (the object, its "children"), so this allows objects well over a hundred deep.
inline constexpr size_t kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in `text`; brackets inside strings do not count.
size_t JsonDepth(std::string_view text);

}  // namespace bassline
