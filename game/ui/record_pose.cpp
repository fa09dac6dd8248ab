#include "game/ui/record_pose.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/stations/dj_set.h"

namespace bassline {

void RecordPose::LateUpdate() {
    lyingFlat = gameObject()->GetComponentInParent<DJSet>() != nullptr;
    if (lyingFlat) {
        transform()->SetLocalPosition(Vector3(0, lyingLift, 0));
        transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
        return;
    }
    transform()->SetLocalPosition(Vector3(0, standingLift, 0));
    // The disc's face (its +y) towards the camera: the camera's turn, then a quarter turn back.
    if (const Camera* camera = Camera::main())
        transform()->SetRotation(camera->transform()->rotation() * EulerDegrees(-90, 0, 0));
}

}  // namespace bassline
