/*
 * Stores each entry under its name, and for each C++ type the name to look under, so both kinds of
 * lookup end in byName_.
 */
#include "engine/content/component_registry.h"

#include <stdexcept>

#include "engine/core/transform.h"

namespace bassline {

void ComponentRegistry::Insert(ContentType entry) {
    if (byName_.count(entry.name)) throw std::logic_error("content type registered twice: " + entry.name);
    // A type added under two names is found by either; a lookup by type gives the later one.
    nameByType_[entry.type] = entry.name;
    byName_.emplace(entry.name, std::move(entry));
}

const ContentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &it->second;
}

const ContentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = nameByType_.find(type);
    return it == nameByType_.end() ? nullptr : Find(it->second);
}

void RegisterCoreTypes(ComponentRegistry& registry) { registry.Add<Transform>("Transform"); }

}  // namespace bassline
