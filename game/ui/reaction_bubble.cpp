#include "game/ui/reaction_bubble.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace bassline {

void ReactionBubble::Awake() { transform()->SetLocalScale(Vector3(0, 0, 0)); }

void ReactionBubble::Start() {
    if (Camera* camera = Camera::main()) camTransform = camera->transform();
}

void ReactionBubble::Update() {
    if (!isTriggered) return;
    // Turned as the camera is, so the bubble's face is square to the view.
    if (Transform* cam = camTransform.get()) transform()->SetRotation(cam->rotation());
}

void ReactionBubble::BubbleUp(EOrderType) {
    isTriggered = true;
    transform()->SetLocalScale(Vector3(0, 0, 0));
    pop_.Kill();
    pop_ = Tween::Scale(transform(), 1.0f, 0.8f).SetEase(Ease::Flash);
}

}  // namespace bassline
