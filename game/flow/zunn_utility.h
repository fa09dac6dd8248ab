#pragma once
// Small stateless helpers: a delayed call, rich-text decoration and the (silenced) log front end.
// The input entry points live with the player's input, in game/player/zunn_utility_input.h.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace bassline {

class Object;

namespace ZunnUtility {

using LogMethod = std::function<void(const std::string& text, const Object* context)>;

// Calls `funtionToDelay` once, `delayDuration` seconds of game time later, on a routine of
// the registered GameManager; without one the call is dropped.
void FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration);

std::string Color(std::string_view myString, std::string_view color);
std::string Bold(std::string_view myString);
std::string Italic(std::string_view myString);

// The one place the log operations write through; it writes nothing: logging through
// ZunnUtility is switched off.
void DoLog(const LogMethod& logMethod, const std::string& prefix, const Object* obj, const std::string& msg);
void Log(const Object* myObj, const std::string& msg);
void LogSuccess(const Object* myObj, const std::string& msg);
void LogError(const Object* myObj, const std::string& msg);

}  // namespace ZunnUtility

}  // namespace bassline
