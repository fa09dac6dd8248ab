#pragma once
// The mixer's two buses: each source plays into one, and each bus mutes on its own, so the
// game's music switch and its sound switch leave each other alone.
#include <cstddef>

#include "engine/content/enum_names.h"

namespace bassline {

enum class AudioBus { Music, Effects };
BASSLINE_ENUM_NAMES(AudioBus, {"Music", AudioBus::Music}, {"Effects", AudioBus::Effects});
inline constexpr size_t kAudioBusCount = 2;

}  // namespace bassline
