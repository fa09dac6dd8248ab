#pragma once
// Every engine object (game objects, components, data assets) has a slot in one handle table.
// A Ref<T> remembers the slot and its generation, so it reads as null once the object is freed.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace bassline {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

    // True while a handle with this index and generation names a live object.
    static bool IsAlive(uint32_t index, uint32_t generation);
    static size_t LiveCount();

private:
    uint32_t index_;
    uint32_t generation_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return ptr_ && Object::IsAlive(index_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }

private:
    void Reset(T* object) {
        ptr_ = object;
        if (object) {
            const Object* base = object;
            index_ = base->handleIndex();
            generation_ = base->handleGeneration();
        }
    }

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace bassline
