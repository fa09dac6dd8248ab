#pragma once
// A troublemaker's vomit on the floor. `startDelay` after it lands, every customer holding a spot
// within `affectRadius` flees, once; customers who take those spots later are not bothered. It
// dries up and is gone `stayTime` after that check, so a long night does not fill the floor.
#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class FieldReader;

class Vomit : public Behaviour {
public:
    float affectRadius = 2.5f;
    float startDelay = 0.5f;
    float stayTime = 20;  // seconds from the check until it is gone

    void Start() override;

    template <class V>
    void Visit(V& v) {
        v("affectRadius", affectRadius);
        v("startDelay", startDelay);
        v("stayTime", stayTime);
        if constexpr (kWritesRunTimeFields<V>) {
            v("isChecked", isChecked);
            v("fledCount", fledCount);
        }
    }
    void Validate(const FieldReader& reader) const override;

    bool isChecked = false;  // the one check has been made
    int32_t fledCount = 0;   // customers it sent running

private:
    Routine CheckNearbyCustomer();
};

}  // namespace bassline
