/*
 * Reads and adjusts the clock held by the running engine, so every call needs an existing
 * EngineCore.
 */
#include "engine/core/time.h"

#include "engine/core/engine_core.h"

namespace bassline {

float Time::deltaTime() { return EngineCore::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return EngineCore::Get().time().unscaledDeltaTime; }
// Narrowed to float, which loses fine steps as the time grows; timeAsDouble keeps them.
float Time::time() { return static_cast<float>(EngineCore::Get().time().time); }
double Time::timeAsDouble() { return EngineCore::Get().time().time; }
float Time::unscaledTime() { return static_cast<float>(EngineCore::Get().time().unscaledTime); }
float Time::timeScale() { return EngineCore::Get().time().timeScale; }
// Negative scales become 0, which stops game time instead of reversing it.
void Time::SetTimeScale(float scale) { EngineCore::Get().time().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return static_cast<int>(EngineCore::Get().time().frameCount); }

}  // namespace bassline
