#include "engine/anim/body_pose.h"

#include <algorithm>
#include <cmath>

namespace bassline {
namespace {

constexpr float kTau = 6.2831853f;

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Limbs hang down from their joint, so a forward swing turns them about x the negative way;
// `out` lifts an arm away from the body sideways.
Vector3 Swing(float forward, float out = 0) { return {-forward, 0, out}; }
void Arms(BodyPose& p, float forwardL, float forwardR, float out = 6) {
    p[BodyPart::ArmL] = Swing(forwardL, -out);
    p[BodyPart::ArmR] = Swing(forwardR, out);
}
// A leg swung forward by `forward`; its knee bends back by `bend`.
void Legs(BodyPose& p, float forwardL, float forwardR, float bendL = 0, float bendR = 0) {
    p[BodyPart::LegL] = Swing(forwardL);
    p[BodyPart::LegR] = Swing(forwardR);
    p[BodyPart::KneeL] = Swing(-bendL);
    p[BodyPart::KneeR] = Swing(-bendR);
}

struct Gait {
    float legs;        // degrees each leg swings either way
    float arms;        // degrees each arm swings against its leg
    float bob;         // how far the body rises between footfalls
    float lean;        // the spine's lean forward
    float armsOut = 6;
};

// One cycle is a stride: two steps, the left leg forward at a quarter.
BodyPose Walk(float cycles, const Gait& g) {
    BodyPose p;
    const float phase = kTau * cycles;
    const float s = std::sin(phase);
    p.offset.y = g.bob * std::abs(s);
    // The leg swinging through lifts its foot: the knee bends most as it passes under the body.
    const float liftL = std::max(0.0f, std::cos(phase)) * g.legs * 1.4f;
    const float liftR = std::max(0.0f, -std::cos(phase)) * g.legs * 1.4f;
    Legs(p, g.legs * s, -g.legs * s, liftL, liftR);
    Arms(p, -g.arms * s, g.arms * s, g.armsOut);
    p[BodyPart::Spine] = {g.lean, 5.0f * s, 0};
    p[BodyPart::Head] = {0, -4.0f * s, 0};
    return p;
}

BodyPose Idle(float t) {
    BodyPose p;
    const float breath = std::sin(kTau * t * 0.35f);
    const float sway = std::sin(kTau * t * 0.23f);
    p.rotation = {0, 0, 1.6f * sway};
    p.scale = {1 - 0.008f * breath, 1 + 0.016f * breath, 1 - 0.008f * breath};
    Arms(p, 3 * breath, 3 * breath, 5 + 1.5f * breath);
    p[BodyPart::Spine] = {1.0f * breath, 0, -1.2f * sway};
    p[BodyPart::Head] = {2.0f * breath, 9.0f * std::sin(kTau * t * 0.11f), 0};
    return p;
}

// Both hands under the tray, held out in front at chest height.
void HoldTray(BodyPose& p, float bounce) {
    Arms(p, 78 + bounce, 78 + bounce, -14);
}

BodyPose Sit(float t, bool angry) {
    BodyPose p;
    p.offset.y = -0.2f;
    Legs(p, 85, 85, 85, 85);
    Arms(p, 42, 42, 4);
    p[BodyPart::Head] = {0, 7.0f * std::sin(kTau * t * 0.15f), 0};
    if (angry) {
        // Fists on the table, again and again, and a shake of the head.
        const float bang = std::abs(std::sin(kTau * t * 1.6f));
        Arms(p, 50 + 22 * bang, 50 + 22 * std::abs(std::sin(kTau * t * 1.6f + 1.2f)), -6);
        p[BodyPart::Spine] = {10, 0, 0};
        p[BodyPart::Head] = {8, 14.0f * std::sin(kTau * t * 2.2f), 0};
    }
    return p;
}

// Three moves, eight beats each, flowing from one into the next.
BodyPose DanceMove(int move, float beats) {
    BodyPose p;
    const float beat = kTau * beats * 0.5f;  // one turn every two beats
    const float s = std::sin(beat);
    const float bounce = std::abs(std::sin(kTau * beats * 0.5f));
    switch (move) {
        case 0:  // fists pumping in the air, one then the other
            p.offset.y = 0.1f * bounce;
            Arms(p, 150 + 25 * s, 150 - 25 * s, 18);
            Legs(p, 10 * bounce, 10 * bounce, 18 * bounce, 18 * bounce);
            p[BodyPart::Head] = {12 * bounce, 0, 0};
            break;
        case 1:  // hips rolling, arms waving out to the sides
            p.offset.y = 0.05f * bounce;
            p.rotation = {0, 0, 8 * s};
            Arms(p, 20, 20, 75 + 25 * s);
            p[BodyPart::ArmL] = Swing(20, -(75 - 25 * s));
            p[BodyPart::Spine] = {0, 0, -10 * s};
            p[BodyPart::Head] = {0, 0, 8 * s};
            Legs(p, 6 * s, -6 * s, 12 * bounce, 12 * bounce);
            break;
        default:  // stepping side to side with a clap in front
            p.offset.y = 0.07f * bounce;
            p.rotation = {0, 22 * s, 0};
            Arms(p, 55 + 30 * bounce, 55 + 30 * bounce, -18 * bounce);
            p[BodyPart::LegL] = {0, 0, -14 * std::max(0.0f, s)};
            p[BodyPart::LegR] = {0, 0, 14 * std::max(0.0f, -s)};
            p[BodyPart::Head] = {-6 * bounce, -10 * s, 0};
            break;
    }
    return p;
}

BodyPose Dance(float t) {
    const float beats = t * 2.0f;  // about the club's tempo
    const float moves = beats / 8;
    const int move = static_cast<int>(moves) % 3;
    const float into = moves - std::floor(moves);
    BodyPose p = DanceMove(move, beats);
    // The last half beat of a move flows into the next.
    constexpr float kFlow = 1.0f / 16;
    if (into > 1 - kFlow) {
        const float w = (into - (1 - kFlow)) / kFlow;
        p = MixPoses(p, DanceMove((move + 1) % 3, beats), w * w * (3 - 2 * w));
    }
    return p;
}

BodyPose DjDance(float t) {
    BodyPose p;
    const float beats = t * 2.0f;
    const float bounce = std::abs(std::sin(kTau * beats * 0.5f));
    p.offset.y = 0.04f * bounce;
    Arms(p, 55 + 6 * bounce, 150 + 20 * std::sin(kTau * beats * 0.25f), 10);  // one hand on the deck, one up
    p[BodyPart::Head] = {16 * bounce, 0, 0};
    p[BodyPart::Spine] = {6 * bounce, 0, 0};
    Legs(p, 6 * bounce, 6 * bounce, 12 * bounce, 12 * bounce);
    return p;
}

}  // namespace

BodyPose PoseOf(std::string_view state, float seconds, float cycles) {
    const float t = std::max(seconds, 0.0f);
    const float c = std::max(cycles, 0.0f);
    if (state == "StackWalk") {
        BodyPose p = Walk(c, {30, 0, 0.03f, 3});
        HoldTray(p, 3 * std::sin(kTau * c * 2));
        return p;
    }
    if (state == "StackIdle") {
        BodyPose p = Idle(t);
        HoldTray(p, 1.5f * std::sin(kTau * t * 0.35f));
        return p;
    }
    if (state == "RunLookBack") {
        // Running off with a look back over the shoulder.
        BodyPose p = Walk(c * 1.3f, {46, 45, 0.1f, 16, 10});
        p[BodyPart::Head] = {-5, 95, 0};
        p[BodyPart::Spine].y += 20;
        return p;
    }
    if (state == "SadWalk") {
        // Led away: a shuffle, head hung, arms limp behind.
        BodyPose p = Walk(c * 0.8f, {16, 0, 0.02f, 14});
        Arms(p, -16, -16, 8);
        p[BodyPart::Head] = {28, 0, 0};
        return p;
    }
    if (state == "DrunkWalk") {
        BodyPose p = Walk(c * 0.7f, {24, 10, 0.04f, 4, 32});
        const float reel = std::sin(kTau * c * 0.35f);
        p.rotation = {0, 10 * reel, 12 * reel};
        p[BodyPart::Spine].z = -8 * reel;
        p[BodyPart::Head] = {10, 0, 16 * std::sin(kTau * c * 0.5f + 1)};
        return p;
    }
    if (EndsWith(state, "Walk")) return Walk(c, {32, 28, 0.06f, 5});
    if (EndsWith(state, "AngrySit")) return Sit(t, true);
    if (EndsWith(state, "Sit")) return Sit(t, false);
    if (state == "DjDance") return DjDance(t);
    if (EndsWith(state, "Dance")) return Dance(t);
    if (state == "Vomit") {
        BodyPose p;
        const float heave = std::sin(kTau * t * 3);
        p.offset = {0, -0.05f, 0.04f};
        p[BodyPart::Spine] = {38 + 6 * heave, 0, 0};
        p[BodyPart::Head] = {22 + 6 * heave, 0, 0};
        Arms(p, 72, 72, -4);  // hands on the knees: the bent spine takes the arms back with it
        Legs(p, 14, 14, 24, 24);
        return p;
    }
    if (state == "TmDrink") {
        // The bottle to the lips and back, every two seconds.
        BodyPose p = Idle(t);
        const float sip = 0.5f - 0.5f * std::cos(kTau * t * 0.5f);
        p[BodyPart::ArmR] = Swing(60 + 75 * sip, -22 * sip);
        p[BodyPart::Head] = {-22 * sip, 0, 0};
        p[BodyPart::Spine] = {-6 * sip, 0, 0};
        return p;
    }
    if (state == "BGIdle") {
        // Arms folded, weight shifting: a doorman's stance.
        BodyPose p = Idle(t);
        Arms(p, 58, 58, -34);
        p[BodyPart::Head].y *= 2;
        return p;
    }
    if (EndsWith(state, "Idle")) return Idle(t);
    return BodyPose{};
}

BodyPose MixPoses(const BodyPose& a, const BodyPose& b, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    BodyPose p;
    p.offset = glm::mix(a.offset, b.offset, w);
    p.rotation = glm::mix(a.rotation, b.rotation, w);
    p.scale = glm::mix(a.scale, b.scale, w);
    for (size_t i = 0; i < p.joints.size(); ++i) p.joints[i] = glm::mix(a.joints[i], b.joints[i], w);
    return p;
}

Matrix4 BodyMatrix(const BodyPose& pose) {
    return glm::translate(Matrix4(1), pose.offset) * glm::mat4_cast(EulerDegrees(pose.rotation)) *
           glm::scale(Matrix4(1), pose.scale);
}

Matrix4 JointMatrix(const BodyPose& pose, BodyPart part) { return glm::mat4_cast(EulerDegrees(pose[part])); }

}  // namespace bassline
