#pragma once
// Reads designer-set fields from JSON through a type's Visit(v) list. Every key must name a
// visited field and every value must have the field's type; otherwise a ContentError names
// the file, the object path and the field.
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/data_asset.h"
#include "engine/content/enum_names.h"
#include "engine/content/field_traits.h"
#include "engine/content/template.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace bassline {

using Json = nlohmann::json;

// A reference to an object of the file being built, waiting for the whole tree to exist.
struct PendingReference {
    std::string path;       // without the leading '@'
    std::string objectPath;  // where the reference was written, for errors
    std::string field;
    // Points the field at `target`; returns an empty string or what is wrong.
    std::function<std::string(GameObject* target)> assign;
};

// What a reader needs beyond the JSON: the file, templates, assets and the pending references.
struct ReadContext {
    std::string file;
    std::string objectPath;
    std::vector<PendingReference>* references = nullptr;  // null: references are not allowed
    std::function<const TemplateData*(const std::string&)> findTemplate;
    std::function<DataAsset*(const std::string&, std::type_index)> findAsset;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(file, objectPath, field, problem);
    }
};

std::string JsonTypeName(const Json& j);

class FieldReader {
public:
    // `only`, when given, limits reading to those field names (the kept-fields store).
    FieldReader(const Json& fields, ReadContext& context, std::string prefix = {},
                const std::set<std::string>* only = nullptr)
        : fields_(fields), context_(context), prefix_(std::move(prefix)), only_(only) {}

    template <class T>
    void operator()(const char* name, T& field) {
        if (only_ && !only_->count(name)) return;
        auto it = fields_.find(name);
        if (it == fields_.end()) return;
        visited_.insert(name);
        Read(*it, field, prefix_ + name);
    }

    // For checks after Visit (a type's Validate): fails naming this file, object and field.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        context_.Fail(prefix_ + field, problem);
    }

    // Fails on any key that no visited field consumed; `reserved` keys are allowed.
    void CheckAllKnown(const std::string& typeName, const std::set<std::string>& reserved = {}) const {
        for (auto it = fields_.begin(); it != fields_.end(); ++it) {
            if (visited_.count(it.key()) || reserved.count(it.key())) continue;
            context_.Fail(prefix_ + it.key(), "unknown field of " + typeName);
        }
    }

    template <class T>
    void Read(const Json& j, T& out, const std::string& field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Expected(j, field, "true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            ReadEnum(j, out, field);
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) Expected(j, field, "an integer");
            // Unsigned JSON values above the signed range would read as negative ones.
            const bool fits = j.is_number_unsigned()
                                  ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                                  : j.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                                        j.get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max());
            if (!fits) context_.Fail(field, "integer " + j.dump() + " out of range");
            out = static_cast<T>(j.get<long long>());
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) Expected(j, field, "a number");
            out = j.get<T>();
            if (!std::isfinite(out)) context_.Fail(field, "number " + j.dump() + " out of range");
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) Expected(j, field, "a string");
            out = j.get<std::string>();
        } else if constexpr (std::is_same_v<T, Vector2>) {
            ReadFloats(j, &out.x, 2, field);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            ReadFloats(j, &out.x, 3, field);
        } else if constexpr (std::is_same_v<T, Vector4>) {
            ReadFloats(j, &out.x, 4, field);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            Vector3 degrees;
            ReadFloats(j, &degrees.x, 3, field);
            out = EulerDegrees(degrees);
        } else if constexpr (std::is_same_v<T, Color>) {
            ReadColor(j, out, field);
        } else if constexpr (std::is_same_v<T, Template>) {
            ReadTemplate(j, out, field);
        } else if constexpr (IsRef<T>::value) {
            ReadRef(j, out, field);
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) Expected(j, field, "an array");
            out.clear();
            out.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], field + "[" + std::to_string(i) + "]");
        } else if constexpr (Visitable<T>) {
            if (!j.is_object()) Expected(j, field, "an object");
            FieldReader nested(j, context_, field + ".");
            out.Visit(nested);
            nested.CheckAllKnown(field);
        } else {
            static_assert(sizeof(T) == 0, "field type not readable from content");
        }
    }

private:
    [[noreturn]] void Expected(const Json& j, const std::string& field, const char* what) const {
        context_.Fail(field, std::string("expected ") + what + ", got " + JsonTypeName(j));
    }

    void ReadFloats(const Json& j, float* out, size_t n, const std::string& field) const;
    void ReadColor(const Json& j, Color& out, const std::string& field) const;
    void ReadTemplate(const Json& j, Template& out, const std::string& field) const;
    DataAsset* ReadAssetName(const Json& j, std::type_index type, const std::string& field) const;
    void AddReference(const Json& j, const std::string& field, std::function<std::string(GameObject*)> assign);

    template <class E>
    void ReadEnum(const Json& j, E& out, const std::string& field) {
        using U = std::underlying_type_t<E>;
        if constexpr (NamedEnum<E>) {
            const auto& table = EnumTableOf(static_cast<E*>(nullptr));
            if (j.is_string()) {
                const std::string name = j.get<std::string>();
                if (const E* v = table.Find(name)) {
                    out = *v;
                    return;
                }
                std::string known;
                for (const auto& [n, v] : table.entries) known += (known.empty() ? "" : ", ") + std::string(n);
                context_.Fail(field, "unknown value \"" + name + "\" (known: " + known + ")");
            }
            if (!j.is_number_integer()) Expected(j, field, "a name or an integer");
            U raw{};
            Read(j, raw, field);
            const E v = static_cast<E>(raw);
            if (table.NameOf(v).empty()) context_.Fail(field, "no value " + j.dump());
            out = v;
        } else {
            U v{};
            Read(j, v, field);
            out = static_cast<E>(v);
        }
    }

    template <class T>
    void ReadRef(const Json& j, Ref<T>& out, const std::string& field) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            DataAsset* asset = ReadAssetName(j, std::type_index(typeid(T)), field);
            T* typed = dynamic_cast<T*>(asset);
            if (!typed) context_.Fail(field, "asset \"" + asset->assetName() + "\" is not of the required type");
            out = typed;
        } else {
            Ref<T>* slot = &out;
            AddReference(j, field, [slot](GameObject* target) -> std::string {
                if constexpr (std::is_same_v<T, GameObject>) {
                    *slot = target;
                } else if constexpr (std::is_base_of_v<Transform, T>) {
                    auto* t = dynamic_cast<T*>(target->transform());
                    if (!t) return "object '" + target->name + "' has no transform of the required kind";
                    *slot = t;
                } else {
                    T* c = target->GetComponent<T>();
                    if (!c) return "object '" + target->name + "' has no component of the required type";
                    *slot = c;
                }
                return {};
            });
        }
    }

    const Json& fields_;
    ReadContext& context_;
    std::string prefix_;
    const std::set<std::string>* only_;
    std::set<std::string> visited_;
};

}  // namespace bassline
