#pragma once
// A tween of any value reached through a getter and a setter (a float field, a colour, an
// offset). The getter gives the start value when the tween starts.
#include <functional>
#include <utility>

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_lerp.h"

namespace bassline {

template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : TweenCore(target, duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), start_(end) {}

    void Capture() override { start_ = getter_(); }
    void Apply(float, float e) override { setter_(TweenLerp(start_, end_, e)); }
    void Reverse() override { std::swap(start_, end_); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T start_;
};

}  // namespace bassline
