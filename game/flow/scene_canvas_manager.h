#pragma once
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"

namespace bassline {

// A test scene's "next" button: steps to the next scene of the build list.
class SceneCanvasManager : public Behaviour {
public:
    Ref<Button> nextButton;

    void Start() override;

    template <class V>
    void Visit(V& v) {
        v("nextButton", nextButton);
    }
};

}  // namespace bassline
