/*
 * Fills two pools with inactive copies on Awake, then lends them out and takes them back as
 * stacks. A get call pops the newest entry and activates it; an empty pool makes a new copy, so
 * the configured sizes set the starting stock and not a limit. Lent objects are not tracked, and
 * adding the same one twice would put it in the stack twice.
 */
#include "game/pools/pool_manager.h"

#include "engine/content/content.h"
#include "engine/content/field_reader.h"
#include "engine/core/string_format.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {

GameObject* Pop(std::vector<Ref<GameObject>>& pool, const Template& t) {
    // Skip anything the scene destroyed behind the pool's back.
    while (!pool.empty() && !pool.back()) pool.pop_back();
    // The new copy goes through the stack too, so both cases share the pop below.
    if (pool.empty()) pool.emplace_back(Instantiate(t));
    GameObject* object = pool.back().get();
    pool.pop_back();
    object->SetActive(true);
    return object;
}

}  // namespace

void PoolManager::Awake() {
    // When registration is refused, no stock is built.
    if (!RegisterKeepFirstDestroy(instance, this)) return;
    for (int32_t i = 0; i < customerPoolSize; ++i) {
        GameObject* customer = Instantiate(customerTemplate);
        customer->name = Format("Customer {0}", i);
        customer->SetActive(false);
        customerPool.emplace_back(customer);
    }
    for (int32_t i = 0; i < moneyPoolSize; ++i) {
        GameObject* money = Instantiate(moneyTemplate);
        money->SetActive(false);
        moneyPool.emplace_back(money);
    }
}

void PoolManager::Validate(const FieldReader& reader) const {
    if (!customerTemplate) reader.Fail("customerTemplate", "a template is required");
    if (!moneyTemplate) reader.Fail("moneyTemplate", "a template is required");
}

GameObject* PoolManager::GetCustomerFromPool() { return Pop(customerPool, customerTemplate); }

void PoolManager::AddCustomerToPool(GameObject* customer) {
    customerPool.emplace_back(customer);
    customer->SetActive(false);
}

GameObject* PoolManager::GetMoneyFromPool() { return Pop(moneyPool, moneyTemplate); }

void PoolManager::AddMoneyToPool(GameObject* money) {
    moneyPool.emplace_back(money);
    money->SetActive(false);
}

}  // namespace bassline
