#pragma once
// Small stateless helpers: a delayed call, rich-text decoration and the (silenced) log front end.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace bassline {

class Object;
class Transform;

class ZunnUtility {
public:
    using LogMethod = std::function<void(const std::string& text, const Object* context)>;

    // Calls `funtionToDelay` once, `delayDuration` seconds of game time later, on a routine of
    // the registered GameManager; without one the call is dropped.
    static void FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration);

    static std::string Color(std::string_view myString, std::string_view color);
    static std::string Bold(std::string_view myString);
    static std::string Italic(std::string_view myString);

    // The one place the log operations write through; it writes nothing: logging through
    // ZunnUtility is switched off.
    static void DoLog(const LogMethod& logMethod, const std::string& prefix, const Object* obj, const std::string& msg);
    static void Log(const Object* myObj, const std::string& msg);
    static void LogSuccess(const Object* myObj, const std::string& msg);
    static void LogError(const Object* myObj, const std::string& msg);

    // Input entry points for movers (defined with the player's input, game/player).
    // The stick as a world direction (x, z) relative to the main camera's heading; turns
    // `playerTransform` to face it when `canRotate`.
    static Vector2 ZunnJoystickInput(Transform* playerTransform, bool canRotate);
    static Vector3 HoldToMoveHorizontalInput(Transform* playerTransform, float minX, float maxX, float xSpeed);
    static void SwipeToMoveInput(Transform* playerTransform, float unitDistance, float duration, int leftSwipeLimit,
                                 int rightSwipeLimit);
};

}  // namespace bassline
