#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace bassline {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Item = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A plain struct whose fields are listed by a Visit member; read and written as a JSON object.
struct VisitProbe {
    template <class T>
    void operator()(const char*, T&) {}
};
template <class T>
concept Visitable = requires(T& t, VisitProbe& v) { t.Visit(v); };

}  // namespace bassline
