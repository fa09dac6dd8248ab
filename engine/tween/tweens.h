#pragma once
// Questions and orders about all the tweens of one target.
namespace bassline {

class Object;

class Tweens {
public:
    // True when a tween of `target` is playing (not paused, not complete).
    static bool IsTweening(const Object* target);
    // Kills every tween of `target` without call-backs; returns how many.
    static int Kill(const Object* target);
    static void KillAll();
    static int ActiveCount();
};

}  // namespace bassline
