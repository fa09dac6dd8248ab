#pragma once
// A note for the scene's authors, kept on the object it explains.
#include <string>

#include "engine/core/behaviour.h"

namespace bassline {

class DescriptionViewer : public Behaviour {
public:
    std::string description;

    template <class V>
    void Visit(V& v) {
        v("description", description);
    }
};

}  // namespace bassline
