/*
 * Each patch runs one coroutine: a wait, a single distance check over the spot manager's active
 * customers, a rest, and a shrink that ends with the object destroyed. A customer in range is
 * reported as lost and then switched to its dismiss state.
 */
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/customers/vomit.h"
#include "game/events/gameplay_events.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/string_format.h"
#include "engine/tween/tween.h"

namespace bassline {
namespace {
constexpr float kDryUp = 1.5f;  // the last seconds of its stay, spent shrinking away
}  // namespace

void Vomit::Start() { StartCoroutine(CheckNearbyCustomer()); }

Routine Vomit::CheckNearbyCustomer() {
    co_await WaitForSeconds(startDelay);
    if (const SpotManager* spots = SpotManager::instance.get()) {
        const Vector3 here = transform()->position();
        for (CustomerStateManager* customer : spots->GetActiveCustomers()) {
            // A customer standing exactly at the radius still flees.
            if (glm::distance(customer->transform()->position(), here) > affectRadius) continue;
            Debug::Log(Format("{0} runs from the vomit", customer->gameObject()->name));
            GameplayEvents::OnCustomerLeftUnhappy.Raise(ELossReason::FledVomit, customer->transform()->position());
            customer->SwitchState(customer->customerDismissState);
            ++fledCount;
        }
    }
    isChecked = true;
    // Rest and shrink add up to stayTime: 20 gives 18.5 s and 1.5 s, while 1 gives no rest and a 1
    // s shrink.
    co_await WaitForSeconds(std::max(stayTime - kDryUp, 0.0f));
    // The tween finishes after this coroutine has ended, so its callback holds a Ref and checks it
    // before destroying.
    Ref<GameObject> self = gameObject();
    Tween::Scale(transform(), 0.0f, std::min(kDryUp, stayTime)).OnComplete([self] {
        if (GameObject* object = self.get()) Destroy(object);
    });
}

void Vomit::Validate(const FieldReader& reader) const {
    // NaN < 0 is false, so the finite test is what rejects NaN here and below.
    if (!std::isfinite(affectRadius) || affectRadius < 0) reader.Fail("affectRadius", "must be a distance, 0 or more");
    if (!std::isfinite(startDelay) || startDelay < 0) reader.Fail("startDelay", "must be a number of seconds, 0 or more");
    if (!std::isfinite(stayTime) || stayTime < 0) reader.Fail("stayTime", "must be a number of seconds, 0 or more");
}

}  // namespace bassline
