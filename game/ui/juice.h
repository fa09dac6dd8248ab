#pragma once
// The club's small bits of feedback, drawn only: the player's tray and stack squash and spring
// back each time an item lands on it, and a purchase at a pad (an unlock or an upgrade) bursts
// with sparks and a ring that spreads over the floor and fades; the purchase that wins a level
// throws confetti (the club's moments ask for it). It listens to the gameplay events and changes
// nothing the game reads: the squashes are VisualTransforms, the burst and the confetti effect
// objects that remove themselves.
#include <vector>

#include "engine/anim/visual_transform.h"
#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "game/carry/carrier.h"

namespace bassline {

class Juice : public Behaviour {
public:
    static inline Ref<Juice> instance;

    Ref<Carrier> player;            // whose tray and stack bounce
    Ref<VisualTransform> tray;      // the tray's drawing
    Template burstTemplate;         // sparks and a ring, played where a pad is bought
    Template confettiTemplate;      // thrown up over the purchase that wins the level
    float confettiSeconds = 3.5f;   // until the confetti's object goes: every piece has landed
    float squash = 0.32f;           // how much a landing flattens the top of the stack
    float squashSeconds = 0.35f;
    float ringSeconds = 0.55f;
    float ringReach = 3.2f;         // the ring's scale at its widest

    template <class V>
    void Visit(V& v) {
        v("player", player);
        v("tray", tray);
        v("burstTemplate", burstTemplate);
        v("confettiTemplate", confettiTemplate);
        v("confettiSeconds", confettiSeconds);
        v("squash", squash);
        v("squashSeconds", squashSeconds);
        v("ringSeconds", ringSeconds);
        v("ringReach", ringReach);
    }

    // Hooks the listeners up to the gameplay events (once, when the game's types are registered).
    static void ListenToGameplay();

    void Awake() override;
    void Update() override;

    void ItemLanded();
    void Burst(const Vector3& at);
    void Confetti(const Vector3& at);

    // The drawn height (1 at rest) `t` seconds into a landing of depth `depth`: flat at once,
    // then a stretch, settling by `seconds`.
    static float SquashAt(float t, float depth, float seconds);

private:
    struct Squash {
        Ref<VisualTransform> target;
        float started;
        float depth;
    };
    struct Ring {
        Ref<GameObject> effect;
        Ref<VisualTransform> ring;
        float started;
    };
    std::vector<Squash> squashes_;
    std::vector<Ring> rings_;
    std::vector<Ring> confetti_;  // `ring` unused
};

}  // namespace bassline
