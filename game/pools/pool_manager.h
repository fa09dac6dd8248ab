#pragma once
// The game's two pools: customers and flying money stacks, filled on creation.
#include <vector>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"

namespace bassline {

class FieldReader;

class PoolManager : public Behaviour {
public:
    static inline Ref<PoolManager> instance;

    Template customerTemplate;
    int32_t customerPoolSize = 0;
    std::vector<Ref<GameObject>> customerPool;  // last in, first out
    Template moneyTemplate;
    int32_t moneyPoolSize = 0;
    std::vector<Ref<GameObject>> moneyPool;

    void Awake() override;

    GameObject* GetCustomerFromPool();
    void AddCustomerToPool(GameObject* customer);
    GameObject* GetMoneyFromPool();
    void AddMoneyToPool(GameObject* money);

    template <class V>
    void Visit(V& v) {
        v("customerTemplate", customerTemplate);
        v("customerPoolSize", customerPoolSize);
        v("moneyTemplate", moneyTemplate);
        v("moneyPoolSize", moneyPoolSize);
    }
    // Both templates are required: an empty pool makes a copy of its template when asked.
    void Validate(const FieldReader& reader) const override;
};

}  // namespace bassline
