/*
 * Pairs a pool with its items: Initialize gives an item its return action, and ReturnToPool sends
 * the item back.
 */
#pragma once
#include <functional>

namespace bassline {

template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual T* Pull() = 0;
    virtual void Push(T* t) = 0;
};

template <class T>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Initialize(std::function<void(T*)> returnAction) = 0;
    virtual void ReturnToPool() = 0;
};

}  // namespace bassline
