#include "game/customers/order_bubble.h"

#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"

namespace bassline {

void OrderBubble::Awake() { particles_ = gameObject()->GetComponent<ParticleSystem>(); }

void OrderBubble::Update() {
    const ParticleSystem* particles = particles_.get();
    if (!particles || (!particles->isPlaying() && particles->particleCount() == 0)) Hide();
}

void OrderBubble::OnDisable() {
    if (GameObject* b = bubble.get()) b->SetActive(false);
}

bool OrderBubble::isShown() const {
    const GameObject* b = bubble.get();
    return b && b->activeSelf();
}

void OrderBubble::Show() {
    if (GameObject* b = bubble.get()) b->SetActive(true);
    SetEnabled(true);
}

void OrderBubble::Hide() {
    if (GameObject* b = bubble.get()) b->SetActive(false);
    SetEnabled(false);
}

}  // namespace bassline
