#pragma once
// Fields that the game computes while it runs: written to the state dump (and never read from
// content, so a scene cannot set them by mistake).
#include <type_traits>

#include "engine/content/field_writer.h"

namespace bassline {

template <class V>
inline constexpr bool kWritesRunTimeFields = std::is_same_v<V, FieldWriter>;

}  // namespace bassline
