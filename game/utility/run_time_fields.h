#pragma once
// Fields that the game computes while it runs: written to the state dump (and never read from
// content, so a scene cannot set them by mistake).
//
//     if constexpr (kWritesRunTimeFields<V>) v("checked", checked_);      // a member, as it is
//     RunTimeField(v, "ratePerMinute", [this] { return RatePerMinute(); });  // worked out
//
// A worked-out field costs nothing unless a writer asks for it: the kept-fields store, which
// writes its few kept fields of each tracked component every frame, never calls it.
#include <type_traits>
#include <utility>

namespace bassline {

class FieldWriter;  // engine/content/field_writer.h: the visitor that writes the state dump

template <class V>
inline constexpr bool kWritesRunTimeFields = std::is_same_v<V, FieldWriter>;

// Writes `compute()` under `name` for a writer that wants the field; other visitors skip it.
template <class V, class F>
void RunTimeField(V& v, const char* name, F&& compute) {
    if constexpr (kWritesRunTimeFields<V>) v.Computed(name, std::forward<F>(compute));
}

}  // namespace bassline
