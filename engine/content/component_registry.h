#pragma once
// Maps content type names to factories and to their field lists. Each subsystem registers its
// types explicitly with one Register(ComponentRegistry&) function.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/content/data_asset.h"
#include "engine/content/field_reader.h"
#include "engine/content/field_writer.h"
#include "engine/core/component.h"

namespace bassline {

struct ContentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    bool isAsset = false;
    bool isTransform = false;
    std::function<std::unique_ptr<Object>()> create;
    // The fields through Visit, then the type's Validate (a kept value read back, a transform).
    std::function<void(Object&, FieldReader&)> read;
    // The two halves: a file's components are read first and checked once the file's references
    // are resolved, so a check may look at what a reference names.
    std::function<void(Object&, FieldReader&)> readFields;
    std::function<void(const Object&, const FieldReader&)> validate;
    std::function<void(Object&, FieldWriter&)> write;
};

class ComponentRegistry {
public:
    template <class T>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>);
        ContentType entry;
        entry.name = std::move(name);
        entry.type = std::type_index(typeid(T));
        entry.isAsset = std::is_base_of_v<DataAsset, T>;
        entry.isTransform = std::is_base_of_v<Transform, T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            entry.create = [] {
                auto created = std::make_unique<T>();
                if constexpr (requires(T& b) { T::NoteOwnFrameCalls(b); }) T::NoteOwnFrameCalls(*created);  // a behaviour
                return std::unique_ptr<Object>(std::move(created));
            };
        entry.read = [](Object& o, FieldReader& r) {
            static_cast<T&>(o).Visit(r);
            // Values each of the right type can still be wrong together or out of range.
            static_cast<const T&>(o).Validate(r);
        };
        entry.readFields = [](Object& o, FieldReader& r) { static_cast<T&>(o).Visit(r); };
        entry.validate = [](const Object& o, const FieldReader& r) { static_cast<const T&>(o).Validate(r); };
        entry.write = [](Object& o, FieldWriter& w) { static_cast<T&>(o).Visit(w); };
        Insert(std::move(entry));
    }

    const ContentType* Find(std::string_view name) const;
    const ContentType* Find(std::type_index type) const;
    const ContentType* FindFor(const Object& object) const { return Find(std::type_index(typeid(object))); }

private:
    void Insert(ContentType entry);
    std::unordered_map<std::string, ContentType> byName_;
    std::unordered_map<std::type_index, std::string> nameByType_;
};

class Transform;
// The engine's own content types (Transform and the core's components).
void RegisterCoreTypes(ComponentRegistry& registry);

}  // namespace bassline
