#pragma once
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"

namespace bassline {

// The listeners of a button's click, called in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Calls the listeners present when the click began; a listener may rewire the button.
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

// Clicked when the pointer goes down and comes up on it (or on a child without a button).
class Button : public Behaviour {
public:
    bool interactable = true;
    ButtonClickedEvent onClick;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // A click from code: the listeners run when the button is interactable.
    void Press();

    template <class V>
    void Visit(V& v) {
        v("interactable", interactable);
    }
};

}  // namespace bassline
