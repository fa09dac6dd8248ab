#pragma once
// Shows the level number a Resource holds, and follows its changes.
#include "engine/core/behaviour.h"
#include "game/persistence/resource.h"

namespace bassline {

class Text;

class LevelTextViewer : public Behaviour {
public:
    Ref<Resource> levelProgression;
    Ref<Text> levelText;  // its own text, taken on the first frame

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Shows the resource's current value, whatever the argument.
    void SetText(int amount);

    template <class V>
    void Visit(V& v) {
        v("levelProgression", levelProgression);
        v("levelText", levelText);
    }
};

}  // namespace bassline
