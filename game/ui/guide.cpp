#include "game/ui/guide.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_mesh.h"
#include "game/ui/guide_target.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"

namespace bassline {
namespace {

constexpr float kFloorLift = 0.03f;    // the arrow lies just above the floor
constexpr float kCornerReach = 0.3f;   // path corners nearer than this to the player are passed

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

}  // namespace

GuideTarget* Guide::CurrentTarget() const {
    // Once the level is over there is nowhere to lead.
    if (const UIManager* display = UIManager::instance.get(); display && display->isLevelEnded()) return nullptr;
    const std::vector<GuideTarget*> shown = GuideTarget::Shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (!(*it)->onlyWithoutMusic) return *it;
    // The "no music" hint leads only while nothing else does, and never through the tutorial,
    // whose legs have their own order.
    const Tutorial* walkThrough = tutorial.get();
    const bool tutorialRuns = walkThrough && !walkThrough->isTutorialOver && walkThrough->step > 0;
    const UIManager* display = UIManager::instance.get();
    if (tutorialRuns || !display || !display->isNoMusicShown()) return nullptr;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->onlyWithoutMusic) return *it;
    return nullptr;
}

void Guide::Update() {
    GuideTarget* mark = CurrentTarget();
    target = mark;
    if (mark)
        targetPosition = mark->StandPosition();
    else
        targetPosition.reset();
    // The "no music" mark keeps the display's own marker; any other mark is pointed at from the
    // screen's edge while it is out of sight.
    if (UIManager* display = UIManager::instance.get())
        display->PointIndicatorAt(mark && !mark->onlyWithoutMusic ? mark->gameObject() : nullptr);
    PlaceArrow(mark != nullptr);
}

Vector3 Guide::WalkDirection(const Vector3& from, const Vector3& to) const {
    Vector3 toward = Flat(to - from);
    const NavMeshAgent* agent = player ? player->gameObject()->GetComponent<NavMeshAgent>() : nullptr;
    NavMeshPath path;
    if (NavigationMesh::CalculatePath(from, to, agent ? agent->areaMask() : NavigationMesh::AllAreas, path)) {
        for (const Vector3& corner : path.corners) {
            const Vector3 step = Flat(corner - from);
            if (glm::length(step) > kCornerReach) {
                toward = step;
                break;
            }
        }
    }
    const float length = glm::length(toward);
    return length > 1e-4f ? toward / length : Vector3(0, 0, 0);
}

void Guide::PlaceArrow(bool shown) {
    GameObject* arrow = groundArrow.get();
    if (!arrow) return;
    const Transform* body = player.get();
    const Vector3 feet = body ? body->position() : Vector3(0);
    const bool far = shown && body && glm::length(Flat(*targetPosition - feet)) > arriveDistance;
    const Vector3 direction = far ? WalkDirection(feet, *targetPosition) : Vector3(0);
    const bool show = far && glm::length(direction) > 0;
    if (arrow->activeSelf() != show) arrow->SetActive(show);
    if (!show) {
        wasShown_ = false;
        return;
    }
    Transform* placed = arrow->transform();
    const Quaternion facing = LookRotation(direction);
    // Turns smoothly, except when it first appears: then it points the right way at once.
    const float t = wasShown_ ? 1.0f - std::exp(-turnSharpness * Time::deltaTime()) : 1.0f;
    const Quaternion turned = Slerp(placed->rotation(), facing, t);
    placed->SetRotation(turned);
    placed->SetPosition(Vector3(feet.x, feet.y + kFloorLift, feet.z) + turned * Vector3(0, 0, arrowDistance));
    wasShown_ = show;
}

}  // namespace bassline
