#pragma once
#include <string>

namespace bassline {

struct TemplateData;

// A reference to a template file (content/templates/<name>.json), "template:<name>" in content.
class Template {
public:
    Template() = default;
    explicit Template(const TemplateData* data) : data_(data) {}

    const TemplateData* data() const { return data_; }
    const std::string& name() const;
    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Template& o) const { return data_ == o.data_; }

private:
    const TemplateData* data_ = nullptr;
};

}  // namespace bassline
