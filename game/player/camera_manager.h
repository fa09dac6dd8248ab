#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Holds the cameras in the scene; nothing to do at run time.
class CameraManager : public Behaviour {};

}  // namespace bassline
