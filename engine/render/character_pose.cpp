/*
 * Turns a state name and a time into one matrix built from sines of the time. Nothing is stored
 * between calls, so equal inputs give equal poses. Exact names are tested first, then name
 * endings, and the first match wins; a name that matches nothing gets the identity.
 */
#include "engine/render/character_pose.h"

#include <cmath>

namespace bassline {
namespace {

constexpr float kTau = 6.2831853f;

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Scale acts first, then rotation, then the offset, so the offset is neither turned nor scaled.
Matrix4 Pose(Vector3 offset, Vector3 degrees, Vector3 scale = Vector3(1)) {
    return glm::translate(Matrix4(1), offset) * glm::mat4_cast(EulerDegrees(degrees)) * glm::scale(Matrix4(1), scale);
}

}  // namespace

Matrix4 CharacterPose(std::string_view state, float time) {
    const float t = std::max(time, 0.0f);
    if (state == "Vomit") return Pose({0, -0.05f, 0.05f}, {25.0f + 5.0f * std::sin(t * kTau * 3), 0, 0});
    if (state == "TmDrink") return Pose({0, 0, 0}, {-12.0f * std::abs(std::sin(t * kTau * 0.5f)), 0, 0});
    if (state == "RunLookBack")
        return Pose({0, 0.08f * std::abs(std::sin(t * kTau * 2.5f)), 0}, {8, 35, 0});
    if (EndsWith(state, "Walk")) {
        // Two steps a second: the body rises on each and rolls from foot to foot.
        const float rate = Contains(state, "Drunk") ? 1.2f : Contains(state, "Sad") ? 1.4f : 2.0f;
        // The absolute value folds the sine, giving two rises per roll cycle: at rate 2 the sine
        // runs once a second, so the body rises twice and rolls once to each side.
        const float bob = 0.07f * std::abs(std::sin(t * kTau * rate * 0.5f));
        const float roll = (Contains(state, "Drunk") ? 12.0f : 5.0f) * std::sin(t * kTau * rate * 0.5f);
        const float lean = Contains(state, "Sad") ? -8.0f : 6.0f;
        return Pose({0, bob, 0}, {lean, 0, roll});
    }
    if (EndsWith(state, "Sit")) {
        const float shake = Contains(state, "Angry") ? 3.0f * std::sin(t * kTau * 6) : 0.0f;
        return Pose({0, -0.38f, 0}, {0, shake, 0}, {1, 0.85f, 1});
    }
    if (EndsWith(state, "Dance")) {
        const float bounce = 0.14f * std::abs(std::sin(t * kTau));
        return Pose({0, bounce, 0}, {0, 20.0f * std::sin(t * kTau * 0.5f), 6.0f * std::sin(t * kTau)});
    }
    if (EndsWith(state, "Idle")) {
        const float breath = 0.02f * std::sin(t * kTau * 0.4f);
        // Width and depth lose half of what the height gains, which nearly keeps the volume: a
        // breath of 0.02 scales by 0.99, 1.02 and 0.99.
        return Pose({0, 0, 0}, {0, 0, 0}, {1 - breath * 0.5f, 1 + breath, 1 - breath * 0.5f});
    }
    return Matrix4(1);
}

}  // namespace bassline
