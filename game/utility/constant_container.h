#pragma once
// Names shared by every character controller and camera.
#include <string_view>

namespace bassline {

struct ConstantContainer {
    struct AnimatorStringHolder {
        static constexpr std::string_view WORKER_IDLE = "WorkerIdle";
        static constexpr std::string_view WORKER_WALK = "WorkerWalk";
        static constexpr std::string_view WORKER_SIT = "WorkerSit";
        static constexpr std::string_view WORKER_DANCE = "WorkerDance";
        static constexpr std::string_view WALK_MULTIPLIER = "walkMultiplier";  // a float parameter
        static constexpr std::string_view DRUNK_WALK = "DrunkWalk";
        static constexpr std::string_view VOMIT = "Vomit";
        static constexpr std::string_view WORKER_ANGRY_SIT = "WorkerAngrySit";
        static constexpr std::string_view RUN_LOOK_BACK = "RunLookBack";
        static constexpr std::string_view BG_WALK = "BGWalk";
        static constexpr std::string_view BG_IDLE = "BGIdle";
        static constexpr std::string_view SAD_WALK = "SadWalk";
        static constexpr std::string_view TM_DRINK = "TmDrink";
        static constexpr std::string_view STACK_WALK = "StackWalk";
        static constexpr std::string_view STACK_IDLE = "StackIdle";
        static constexpr std::string_view DJ_DANCE = "DjDance";
        static constexpr std::string_view DJ_IDLE = "DjIdle";
    };
    struct CameraNames {
        static constexpr std::string_view PLAY_CAM = "PlayCam";
        static constexpr std::string_view WIN_CAM = "WinCam";
    };
};

// Arrival and nearness distances in world units, compared with straight-line 3D distance.
struct ArrivalDistanceHolder {
    static constexpr float EXTRA_CLOSE_RANGE = 1.0f;
    static constexpr float CLOSE_RANGE = 1.5f;
    static constexpr float MID_RANGE = 2.4f;
    static constexpr float LONG_RANGE = 3.5f;
};

// The pace of the game's waiting routines: a condition is tested at once, then every 0.1 s.
inline constexpr float kPollInterval = 0.1f;

}  // namespace bassline
