/*
 * Joins the place and the nature of a content fault into one exception message, and keeps the
 * three place parts so a catcher need not parse what().
 */
#pragma once
#include <stdexcept>
#include <string>

namespace bassline {

// Bad content: names the file, the object path and the field that are wrong.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& objectPath, const std::string& field,
                 const std::string& problem)
        : std::runtime_error(Compose(file, objectPath, field, problem)),
          file_(file),
          objectPath_(objectPath),
          field_(field) {}

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }

private:
    // Static because it runs for the base class, before the members exist. Empty parts are left
    // out: file a.json, path Root/Door, no field and problem "missing" give "a.json: object
    // 'Root/Door': missing".
    static std::string Compose(const std::string& file, const std::string& objectPath, const std::string& field,
                               const std::string& problem) {
        std::string s = file;
        if (!objectPath.empty()) s += ": object '" + objectPath + "'";
        if (!field.empty()) s += ": field '" + field + "'";
        return s + ": " + problem;
    }
    std::string file_, objectPath_, field_;
};

}  // namespace bassline
