/*
 * Looks up states and float parameters by name, giving the indices that Animator works with, and
 * checks loaded data against the rules Animator relies on. Searches are linear and return the
 * first match.
 */
#include "engine/anim/animator_controller.h"

#include "engine/content/field_reader.h"

namespace bassline {

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindFloat(std::string_view name) const {
    for (size_t i = 0; i < floats.size(); ++i)
        if (floats[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 when there are no states or the named default does not exist.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    return defaultState.empty() ? 0 : FindState(defaultState);
}

// Ignores the `from` state, so true does not mean the trigger would act right now.
bool AnimatorController::HasTrigger(std::string_view trigger) const {
    for (const AnimatorTransition& t : transitions)
        if (t.trigger == trigger) return true;
    return false;
}

void AnimatorController::Validate(const FieldReader& fields) const {
    if (states.empty()) fields.Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = "states[" + std::to_string(i) + "]";
        if (states[i].name.empty()) fields.Fail(field + ".name", "a state needs a name");
        // The search returns the first match, so a repeat finds an earlier index: with names A, B,
        // A, entry 2 finds 0.
        if (FindState(states[i].name) != static_cast<int>(i))
            fields.Fail(field + ".name", "state \"" + states[i].name + "\" is listed twice");
        // Animator divides by the length to count cycles.
        if (states[i].length <= 0) fields.Fail(field + ".length", "must be more than 0");
        const std::string& speed = states[i].speedParameter;
        if (!speed.empty() && FindFloat(speed) < 0)
            fields.Fail(field + ".speedParameter", "no float parameter \"" + speed + "\"");
    }
    if (!defaultState.empty() && FindState(defaultState) < 0)
        fields.Fail("defaultState", "no state \"" + defaultState + "\"");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string field = "transitions[" + std::to_string(i) + "]";
        if (t.trigger.empty()) fields.Fail(field + ".trigger", "a transition needs a trigger");
        // Unlike `from`, the target may not be left empty, since Animator enters the found index
        // without checking it.
        if (FindState(t.to) < 0) fields.Fail(field + ".to", "no state \"" + t.to + "\"");
        if (!t.from.empty() && FindState(t.from) < 0) fields.Fail(field + ".from", "no state \"" + t.from + "\"");
    }
    // One test covers both faults, as a repeated name again finds an earlier index. Otherwise the
    // later parameter could never be reached by name.
    for (size_t i = 0; i < floats.size(); ++i)
        if (floats[i].name.empty() || FindFloat(floats[i].name) != static_cast<int>(i))
            fields.Fail("floats[" + std::to_string(i) + "].name", "a float parameter needs a name of its own");
}

}  // namespace bassline
