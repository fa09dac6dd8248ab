#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace bassline {

float Time::deltaTime() { return Engine::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Engine::Get().time().time); }
double Time::timeAsDouble() { return Engine::Get().time().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().time().unscaledTime); }
float Time::timeScale() { return Engine::Get().time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return static_cast<int>(Engine::Get().time().frameCount); }

}  // namespace bassline
