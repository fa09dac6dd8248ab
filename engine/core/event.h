#pragma once
// A multicast callback list. Handlers are object-and-method pairs so they can be removed by
// the same pair; raising calls them in subscription order. A handler may remove itself (or any
// other) while the event runs: removed handlers are not called later in that raise, and
// handlers added during a raise are first called by the next one.
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace bassline {

template <class... Args>
class Event {
public:
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        handlers_.push_back({object, KeyOf(method), [object, method](Args... a) { (object->*method)(a...); }});
    }
    // A free callback; remove it with RemoveAll(owner).
    void Add(const void* owner, std::function<void(Args...)> fn) {
        handlers_.push_back({owner, Key{}, std::move(fn)});
    }

    // Removes the last registration of this pair; an unknown pair does nothing.
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        const Key key = KeyOf(method);
        for (size_t i = handlers_.size(); i-- > 0;) {
            Handler& h = handlers_[i];
            if (h.fn && h.owner == object && h.key == key) {
                Drop(i);
                return;
            }
        }
    }
    void RemoveAll(const void* owner) {
        for (size_t i = handlers_.size(); i-- > 0;)
            if (handlers_[i].fn && handlers_[i].owner == owner) Drop(i);
    }
    void Clear() {
        for (size_t i = handlers_.size(); i-- > 0;) Drop(i);
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!handlers_[i].fn) continue;
            auto fn = handlers_[i].fn;  // the list may grow while the handler runs
            fn(args...);
        }
        if (--raising_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    bool empty() const { return count() == 0; }
    size_t count() const {
        size_t n = 0;
        for (const Handler& h : handlers_) n += static_cast<bool>(h.fn);
        return n;
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Handler {
        const void* owner;
        Key key;
        std::function<void(Args...)> fn;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer larger than expected");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void Drop(size_t i) {
        if (raising_ > 0) {
            handlers_[i].fn = nullptr;
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void Compact() {
        std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
};

}  // namespace bassline
