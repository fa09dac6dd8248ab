#pragma once
// A speech bubble that pops up from nothing and then keeps facing the camera.
#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"
#include "game/carry/order_type.h"

namespace bassline {

class ReactionBubble : public Behaviour {
public:
    bool isTriggered = false;
    Ref<Transform> camTransform;  // the main camera's, taken on the first frame

    void Awake() override;
    void Start() override;
    void Update() override;

    void BubbleUp(EOrderType orderType);

    template <class V>
    void Visit(V& v) {
        v("isTriggered", isTriggered);
        v("camTransform", camTransform);
    }

private:
    Tween pop_;
};

}  // namespace bassline
