#pragma once
// The bubble over an ordering customer's head: shown when its particle slot plays, hidden once
// the slot's particles are gone (or the customer's effects are stopped). It works only while
// shown, so a customer without an order costs nothing here.
#include "engine/core/behaviour.h"

namespace bassline {

class ParticleSystem;

class OrderBubble : public Behaviour {
public:
    Ref<GameObject> bubble;  // the drink-coloured bubble with its shape mark

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Show();
    void Hide();
    bool isShown() const;

    template <class V>
    void Visit(V& v) {
        v("bubble", bubble);
    }

private:
    void FaceTheCamera();
    Ref<ParticleSystem> particles_;
};

}  // namespace bassline
