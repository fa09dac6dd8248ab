#pragma once
#include <string>

#include "engine/core/object.h"

namespace bassline {

struct ReadContext;

// A shared data object loaded from content/assets/<name>.json, once, and kept for the run.
// Scenes refer to it as "asset:<name>".
class DataAsset : public Object {
public:
    ~DataAsset() override = default;

    const std::string& assetName() const { return assetName_; }

    virtual void OnEnable() {}   // after loading
    virtual void OnDisable() {}  // at shutdown
    // Checks what single fields cannot (names that must match each other) once all are read;
    // reports a fault with context.Fail(field, problem), which names the file and the asset.
    virtual void Validate(const ReadContext& context) { (void)context; }

    template <class V>
    void Visit(V&) {}

private:
    friend class Content;
    std::string assetName_;
};

}  // namespace bassline
