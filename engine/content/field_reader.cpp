/*
 * Turns JSON values into typed C++ fields and stops at the first value that does not fit. The
 * header's operator() finds a key with Member, notes it as visited and picks one of the readers
 * here by the field's type; CheckAllKnown compares the keys with those notes, so it has to run
 * after Visit. Failed checks end in ReadContext::Fail, which throws, so the code after a check may
 * rely on it. Templates and assets are looked up at once through the context's callbacks, while
 * object references are only queued in the context.
 */
#include "engine/content/field_reader.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/content/json_excerpt.h"

namespace bassline {

// The article is part of the text because Expected puts it straight after "got".
std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

namespace {
// "the string" in quotes, or the kind of value it is instead.
std::string Describe(const Json& j) {
    if (!j.is_string()) return JsonTypeName(j);
    return "\"" + TextExcerpt(j.get_ref<const std::string&>()) + "\"";
}
}  // namespace

// The pointer leads into fields_ itself, so it is good only while that JSON lives unchanged. A key
// given as null still yields a pointer; only an absent key gives nullptr, and operator() then
// leaves the field at its current value.
const Json* FieldReader::Member(const char* name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
}

void FieldReader::CheckAllKnown(const std::string& typeName, const std::set<std::string>& reserved) const {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        // Keys that operator() skipped because of only_ are not in visited_, so they fail here
        // unless reserved.
        if (visited_.count(it.key()) || reserved.count(it.key())) continue;
        context_.Fail(prefix_ + it.key(), "unknown field of " + typeName);
    }
}

void FieldReader::Expected(const Json& j, const std::string& field, const char* what) const {
    context_.Fail(field, std::string("expected ") + what + ", got " + JsonTypeName(j));
}

bool FieldReader::ReadBool(const Json& j, const std::string& field) const {
    if (!j.is_boolean()) Expected(j, field, "true or false");
    return j.get<bool>();
}

// For a wide unsigned field, a value above the signed range comes back negative and the cast in
// Read restores it: 18446744073709551615 returns as -1 and becomes the same large number again.
long long FieldReader::ReadInteger(const Json& j, const std::string& field, long long min, unsigned long long max) const {
    if (!j.is_number_integer()) Expected(j, field, "an integer");
    // Unsigned JSON values above the signed range would read as negative ones.
    bool fits;
    if (j.is_number_unsigned()) {
        fits = j.get<unsigned long long>() <= max;
    } else {
        const long long v = j.get<long long>();
        // The sign is tested before the cast, since -1 cast to unsigned would be huge and fail
        // against max. For an 8-bit signed field, -128 passes and -129 stops at min.
        fits = v >= min && (v < 0 || static_cast<unsigned long long>(v) <= max);
    }
    if (!fits) context_.Fail(field, "integer " + j.dump() + " out of range");
    return j.get<long long>();
}

void FieldReader::ReadNumber(const Json& j, float& out, const std::string& field) const {
    if (!j.is_number()) Expected(j, field, "a number");
    out = j.get<float>();
    // A value can fit JSON's double and still overflow here: 1e39 becomes infinite as a float.
    if (!std::isfinite(out)) context_.Fail(field, "number " + j.dump() + " out of range");
}

void FieldReader::ReadNumber(const Json& j, double& out, const std::string& field) const {
    if (!j.is_number()) Expected(j, field, "a number");
    out = j.get<double>();
    if (!std::isfinite(out)) context_.Fail(field, "number " + j.dump() + " out of range");
}

void FieldReader::ReadString(const Json& j, std::string& out, const std::string& field) const {
    if (!j.is_string()) Expected(j, field, "a string");
    out = j.get<std::string>();
}

size_t FieldReader::ArraySize(const Json& j, const std::string& field) const {
    if (!j.is_array()) Expected(j, field, "an array");
    return j.size();
}

const Json& FieldReader::Element(const Json& j, size_t i) { return j[i]; }

void FieldReader::ExpectObject(const Json& j, const std::string& field) const {
    if (!j.is_object()) Expected(j, field, "an object");
}

std::optional<std::string> FieldReader::EnumName(const Json& j, const std::string& field) const {
    if (j.is_string()) return j.get<std::string>();
    if (!j.is_number_integer()) Expected(j, field, "a name or an integer");
    // No name means an integer: ReadEnum then reads it as the underlying type and accepts it only
    // if the enum's table has a name for it.
    return std::nullopt;
}

void FieldReader::FailEnum(const std::string& field, const std::string& name,
                           const std::vector<std::string_view>& known) const {
    std::string list;
    for (std::string_view n : known) list += (list.empty() ? "" : ", ") + std::string(n);
    context_.Fail(field, "unknown value \"" + TextExcerpt(name) + "\" (known: " + list + ")");
}

void FieldReader::FailNoValue(const Json& j, const std::string& field) const {
    context_.Fail(field, "no value " + j.dump());
}

bool FieldReader::IsNull(const Json& j) { return j.is_null(); }

// The caller must pass room for n adjacent floats; Read passes the address of a vector's x and
// relies on the other components following it.
void FieldReader::ReadFloats(const Json& j, float* out, size_t n, const std::string& field) const {
    if (!j.is_array() || j.size() != n) context_.Fail(field, "expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) context_.Fail(field, "expected an array of " + std::to_string(n) + " numbers");
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) context_.Fail(field, "number " + j[i].dump() + " out of range");
    }
}

void FieldReader::ReadColor(const Json& j, Color& out, const std::string& field) const {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) context_.Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + TextExcerpt(s) + "\"");
        // Each channel is two hex digits, already checked above, so strtol meets nothing else.
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there is
        // no fourth pair.
        auto channel = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        context_.Fail(field, "expected a colour \"#rrggbb\" or an array of 3 or 4 numbers");
    // Alpha starts at 1 for arrays of three. Array channels are taken as written, not divided by
    // 255 or clamped, so 2.5 stays 2.5.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) context_.Fail(field, "expected colour channels as numbers");
        c[i] = j[i].get<float>();
        if (!std::isfinite(c[i])) context_.Fail(field, "number " + j[i].dump() + " out of range");
    }
    out = Color(c[0], c[1], c[2], c[3]);
}

void FieldReader::ReadTemplate(const Json& j, Template& out, const std::string& field) const {
    if (j.is_null()) {
        out = Template();
        return;
    }
    const std::string prefix = "template:";
    // rfind with position 0 matches only at the start, so this is a prefix test that does not
    // search the rest of the string.
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0)
        context_.Fail(field, "expected \"template:<name>\", got " + Describe(j));
    const std::string name = j.get<std::string>().substr(prefix.size());
    if (!context_.findTemplate) context_.Fail(field, "templates cannot be named here");
    const TemplateData* data = context_.findTemplate(name);
    if (!data) context_.Fail(field, "template \"" + TextExcerpt(name) + "\" does not exist");
    out = Template(data);
}

// Never returns null, which ReadRef needs when it names the asset in its wrong-type error. The
// type is only handed to the lookup; ReadRef does the cast itself.
DataAsset* FieldReader::ReadAssetName(const Json& j, std::type_index type, const std::string& field) const {
    const std::string prefix = "asset:";
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0)
        context_.Fail(field, "expected \"asset:<name>\", got " + Describe(j));
    const std::string name = j.get<std::string>().substr(prefix.size());
    if (!context_.findAsset) context_.Fail(field, "assets cannot be named here");
    DataAsset* asset = context_.findAsset(name, type);
    if (!asset) context_.Fail(field, "asset \"" + TextExcerpt(name) + "\" does not exist");
    return asset;
}

// Null never gets here, as ReadRef clears the field first. The assign callback holds the field's
// address, so the field must not move before the reference is resolved; Read resizes a list once,
// before reading its elements, for the same reason.
void FieldReader::AddReference(const Json& j, const std::string& field, std::function<std::string(GameObject*)> assign) {
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0)
        context_.Fail(field, "expected a reference \"@Root/Child\", got " + Describe(j));
    if (!context_.references) context_.Fail(field, "references cannot be used here");
    // Drops the "@", so "@Root/Child" is queued as "Root/Child". The object path and field go
    // along because an error found later can no longer ask this reader where it was.
    context_.references->push_back({j.get<std::string>().substr(1), context_.objectPath, field, std::move(assign)});
}

}  // namespace bassline
