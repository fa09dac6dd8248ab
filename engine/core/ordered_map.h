/*
 * Keeps entries in a vector, which sets the walking order, and a hash index from each key to its
 * position there. Lookups go through the index, while additions and removals update both, since
 * each stored position must match the vector.
 */
#pragma once
// A dictionary that is walked in insertion order.
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bassline {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;

    bool Contains(const K& key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        // The size before appending is the new entry's position. Appending may move the storage,
        // so references and pointers from earlier lookups must not be kept across adding a key.
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    V& at(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) throw std::out_of_range("OrderedMap: key not found");
        return entries_[it->second].second;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // Adds or replaces; a replaced key keeps its place.
    void Set(const K& key, V value) { (*this)[key] = std::move(value); }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const size_t pos = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        // Later entries have moved down one place, so their positions follow: removing position 1
        // of 4 turns 2 and 3 into 1 and 2. Removal therefore takes time linear in the size.
        for (auto& [k, i] : index_)
            if (i > pos) --i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    // Keys are mutable through these iterators, but must not be changed: index_ would keep the old
    // key.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace bassline
