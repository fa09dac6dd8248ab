#pragma once
// One drink or record that the game moves around: it knows its kind and shows that kind's model.
#include "engine/core/behaviour.h"
#include "game/carry/order_type.h"

namespace bassline {

class BeverageItem : public Behaviour {
public:
    EOrderType orderType = EOrderType::empty;
    Ref<Transform> modelParent;

    void SetItemType(EOrderType _type);
    EOrderType GetBeverageType() const { return orderType; }

    template <class V>
    void Visit(V& v) {
        v("orderType", orderType);
        v("modelParent", modelParent);
    }
};

}  // namespace bassline
