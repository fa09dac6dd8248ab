#pragma once
// Fields that the game computes while it runs: written to the state dump (and never read from
// content, so a scene cannot set them by mistake).
#include <type_traits>

namespace bassline {

class FieldWriter;  // engine/content/field_writer.h: the visitor that writes the state dump

template <class V>
inline constexpr bool kWritesRunTimeFields = std::is_same_v<V, FieldWriter>;

}  // namespace bassline
