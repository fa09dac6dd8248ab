#pragma once
// The screen-space marker of one scene object: on the object while it is on screen, pinned to the
// canvas edge in its direction while it is not. The display creates it and places it each frame.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Camera;
class Canvas;
class Image;
class RectTransform;

class TargetIndicator : public Behaviour {
public:
    Ref<Image> InScreenTargetIndicator;
    Ref<Image> OffScreenTargetIndicator;
    float OutOfSightOffset = 20;  // canvas units between the off-screen marker and the edge
    // Canvas units at the top left to the display's bar and counters: both markers keep below
    // them (0: the whole canvas, as the edge position was first worked out).
    float topInset = 0;
    Ref<GameObject> target;
    Ref<Camera> mainCamera;
    Ref<RectTransform> canvasRect;
    Ref<RectTransform> rectTransform;
    bool showsInScreen = true;  // false: only the off-screen marker, at the edge, is ever shown

    void Awake() override;

    void InitialiseTargetIndicator(GameObject* target, Camera* mainCamera, Canvas* canvas);
    void SetIndicatorPosition();
    void UpdateTargetIndicator() { SetIndicatorPosition(); }
    // The point on the canvas edge (inset by the offset) on the ray from the centre through the
    // screen position; the canvas below its `topInset`.
    Vector3 OutOfRangeindicatorPositionB(Vector3 indicatorPosition) const;
    // The in-screen place for `destination`, the mark and its label whole inside the safe edge
    // of a screen `width` by `height` (the call passes the height below the top inset).
    Vector3 KeptOnScreen(Vector3 destination, float width, float height) const;
    void targetOutOfSight(bool oos, const Vector3& indicatorPosition);
    void Pulsate();

    bool isOutOfSight() const { return outOfSight_; }

    template <class V>
    void Visit(V& v) {
        v("InScreenTargetIndicator", InScreenTargetIndicator);
        v("OffScreenTargetIndicator", OffScreenTargetIndicator);
        v("OutOfSightOffset", OutOfSightOffset);
        v("topInset", topInset);
        v("target", target);
        v("mainCamera", mainCamera);
        v("canvasRect", canvasRect);
        v("rectTransform", rectTransform);
        if constexpr (kWritesRunTimeFields<V>) {
            v("outOfSight", outOfSight_);
            v("showsInScreen", showsInScreen);
        }
    }

private:
    Tween pulse_;
    bool outOfSight_ = false;
};

}  // namespace bassline
