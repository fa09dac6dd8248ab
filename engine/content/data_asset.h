#pragma once
#include <string>

#include "engine/core/object.h"

namespace bassline {

class FieldReader;

// A shared data object loaded from content/assets/<name>.json, once, and kept for the run.
// Scenes refer to it as "asset:<name>".
class DataAsset : public Object {
public:
    ~DataAsset() override = default;

    const std::string& assetName() const { return assetName_; }
    // What the state dump calls an asset made in code, with no file of its own ("made:" and
    // this); empty when it has no name.
    virtual std::string madeName() const { return {}; }

    virtual void OnEnable() {}   // after loading
    virtual void OnDisable() {}  // at shutdown
    // The same content check as Component::Validate, once all fields are read: reports a
    // fault with fields.Fail(field, problem), which names the file and the asset.
    virtual void Validate(const FieldReader& fields) const { (void)fields; }

    template <class V>
    void Visit(V&) {}

private:
    friend class Content;
    std::string assetName_;
};

}  // namespace bassline
