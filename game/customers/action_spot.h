#pragma once
// One table seat or dance place. Its own settle and dance states serve the customers who use
// it one after another; its first child marks where a drink served here is put.
#include <memory>

#include "engine/content/enum_names.h"
#include "engine/core/behaviour.h"
#include "game/customers/leisure_states.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class ActionSpot : public Behaviour {
public:
    enum class EActionType : int32_t { danceArea = 0, table = 1 };

    CustomerSettleState customerSettleState;
    CustomerDanceState customerDanceState;
    EActionType eActionType = EActionType::table;

    // The state a customer enters on arrival here.
    CustomerBaseState& GetActionState();

    // A spot that goes away takes its states with it: its customer leaves first.
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("eActionType", eActionType);
        if constexpr (kWritesRunTimeFields<V>) {
            v("customerSettleState", customerSettleState);
            v("customerDanceState", customerDanceState);
        }
    }

private:
    std::unique_ptr<CustomerBaseState> fallback_;  // an idle state for a spot of unknown kind
};

BASSLINE_ENUM_NAMES(ActionSpot::EActionType, {"danceArea", ActionSpot::EActionType::danceArea},
                    {"table", ActionSpot::EActionType::table})

}  // namespace bassline
