#include "game/customers/action_spot.h"

#include "game/customers/customer_states.h"

namespace bassline {

CustomerBaseState& ActionSpot::GetActionState() {
    switch (eActionType) {
        case EActionType::danceArea: return customerDanceState;
        case EActionType::table: return customerSettleState;
    }
    if (!fallback_) fallback_ = std::make_unique<CustomerIdleState>();
    return *fallback_;
}

}  // namespace bassline
