#pragma once
// Writes visited fields as JSON: for the state dump and the kept-fields store. The JSON itself is
// touched only in field_writer.cpp, so this header needs the library's forward declarations alone.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "engine/content/data_asset.h"
#include "engine/content/enum_names.h"
#include "engine/content/field_traits.h"
#include "engine/content/template.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace bassline {

class FieldWriter {
public:
    // Names the object a reference points at ("@" + the name); without one, the object's path.
    using ObjectNamer = std::function<std::string(const GameObject&)>;

    explicit FieldWriter(nlohmann::json& out, const std::set<std::string>* only = nullptr,
                         const ObjectNamer* namer = nullptr)
        : out_(out), only_(only), namer_(namer) {}

    template <class T>
    void operator()(const char* name, T& field) {
        if (!Wants(name)) return;
        Write(Member(out_, name), field, namer_);
    }

    // A value worked out for the writing: `compute()` runs only when the field is asked for
    // (the kept-fields store asks each frame for a few named fields, the state dump for all).
    template <class F>
    void Computed(const char* name, F&& compute) {
        if (!Wants(name)) return;
        const auto value = compute();
        Write(Member(out_, name), value, namer_);
    }

    // Sets `out` to the value as content writes it.
    template <class T>
    static void Write(nlohmann::json& out, const T& v, const ObjectNamer* namer = nullptr) {
        if constexpr (std::is_same_v<T, bool>) {
            SetBool(out, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            SetString(out, v);
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (NamedEnum<T>) {
                const auto name = EnumTableOf(static_cast<T*>(nullptr)).NameOf(v);
                if (!name.empty()) return SetString(out, std::string(name));
            }
            SetInteger(out, static_cast<long long>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            SetNumber(out, static_cast<double>(v));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            SetInteger(out, static_cast<long long>(v));
        } else if constexpr (std::is_integral_v<T>) {
            SetUnsigned(out, static_cast<unsigned long long>(v));
        } else if constexpr (std::is_same_v<T, Vector2>) {
            SetNumbers(out, {v.x, v.y});
        } else if constexpr (std::is_same_v<T, Vector3>) {
            SetNumbers(out, {v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<T, Vector4>) {
            SetNumbers(out, {v.x, v.y, v.z, v.w});
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            const Vector3 e = ToEulerDegrees(v);
            SetNumbers(out, {e.x, e.y, e.z});
        } else if constexpr (std::is_same_v<T, Color>) {
            SetNumbers(out, {v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<T, Template>) {
            if (v) SetString(out, "template:" + v.name());
            else SetNull(out);
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            const Target* target = v.get();
            if (!target) {
                SetNull(out);
            } else if constexpr (std::is_base_of_v<DataAsset, Target>) {
                if (target->assetName().empty())  // made in code: no file to name
                    SetString(out, "made:" + target->madeName());
                else
                    SetString(out, "asset:" + target->assetName());
            } else {
                const GameObject* object;
                if constexpr (std::is_same_v<Target, GameObject>)
                    object = target;
                else
                    object = target->gameObject();
                SetString(out, "@" + (namer ? (*namer)(*object) : object->Path()));
            }
        } else if constexpr (IsOptional<T>::value) {  // null while empty
            if (v) Write(out, *v, namer);
            else SetNull(out);
        } else if constexpr (IsVector<T>::value) {
            SetArray(out, v.size());
            for (size_t i = 0; i < v.size(); ++i) Write(Element(out, i), v[i], namer);
        } else if constexpr (Visitable<T>) {
            SetObject(out);
            FieldWriter nested(out, nullptr, namer);
            const_cast<T&>(v).Visit(nested);
        } else {
            static_assert(sizeof(T) == 0, "field type not writable");
        }
    }

private:
    bool Wants(const char* name) const { return !only_ || only_->count(name) > 0; }

    static nlohmann::json& Member(nlohmann::json& object, const char* name);
    static nlohmann::json& Element(nlohmann::json& array, size_t i);
    static void SetNull(nlohmann::json& out);
    static void SetBool(nlohmann::json& out, bool v);
    static void SetString(nlohmann::json& out, const std::string& v);
    static void SetInteger(nlohmann::json& out, long long v);
    static void SetUnsigned(nlohmann::json& out, unsigned long long v);
    static void SetNumber(nlohmann::json& out, double v);
    static void SetNumbers(nlohmann::json& out, std::initializer_list<float> v);
    static void SetArray(nlohmann::json& out, size_t size);  // `size` nulls, each written next
    static void SetObject(nlohmann::json& out);

    nlohmann::json& out_;
    const std::set<std::string>* only_;
    const ObjectNamer* namer_;
};

}  // namespace bassline
