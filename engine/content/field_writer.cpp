/*
 * Turns plain C++ values into JSON, one small step per kind of value. The writer's templates pick
 * the step and pass the slot to fill, and each setter replaces whatever that slot held.
 */
#include "engine/content/field_writer.h"

#include <nlohmann/json.hpp>

namespace bassline {

// Adds a null member when the name is missing, and turns a null `object` into an object first.
nlohmann::json& FieldWriter::Member(nlohmann::json& object, const char* name) { return object[name]; }
nlohmann::json& FieldWriter::Element(nlohmann::json& array, size_t i) { return array[i]; }
void FieldWriter::SetNull(nlohmann::json& out) { out = nullptr; }
void FieldWriter::SetBool(nlohmann::json& out, bool v) { out = v; }
void FieldWriter::SetString(nlohmann::json& out, const std::string& v) { out = v; }
void FieldWriter::SetInteger(nlohmann::json& out, long long v) { out = v; }
void FieldWriter::SetUnsigned(nlohmann::json& out, unsigned long long v) { out = v; }
void FieldWriter::SetNumber(nlohmann::json& out, double v) { out = v; }

void FieldWriter::SetNumbers(nlohmann::json& out, std::initializer_list<float> v) {
    // Starting from an empty array drops the old value and makes an empty list write [] and not
    // null.
    out = nlohmann::json::array();
    for (float x : v) out.push_back(x);
}

void FieldWriter::SetArray(nlohmann::json& out, size_t size) { out = nlohmann::json::array_t(size); }
void FieldWriter::SetObject(nlohmann::json& out) { out = nlohmann::json::object(); }

}  // namespace bassline
