#pragma once
// A character's animation states and the triggers that lead to them, loaded from
// content/assets/<Name>.json as type "AnimatorController":
//   {"type": "AnimatorController", "defaultState": "WorkerIdle",
//    "states": [{"name": "WorkerIdle"}, {"name": "WorkerWalk", "speedParameter": "walkMultiplier"}],
//    "transitions": [{"trigger": "WorkerWalk", "to": "WorkerWalk"}],
//    "floats": [{"name": "walkMultiplier", "value": 1}]}
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/data_asset.h"

namespace bassline {

struct AnimatorState {
    std::string name;
    float length = 1;            // seconds of one cycle at speed 1
    bool loop = true;
    std::string speedParameter;  // a float parameter that scales the playback speed; empty: none
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("speedParameter", speedParameter);
    }
};

struct AnimatorTransition {
    std::string trigger;
    std::string to;
    std::string from;  // empty: from any state
    template <class V>
    void Visit(V& v) {
        v("trigger", trigger);
        v("to", to);
        v("from", from);
    }
};

struct AnimatorFloat {
    std::string name;
    float value = 0;  // the value every animator starts with
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("value", value);
    }
};

class AnimatorController : public DataAsset {
public:
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorFloat> floats;

    template <class V>
    void Visit(V& v) {
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
        v("floats", floats);
    }
    void Validate(const FieldReader& fields) const override;

    // -1 when there is no such state / parameter.
    int FindState(std::string_view name) const;
    int FindFloat(std::string_view name) const;
    int defaultStateIndex() const;
    bool HasTrigger(std::string_view trigger) const;
};

}  // namespace bassline
