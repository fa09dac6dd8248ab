#include "engine/core/object.h"

#include <vector>

namespace bassline {
namespace {

// Generations start at 1 and only grow, so a handle never names a later object in its slot.
// The table lives for the whole process: handles taken in one engine run stay null in the next.
struct HandleTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable();
    return *table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (!t.free.empty()) {
        index_ = t.free.back();
        t.free.pop_back();
    } else {
        index_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    generation_ = ++t.generations[index_];
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    ++t.generations[index_];
    t.free.push_back(index_);
    --t.live;
}

bool Object::IsAlive(uint32_t index, uint32_t generation) {
    const HandleTable& t = Table();
    return index < t.generations.size() && t.generations[index] == generation;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace bassline
