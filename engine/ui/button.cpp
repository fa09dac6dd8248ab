/*
 * Runs a click's listeners over a copied list, so a listener may change the original.
 */
#include "engine/ui/button.h"

namespace bassline {

void ButtonClickedEvent::Invoke() {
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace bassline
