/*
 * Runs delayed calls as coroutines on the registered GameManager, wraps text in rich-text tags,
 * and offers three log functions. Each log function hands DoLog a prefix and the Debug call to
 * use, and DoLog drops them.
 */
#include "game/flow/zunn_utility.h"

#include "engine/core/debug.h"
#include "game/flow/game_manager.h"

namespace bassline {
namespace {

// The delayed call lives on the game manager: it ends with that object, not with the caller.
class DelayedCall {
public:
    // Both parameters are taken by value, so the coroutine holds its own copies during the wait
    // and does not depend on the caller's variables.
    static Routine Run(std::function<void()> action, float delay) {
        co_await WaitForSeconds(delay);
        // The function must hold a target, since calling an empty std::function throws
        // std::bad_function_call.
        action();
    }
};

}  // namespace

void ZunnUtility::FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration) {
    GameManager* host = GameManager::instance.get();
    if (!host) return;
    host->StartCoroutine(DelayedCall::Run(std::move(funtionToDelay), delayDuration));
}

// Puts a space between the opening tag and the text, which Bold and Italic do not. Neither
// argument is escaped.
std::string ZunnUtility::Color(std::string_view myString, std::string_view color) {
    return "<color=" + std::string(color) + "> " + std::string(myString) + "</color>";
}

std::string ZunnUtility::Bold(std::string_view myString) { return "<b>" + std::string(myString) + "</b>"; }

std::string ZunnUtility::Italic(std::string_view myString) { return "<i>" + std::string(myString) + "</i>"; }

// The passed method is never called, but the callers still build their prefix and std::function
// before they get here.
void ZunnUtility::DoLog(const LogMethod&, const std::string&, const Object*, const std::string&) {}

void ZunnUtility::Log(const Object* myObj, const std::string& msg) {
    DoLog([](const std::string& text, const Object*) { Debug::Log(text); }, "", myObj, msg);
}

void ZunnUtility::LogSuccess(const Object* myObj, const std::string& msg) {
    DoLog([](const std::string& text, const Object*) { Debug::Log(text); }, Color("♥ ♥ ", "green"), myObj, msg);
}

void ZunnUtility::LogError(const Object* myObj, const std::string& msg) {
    DoLog([](const std::string& text, const Object*) { Debug::LogError(text); }, Color("⁉ ", "red"), myObj, msg);
}

}  // namespace bassline
