#pragma once
// Reads designer-set fields from JSON through a type's Visit(v) list. Every key must name a
// visited field and every value must have the field's type; otherwise a ContentError names
// the file, the object path and the field.
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// "an integer", "a string" ...: what a JSON value is, for error messages.
std::string JsonTypeName(const Json& j);

// Every look at the JSON itself happens in field_reader.cpp: this header needs only the
// forward declarations, so the many files that register or validate types do not parse the
// JSON library.
class FieldReader {
public:
    // `only`, when given, limits reading to those field names (the kept-fields store).
    FieldReader(const Json& fields, ReadContext& context, std::string prefix = {},
                const std::set<std::string>* only = nullptr)
        : fields_(fields), context_(context), prefix_(std::move(prefix)), only_(only) {}

    template <class T>
    void operator()(const char* name, T& field) {
        if (only_ && !only_->count(name)) return;
        const Json* value = Member(name);
        if (!value) return;
        visited_.insert(name);
        Read(*value, field, prefix_ + name);
    }

    // For checks after Visit (a type's Validate): fails naming this file, object and field.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        context_.Fail(prefix_ + field, problem);
    }

    // Fails on any key that no visited field consumed; `reserved` keys are allowed.
    void CheckAllKnown(const std::string& typeName, const std::set<std::string>& reserved = {}) const;

    template <class T>
    void Read(const Json& j, T& out, const std::string& field) {
        if constexpr (std::is_same_v<T, bool>) {
            out = ReadBool(j, field);
        } else if constexpr (std::is_enum_v<T>) {
            ReadEnum(j, out, field);
        } else if constexpr (std::is_integral_v<T>) {
            out = static_cast<T>(ReadInteger(j, field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            ReadNumber(j, out, field);
        } else if constexpr (std::is_same_v<T, std::string>) {
            ReadString(j, out, field);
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
            const size_t n = ArraySize(j, field);
            out.clear();
            out.resize(n);
            for (size_t i = 0; i < n; ++i) Read(Element(j, i), out[i], field + "[" + std::to_string(i) + "]");
        } else if constexpr (Visitable<T>) {
            ExpectObject(j, field);
            FieldReader nested(j, context_, field + ".");
            out.Visit(nested);
            nested.CheckAllKnown(field);
        } else {
            static_assert(sizeof(T) == 0, "field type not readable from content");
        }
    }

private:
    [[noreturn]] void Expected(const Json& j, const std::string& field, const char* what) const;
    // The member `name` of this reader's object, or null when it is not given.
    const Json* Member(const char* name) const;

    bool ReadBool(const Json& j, const std::string& field) const;
    // An integer within [min, max]; anything else fails naming the field.
    long long ReadInteger(const Json& j, const std::string& field, long long min, unsigned long long max) const;
    void ReadNumber(const Json& j, float& out, const std::string& field) const;
    void ReadNumber(const Json& j, double& out, const std::string& field) const;
    void ReadString(const Json& j, std::string& out, const std::string& field) const;
    void ReadFloats(const Json& j, float* out, size_t n, const std::string& field) const;
    void ReadColor(const Json& j, Color& out, const std::string& field) const;
    void ReadTemplate(const Json& j, Template& out, const std::string& field) const;
    size_t ArraySize(const Json& j, const std::string& field) const;  // fails unless an array
    static const Json& Element(const Json& j, size_t i);
    void ExpectObject(const Json& j, const std::string& field) const;
    // A name written for an enum value; nothing when it is written as an integer instead
    // (anything else fails).
    std::optional<std::string> EnumName(const Json& j, const std::string& field) const;
    [[noreturn]] void FailEnum(const std::string& field, const std::string& name,
                               const std::vector<std::string_view>& known) const;
    [[noreturn]] void FailNoValue(const Json& j, const std::string& field) const;
    static bool IsNull(const Json& j);
    DataAsset* ReadAssetName(const Json& j, std::type_index type, const std::string& field) const;
    void AddReference(const Json& j, const std::string& field, std::function<std::string(GameObject*)> assign);

    template <class E>
    void ReadEnum(const Json& j, E& out, const std::string& field) {
        using U = std::underlying_type_t<E>;
        if constexpr (NamedEnum<E>) {
            const auto& table = EnumTableOf(static_cast<E*>(nullptr));
            if (const std::optional<std::string> name = EnumName(j, field)) {
                if (const E* v = table.Find(*name)) {
                    out = *v;
                    return;
                }
                std::vector<std::string_view> known;
                for (const auto& [n, v] : table.entries) known.push_back(n);
                FailEnum(field, *name, known);
            }
            U raw{};
            Read(j, raw, field);
            const E v = static_cast<E>(raw);
            if (table.NameOf(v).empty()) FailNoValue(j, field);
            out = v;
        } else {
            U v{};
            Read(j, v, field);
            out = static_cast<E>(v);
        }
    }

    template <class T>
    void ReadRef(const Json& j, Ref<T>& out, const std::string& field) {
        if (IsNull(j)) {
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
