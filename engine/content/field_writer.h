#pragma once
// Writes visited fields as JSON: for the state dump and the kept-fields store.
#include <functional>
#include <nlohmann/json.hpp>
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
        if (only_ && !only_->count(name)) return;
        out_[name] = Write(field, namer_);
    }

    template <class T>
    static nlohmann::json Write(const T& v, const ObjectNamer* namer = nullptr) {
        using nlohmann::json;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (NamedEnum<T>) {
                const auto name = EnumTableOf(static_cast<T*>(nullptr)).NameOf(v);
                if (!name.empty()) return std::string(name);
            }
            return static_cast<long long>(v);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return v;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return json::array({v.x, v.y, v.z, v.w});
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            const Vector3 e = ToEulerDegrees(v);
            return json::array({e.x, e.y, e.z});
        } else if constexpr (std::is_same_v<T, Color>) {
            return json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<T, Template>) {
            return v ? json("template:" + v.name()) : json(nullptr);
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            const Target* target = v.get();
            if (!target) return nullptr;
            if constexpr (std::is_base_of_v<DataAsset, Target>) {
                return "asset:" + target->assetName();
            } else {
                const GameObject* object;
                if constexpr (std::is_same_v<Target, GameObject>)
                    object = target;
                else
                    object = target->gameObject();
                return "@" + (namer ? (*namer)(*object) : object->Path());
            }
        } else if constexpr (IsVector<T>::value) {
            json arr = json::array();
            for (const auto& item : v) arr.push_back(Write(item, namer));
            return arr;
        } else if constexpr (Visitable<T>) {
            json obj = json::object();
            FieldWriter nested(obj, nullptr, namer);
            const_cast<T&>(v).Visit(nested);
            return obj;
        } else {
            static_assert(sizeof(T) == 0, "field type not writable");
        }
    }

private:
    nlohmann::json& out_;
    const std::set<std::string>* only_;
    const ObjectNamer* namer_;
};

}  // namespace bassline
