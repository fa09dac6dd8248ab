/*
 * Keeps a bubble object visible for as long as a particle effect lives. Show enables this
 * behaviour, Update then turns the bubble each frame, and Hide switches both off again.
 */
#include "game/customers/order_bubble.h"

#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"

namespace bassline {

void OrderBubble::Awake() { particles_ = gameObject()->GetComponent<ParticleSystem>(); }

void OrderBubble::Update() {
    const ParticleSystem* particles = particles_.get();
    // A stopped system can still have particles in the air, so the bubble waits for both
    // conditions.
    if (!particles || (!particles->isPlaying() && particles->particleCount() == 0)) {
        Hide();
        return;
    }
    FaceTheCamera();
}

void OrderBubble::FaceTheCamera() {
    // The bubble is flat: it turns with the camera so that the player always reads its face.
    const Camera* camera = Camera::main();
    GameObject* b = bubble.get();
    if (camera && b) b->transform()->SetRotation(camera->transform()->rotation());
}

void OrderBubble::OnDisable() {
    // The bubble is a separate object, so it must be switched off here when something other than
    // Hide disables this behaviour.
    if (GameObject* b = bubble.get()) b->SetActive(false);
}

bool OrderBubble::isShown() const {
    const GameObject* b = bubble.get();
    return b && b->activeSelf();
}

void OrderBubble::Show() {
    if (GameObject* b = bubble.get()) b->SetActive(true);
    SetEnabled(true);
    FaceTheCamera();
}

void OrderBubble::Hide() {
    if (GameObject* b = bubble.get()) b->SetActive(false);
    SetEnabled(false);
}

}  // namespace bassline
