#pragma once

#include <stdexcept>

namespace bassline::nav {

// Raised for bad navigation input (unknown area names, nothing to walk on, a full agent table) and
// for a bake that Recast or Detour refuses. The message names what is wrong.
class NavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bassline::nav
