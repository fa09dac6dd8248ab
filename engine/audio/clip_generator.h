#pragma once
// How a clip asset gets its samples: there are no sound files, every clip is made when it loads.
#include "engine/content/enum_names.h"

namespace bassline {

enum class ClipGenerator {
    Silence,
    ClubLoop,
    Crowd,  // a full room talking, a loop (crowd_synth.cpp)
    // The game's effects, each a short synthesised sound (effect_synth.cpp).
    ItemStacked,
    MoneyCollected,
    Purchase,
    Unlock,
    Upgrade,
    OrderServed,
    CustomerUnhappy,
    Vomit,
    TroublemakerCaught,
    TroublemakerThrownOut,
    MusicRunOut,
    NoMusicWarning,
    LogoSting,
};
BASSLINE_ENUM_NAMES(ClipGenerator, {"Silence", ClipGenerator::Silence}, {"ClubLoop", ClipGenerator::ClubLoop},
                    {"Crowd", ClipGenerator::Crowd},
                    {"ItemStacked", ClipGenerator::ItemStacked}, {"MoneyCollected", ClipGenerator::MoneyCollected},
                    {"Purchase", ClipGenerator::Purchase}, {"Unlock", ClipGenerator::Unlock},
                    {"Upgrade", ClipGenerator::Upgrade}, {"OrderServed", ClipGenerator::OrderServed},
                    {"CustomerUnhappy", ClipGenerator::CustomerUnhappy}, {"Vomit", ClipGenerator::Vomit},
                    {"TroublemakerCaught", ClipGenerator::TroublemakerCaught},
                    {"TroublemakerThrownOut", ClipGenerator::TroublemakerThrownOut},
                    {"MusicRunOut", ClipGenerator::MusicRunOut}, {"NoMusicWarning", ClipGenerator::NoMusicWarning},
                    {"LogoSting", ClipGenerator::LogoSting});

inline bool IsEffect(ClipGenerator generator) { return generator >= ClipGenerator::ItemStacked; }

}  // namespace bassline
