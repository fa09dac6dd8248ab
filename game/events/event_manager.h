#pragma once
// The static event hub: scene start and end, and input gating. The lists live for the whole
// process; every listener removes itself when it is deactivated.
#include "engine/core/event.h"

namespace bassline {

class Transform;

class EventManager {
public:
    static inline Event<> OnSceneStart;
    static inline Event<> OnGameStart;
    static inline Event<> OnWin;
    static inline Event<> OnLose;
    static inline Event<> OnSceneEnd;
    static inline Event<> OnInputEnabled;
    static inline Event<> OnInputDisabled;

    static void SceneStartEvent() { OnSceneStart.Raise(); }
    static void GameStartEvent() { OnGameStart.Raise(); }
    static void WinEvent() { OnWin.Raise(); }
    static void LoseEvent() { OnLose.Raise(); }
    static void SceneEndEvent() { OnSceneEnd.Raise(); }
    static void InputEnabledEvent() { OnInputEnabled.Raise(); }
    static void InputDisableEvent() { OnInputDisabled.Raise(); }

    // World position at the origin, rotation relative to the parent the identity.
    static void ResetTransform(Transform* trans);

    // Drops every subscription (between test runs in one process).
    static void ClearAll();
};

}  // namespace bassline
