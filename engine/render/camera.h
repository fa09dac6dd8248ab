#pragma once
// A perspective camera: the projection maths between the world and the screen. The renderer
// draws with the main camera; game code projects points with it.
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace bassline {

class Camera : public Behaviour {
public:
    int priority = 0;           // the enabled camera with the highest priority is the main one
    float fieldOfView = 60;     // vertical, degrees, on a screen of `designAspect` or wider
    // The narrowest shape (width over height) the view is framed for, 9:16. On a taller screen
    // (a 20:9 phone held upright) the view keeps the horizontal angle it has at this shape, so
    // what is in view at the sides stays in view; 0 keeps the vertical angle on every shape.
    float designAspect = 9.0f / 16.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.08f, 0.06f, 0.12f, 1};

    // The enabled camera with the highest priority; among equals the one enabled first.
    // Null when there is none.
    static Camera* main();

    float aspect() const;  // of the screen
    // The vertical angle this screen is drawn with (degrees): `fieldOfView`, opened up on a
    // screen narrower than `designAspect`.
    float verticalFieldOfView() const;
    // World to camera space, the camera looking down its -z (the GL convention); the camera's
    // own +x (its right in the world) stays +x, so it appears on the right of the screen.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // Pixels from the bottom-left corner of the screen; z is the depth in front of the camera
    // in world units (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: a screen point at depth `screen.z` in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("priority", priority);
        v("fieldOfView", fieldOfView);
        v("designAspect", designAspect);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
    }
};

}  // namespace bassline
