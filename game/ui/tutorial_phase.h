#pragma once
// The leg the tutorial is on, for whoever follows it (the autoplay, the guide, the hint card):
// they read the leg, never the tutorial's step count, so the steps inside a leg may change
// freely. `NotStarted` before the first frame and for a player who has done it before.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class ETutorialPhase : int32_t {
    NotStarted = 0,
    Jukebox = 1,  // a record from the jukebox
    DjBooth = 2,  // the record to the DJ booth
    Bar = 3,      // a drink from the bar the club opens with
    Table = 4,    // the drink to a customer at the table
    Over = 5,
};
BASSLINE_ENUM_NAMES(ETutorialPhase, {"NotStarted", ETutorialPhase::NotStarted}, {"Jukebox", ETutorialPhase::Jukebox},
                    {"DjBooth", ETutorialPhase::DjBooth}, {"Bar", ETutorialPhase::Bar},
                    {"Table", ETutorialPhase::Table}, {"Over", ETutorialPhase::Over})

}  // namespace bassline
